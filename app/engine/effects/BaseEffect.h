#pragma once
// Timed effects of the game, music and scene modes.
//
// An effect belongs to one product (or to the linked group, "999999-linkName") and
// ticks on a periodic timer of its thread's scheduler. On every tick it hands a
// fresh copy of its colours to its colour template, lets its light template shape
// the layout, cuts the flat list by the capped zone counts into a SideColorSet and
// gives that frame to its listener.
//
// - A key effect starts on a key result in game mode and stops itself on the first
//   tick after its duration; its frames go to the game source's fan-out.
// - Music and scene effects run until stopped; their first tick comes one interval
//   after a start delay of 50 ms (music) or 100 ms (scene).
//
// Timers: an effect holds at most one start delay and one periodic timer. A start
// cancels both before it schedules anything, and stop() cancels both, so a
// restart never leaves a second timer ticking and a stopped effect never ticks
// again. Times are read from the scheduler's monotonic clock.
//
// Every tick catches any error (a template that cannot work with the colours it
// got, a listener not set), prints it for diagnosis, sends no frame for that tick
// and keeps its timer.

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/EffectOutput.h"
#include "engine/templates/ColorTemplates.h"
#include "engine/templates/LightTemplates.h"
#include "model/ModeEntry.h"
#include "model/RgbColor.h"
#include "model/SideColorSet.h"
#include "time/Scheduler.h"

namespace luxa::engine {

// What effects need from their thread.
struct EffectServices {
    Scheduler* scheduler = nullptr;  // this thread's scheduler; must outlive the effects
    std::shared_ptr<EffectColorOutput> output;
    std::shared_ptr<RandomSource> random;  // null: each random template makes its own

    TemplateServices templates() const { return {output, random}; }
};

// The tick period for an editor speed (0 to 100): 237 ms at speeds 0 and 1 down
// to 20 ms at 100. Speeds above 100 (only from a hand-edited file) count as 100,
// so the period always stays positive.
int intervalFromSpeed(int speed);

// sqrt(min(value / maxValue, 1)), with q taken as 0 below 0 (and for NaN or a
// maximum that is not positive), so the result always lies in 0..1.
double levelPercent(double value, double maxValue);

inline constexpr double kMusicLevelFullScale = 5000.0;

class BaseEffect : public std::enable_shared_from_this<BaseEffect> {
public:
    static constexpr int kBaseIntervalMs = 40;
    static constexpr int intervalMaxTime = kBaseIntervalMs / 2;  // interval at the highest speed
    static constexpr int intervalMinTime = kBaseIntervalMs * 6;  // the slow end of the scale
    static constexpr int maxDurationTime = 1200;
    static constexpr int minDurationTime = 400;

    BaseEffect(Scheduler& scheduler, std::shared_ptr<EffectColorOutput> output);
    virtual ~BaseEffect();
    BaseEffect(const BaseEffect&) = delete;
    BaseEffect& operator=(const BaseEffect&) = delete;

    // Sets the binding, interval, colours, templates and listener, marks the
    // effect configured, then init() on the colour template and reset() on the
    // light template.
    void configureEffect(const std::string& id, std::vector<model::RgbColor> colors,
                         std::shared_ptr<ColorTemplate> colorTemplate,
                         std::shared_ptr<LightEffectTemplate> lightTemplate, int interval,
                         std::shared_ptr<EffectFrameListener> listener);

    // Not running any more; both timers cancelled.
    void stop();
    // Running, elapsed 0, a new start time, both templates reset.
    void resetAll();
    // Stores and returns the whole milliseconds since startTime.
    int updateElapsed();
    // The key effect length for the current interval: 1200 ms at the slow end
    // (240 ms) down to 400 ms at the fast end (20 ms), truncated.
    void setDurationTime();

