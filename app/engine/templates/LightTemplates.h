#pragma once
// Light templates: they shape the layout a colour template produced, lighting,
// dimming or blacking out zones to draw the motion of an effect.
//
// apply(colours, x, elapsed) never changes its input; it returns shaped copies.
// What x means depends on the family:
//   key templates    x = the key effect's duration in ms, elapsed = ms since its start;
//   music templates  x = the audio level 0..1 (elapsed unused);
//   scene templates  x unused; they move one step per call.
// An empty input comes back empty. Zones are those of the capped zone counts of
// bindProductId, read on every call; indices beyond the list are skipped, except
// where a template needs the zones and fails the call with TemplateError.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/ColorTemplates.h"
#include "engine/templates/EffectTemplate.h"

namespace luxa::engine {

class LightEffectTemplate : public EffectTemplate {
public:
    using EffectTemplate::EffectTemplate;

    virtual std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x,
                                               int elapsed) = 0;

    // The phase the key templates derive from the effect duration on each call.
    int phaseTime = 800;
};

class KeyLightTemplate : public LightEffectTemplate {
public:
    using LightEffectTemplate::LightEffectTemplate;
};
class MusicLightTemplate : public LightEffectTemplate {
public:
    using LightEffectTemplate::LightEffectTemplate;
};
class SceneLightTemplate : public LightEffectTemplate {
public:
    using LightEffectTemplate::LightEffectTemplate;
};

// Scales the colour's HSV value by f (clamped to 0..1, NaN as 0), keeping hue and
// saturation; changes the colour and returns it.
model::RgbColor& scaleValue(model::RgbColor& color, double f);

// Gap positions for the star template: starting from 0, each step adds a whole
// number drawn from 3 to 6 (cut down to total), appends it, then moves one on.
// The last entry is always total itself (which names no zone).
std::vector<int> randomGapIndices(int total, RandomSource& random);

// ---- key templates ----

class EmptyGameTemplate final : public KeyLightTemplate {
public:
    using KeyLightTemplate::KeyLightTemplate;
    const char* templateName() const override { return "EmptyGameTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double, int) override {
        return colors;
    }
};

class BreatheLightKeyTemplate final : public KeyLightTemplate {
public:
    using KeyLightTemplate::KeyLightTemplate;
    const char* templateName() const override { return "BreatheLightKeyTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

class TwoSideCenterExtendKeyTemplate final : public KeyLightTemplate {
public:
    using KeyLightTemplate::KeyLightTemplate;
    const char* templateName() const override { return "TwoSideCenterExtendKeyTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

// One or two peaks running one and a half times round the frame.
class LoopLightKeyTemplate : public KeyLightTemplate {
public:
    LoopLightKeyTemplate(std::string id, const TemplateServices& services, int peaks)
        : KeyLightTemplate(std::move(id), services), peakCount(peaks) {}
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;

    int peakCount;
};

class OneLoopLightKeyTemplate final : public LoopLightKeyTemplate {
public:
    OneLoopLightKeyTemplate(std::string id, const TemplateServices& services)
        : LoopLightKeyTemplate(std::move(id), services, 1) {}
    const char* templateName() const override { return "OneLoopLightKeyTemplate"; }
};

class TwoLoopLightKeyTemplate final : public LoopLightKeyTemplate {
public:
    TwoLoopLightKeyTemplate(std::string id, const TemplateServices& services)
        : LoopLightKeyTemplate(std::move(id), services, 2) {}
    const char* templateName() const override { return "TwoLoopLightKeyTemplate"; }
};

class StartFlashKeyMouseTemplate final : public KeyLightTemplate {
public:
    using KeyLightTemplate::KeyLightTemplate;
    const char* templateName() const override { return "StartFlashKeyMouseTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

class AscendSegmentKeyMouseTemplate final : public KeyLightTemplate {
public:
    using KeyLightTemplate::KeyLightTemplate;
    const char* templateName() const override { return "AscendSegmentKeyMouseTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

// ---- music templates ----

class EmptyMusicTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "EmptyMusicTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double, int) override {
        return colors;
    }
};

class TwoSidesUpAudioTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "TwoSidesUpAudioTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

class CenterToTwoSidesAudioTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "CenterToTwoSidesAudioTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

class EnterTheCornerMusicTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "EnterTheCornerMusicTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;

    int position = 0;
};

class BreatheMusicTemplate final : public MusicLightTemplate {
public:
    BreatheMusicTemplate(std::string id, const TemplateServices& services);
    const char* templateName() const override { return "BreatheMusicTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;

private:
    std::shared_ptr<RandomSource> random_;
};

class SilentLightOffMusicTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "SilentLightOffMusicTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

class SilentFirstColorMusicTemplate final : public MusicLightTemplate {
public:
    using MusicLightTemplate::MusicLightTemplate;
    const char* templateName() const override { return "SilentFirstColorMusicTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

// ---- scene templates ----

class EmptySceneTemplate final : public SceneLightTemplate {
public:
    using SceneLightTemplate::SceneLightTemplate;
    const char* templateName() const override { return "EmptySceneTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double, int) override {
        return colors;
    }
};

class MarqueeSceneTemplate final : public SceneLightTemplate {
public:
    using SceneLightTemplate::SceneLightTemplate;
    const char* templateName() const override { return "MarqueeSceneTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;

    int position = 0;
};

class BreatheLightSceneTemplate final : public SceneLightTemplate {
public:
    using SceneLightTemplate::SceneLightTemplate;
    const char* templateName() const override { return "BreatheLightSceneTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
    void reset() override;

    bool rising = true;
};

class NorthStarSceneTemplate final : public SceneLightTemplate {
public:
    NorthStarSceneTemplate(std::string id, const TemplateServices& services);
    const char* templateName() const override { return "NorthStarSceneTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
    void reset() override;

    bool rising = true;
    std::vector<int> litIndices;

private:
    std::shared_ptr<RandomSource> random_;
};

class TwoSidesUpTemplate final : public SceneLightTemplate {
public:
    using SceneLightTemplate::SceneLightTemplate;
    const char* templateName() const override { return "TwoSidesUpTemplate"; }
    std::vector<model::RgbColor> apply(const std::vector<model::RgbColor>& colors, double x, int elapsed) override;
};

// The template of that stored name; any other name gives the family's no-op
// member ("EmptyGameTemplate", "EmptyMusicTemplate", "EmptySceneTemplate").
std::shared_ptr<KeyLightTemplate> createKeyLightTemplate(const std::string& id, std::string_view name,
                                                         const TemplateServices& services);
std::shared_ptr<MusicLightTemplate> createMusicLightTemplate(const std::string& id, std::string_view name,
                                                             const TemplateServices& services);
std::shared_ptr<SceneLightTemplate> createSceneLightTemplate(const std::string& id, std::string_view name,
                                                             const TemplateServices& services);

}  // namespace luxa::engine
