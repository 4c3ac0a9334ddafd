#pragma once
// Colour templates: they lay an effect's few colours out over the zones of one
// product (one colour per zone, in the flat order rightBottom, right, top, left,
// leftBottom) and move that layout on from step to step.
//
// Key and scene effects step with nextColors(); music effects with
// nextColorsForLevel(x), where the level x (0..1) sets how fast the layout moves.
// A template fails its step with TemplateError when it lacks a colour it needs
// (no input colours, one colour for AllOneStaticColorTemplate); the effect then
// sends nothing for that tick.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/EffectTemplate.h"

namespace luxa::engine {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ColorTemplate : public EffectTemplate {
public:
    using EffectTemplate::EffectTemplate;

    virtual std::vector<model::RgbColor> nextColors() = 0;
    virtual std::vector<model::RgbColor> nextColorsForLevel(double x) = 0;

    // reset(), and the output list is emptied (done once when the effect is configured).
    void init();

    // The layout of the last step; templates that build it once keep moving it.
    std::vector<model::RgbColor> outputColors;

protected:
    // Input colour i; fails the step when there is none.
    const model::RgbColor& inputColor(int i) const;
    // Fails the step when there are no input colours at all.
    void requireInputColors() const;
    int colorCount() const { return static_cast<int>(inputColors.size()); }
};

// A colour template whose layout cycles through the input colours.
class IndexedColorTemplate : public ColorTemplate {
public:
    using ColorTemplate::ColorTemplate;
    void reset() override;

    // The input colour in front.
    int colorIndex = 0;

protected:
    // colorIndex + 1, back to 0 when that reaches the number of colours.
    void nextColorIndex();
};

class SymmetryColorTemplate final : public ColorTemplate {
public:
    using ColorTemplate::ColorTemplate;
    const char* templateName() const override { return "SymmetryColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;
};

class AllOneStaticColorTemplate final : public ColorTemplate {
public:
    using ColorTemplate::ColorTemplate;
    const char* templateName() const override { return "AllOneStaticColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;
};

class AllOneDynamicColorTemplate final : public IndexedColorTemplate {
public:
    using IndexedColorTemplate::IndexedColorTemplate;
    const char* templateName() const override { return "AllOneDynamicColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    void fill();
};

class AllOneStaticColorFlowTemplate final : public ColorTemplate {
public:
    using ColorTemplate::ColorTemplate;
    const char* templateName() const override { return "AllOneStaticColorFlowTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    std::vector<model::RgbColor> flowStep(int a);
};

class TwoSideDynamicColorTemplate final : public IndexedColorTemplate {
public:
    using IndexedColorTemplate::IndexedColorTemplate;
    const char* templateName() const override { return "TwoSideDynamicColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    void fill();
};

class GradientTransitionColorTemplate final : public IndexedColorTemplate {
public:
    using IndexedColorTemplate::IndexedColorTemplate;
    const char* templateName() const override { return "GradientTransitionColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override { return blendStep(1); }
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    std::vector<model::RgbColor> blendStep(int a);
};

class RandomDynamicIndexColorTemplate final : public ColorTemplate {
public:
    RandomDynamicIndexColorTemplate(std::string id, const TemplateServices& services);
    const char* templateName() const override { return "RandomDynamicIndexColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override;
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    void draw();
    std::shared_ptr<RandomSource> random_;
};

class RollingBallColorTemplate final : public IndexedColorTemplate {
public:
    using IndexedColorTemplate::IndexedColorTemplate;
    const char* templateName() const override { return "RollingBallColorTemplate"; }
    std::vector<model::RgbColor> nextColors() override { return rollStep(1); }
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    std::vector<model::RgbColor> rollStep(int a);
};

class AllOneDynamicColorFlowTemplate final : public IndexedColorTemplate {
public:
    using IndexedColorTemplate::IndexedColorTemplate;
    const char* templateName() const override { return "AllOneDynamicColorFlowTemplate"; }
    std::vector<model::RgbColor> nextColors() override { return flowInStep(1); }
    std::vector<model::RgbColor> nextColorsForLevel(double x) override;

private:
    std::vector<model::RgbColor> flowInStep(int a);
};

// The template of that stored name; any other name (the records' default
// "DefaultTemplateName" included) gives a SymmetryColorTemplate.
std::shared_ptr<ColorTemplate> createColorTemplate(const std::string& id, std::string_view name,
                                                   const TemplateServices& services);

}  // namespace luxa::engine