    // Replaces the listener only (the per-product clones of a linked effect get
    // the group effect's listener this way).
    void setLightListener(std::shared_ptr<EffectFrameListener> listener) { lightListener_ = std::move(listener); }
    // The listener; fails when the effect was never configured.
    EffectFrameListener& lightListener() const;
    Scheduler& scheduler() const { return scheduler_; }
    const std::shared_ptr<EffectColorOutput>& output() const { return output_; }
    // Whether the periodic timer or the start delay is pending.
    bool isTicking() const;
    bool hasPendingStart() const;

    std::string bindProductId = "---";
    // Shared with the linked group's per-product clones (see copyEffectValues).
    std::shared_ptr<std::vector<model::RgbColor>> colorRgbs;
    std::shared_ptr<ColorTemplate> colorTemplate;
    std::shared_ptr<LightEffectTemplate> lightEffectTemplate;
    bool isConfigured = false;
    bool isAction = false;
    int durationTime = 800;
    int intervalTime = kBaseIntervalMs;
    int elapsedTime = 0;
    MonotonicTime startTime;

    // Schedules the periodic tick after `delay` (0: starts right away), cancelling
    // whatever timers the effect held. A start delay finds the effect stopped:
    // nothing is scheduled. Music and scene effects zero their light template's
    // counter when the periodic timer starts.
    void startTicking(Millis delay, bool zeroLightCounter);

protected:
    // One frame: colour template step (level < 0: nextColors, else
    // nextColorsForLevel(level)), light template apply(x, elapsedTime), cut.
    model::SideColorSet buildFrame(double level, double lightX);
    virtual void onTick() = 0;
    // Runs `body` with every error caught and printed.
    template <typename Body>
    void guarded(const char* what, Body body) noexcept;

private:
    void cancelTimers();

    Scheduler& scheduler_;
    std::shared_ptr<EffectColorOutput> output_;
    std::shared_ptr<EffectFrameListener> lightListener_;
    TimerId timer_ = kNoTimer;
    TimerId startDelay_ = kNoTimer;

    friend void copyEffectValues(const BaseEffect& source, BaseEffect& target);
};

// Copies bindProductId, colorRgbs, both templates, isConfigured, isAction,
// durationTime, intervalTime, elapsedTime and startTime; the colour list and the
// templates end up shared. Timers, listener and music level are not copied.
void copyEffectValues(const BaseEffect& source, BaseEffect& target);

class KeyMouseLightEffect final : public BaseEffect {
public:
    using BaseEffect::BaseEffect;

    // One frame at the current elapsed time.
    model::SideColorSet nextKeyEffectFrame();

    bool isFinished = false;

private:
    void onTick() override;
};

class MusicLightEffect final : public BaseEffect {
public:
    using BaseEffect::BaseEffect;

    // One frame for a raw audio level; a black frame while not configured.
    model::SideColorSet musicFrame(double level);

    // The last raw audio level pushed by the music source.
    double musicLevel = 0.0;

private:
    void onTick() override;
};

class SceneLightEffect final : public BaseEffect {
public:
    using BaseEffect::BaseEffect;

    model::SideColorSet sceneFrame();

private:
    void onTick() override;
};

// Builds and configures a key effect from a binding's effect settings.
std::shared_ptr<KeyMouseLightEffect> createKeyMouseLightEffect(const std::string& id,
                                                               const model::KeyMouseEffectConfig& config,
                                                               std::shared_ptr<EffectFrameListener> listener,
                                                               const EffectServices& services);

// -1 when not configured (nothing changes); else 0 and running. A key effect
// always restarts from the beginning; its first tick comes one interval later.
int startKeyMouseLightEffect(KeyMouseLightEffect& effect);
// -1 when not configured; else 0. A stopped effect restarts from the beginning
// (resetAll); a running one keeps its start time and colour layout. The periodic
// timer starts 50 ms (music) / 100 ms (scene) later, with the light template's
// counter set to 0.
int startMusicEffect(MusicLightEffect& effect);
int startSceneEffect(SceneLightEffect& effect);

inline constexpr Millis kMusicStartDelay{50};
inline constexpr Millis kSceneStartDelay{100};

}  // namespace luxa::engine
