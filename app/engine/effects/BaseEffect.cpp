/*
 * Runs light effects on scheduler timers: a tick sends the effect's colours through a colour
 * template, then a light template, and hands the resulting frame to a listener. An effect has to
 * be configured before it is started, because the start functions refuse it otherwise and
 * buildFrame throws. startTicking sets up the two timers, the onTick overrides choose what drives
 * the templates (elapsed time, duration or audio level), and isAction tells a pending start or a
 * tick whether the effect still runs. Colours and templates are held by shared pointers, so
 * several effects can work on the same objects.
 */
#include "engine/effects/BaseEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::engine {

using model::RgbColor;
using model::SideColorSet;

// Linear in the clamped speed, with a slope of (20 - 240 + 1) / 100 = -2.19 ms per step. Speed 50
// gives 240 - 110 - 1 = 129 ms.
int intervalFromSpeed(int speed) {
    const int s = std::min(speed > 0 ? speed : 1, 100);
    const double perSpeed = (BaseEffect::intervalMaxTime - BaseEffect::intervalMinTime + 1) / 100.0;
    // std::round rounds halves away from zero: -109.5 becomes -110.
    return BaseEffect::intervalMinTime + static_cast<int>(std::round(perSpeed * s)) - 1;
}

// The square root lifts quiet levels: 1250 of 5000 gives q = 0.25 and a result of 0.5.
double levelPercent(double value, double maxValue) {
    if (!(maxValue > 0.0)) return 0.0;
    double q = value / maxValue;
    if (!(q > 0.0)) return 0.0;  // also NaN
    q = std::min(q, 1.0);
    return std::sqrt(q);
}

// ---- BaseEffect -------------------------------------------------------------

BaseEffect::BaseEffect(Scheduler& scheduler, std::shared_ptr<EffectColorOutput> output)
    : startTime(scheduler.now()), scheduler_(scheduler), output_(std::move(output)) {}

// The timer callbacks hold a plain this pointer, so no timer may outlive the effect.
BaseEffect::~BaseEffect() { cancelTimers(); }

void BaseEffect::configureEffect(const std::string& id, std::vector<RgbColor> colors,
                                 std::shared_ptr<ColorTemplate> colorTpl, std::shared_ptr<LightEffectTemplate> lightTpl,
                                 int interval, std::shared_ptr<EffectFrameListener> listener) {
    // Checked before any field is written, so this throw leaves the previous configuration whole.
    if (!colorTpl || !lightTpl) throw std::invalid_argument("configureEffect: both templates are needed");
    bindProductId = id;
    intervalTime = interval;
    // A new list is made instead of overwriting the old one, so clones that still share the old
    // list keep their colours.
    colorRgbs = std::make_shared<std::vector<RgbColor>>(std::move(colors));
    colorTemplate = std::move(colorTpl);
    lightEffectTemplate = std::move(lightTpl);
    lightListener_ = std::move(listener);
    isConfigured = true;
    colorTemplate->init();
    lightEffectTemplate->reset();
}

void BaseEffect::cancelTimers() {
    scheduler_.cancel(timer_);
    scheduler_.cancel(startDelay_);
    timer_ = kNoTimer;
    startDelay_ = kNoTimer;
}

void BaseEffect::stop() {
    isAction = false;
    cancelTimers();
}

void BaseEffect::resetAll() {
    isAction = true;
    elapsedTime = 0;
    startTime = scheduler_.now();
    if (colorTemplate) colorTemplate->reset();
    if (lightEffectTemplate) lightEffectTemplate->reset();
}

int BaseEffect::updateElapsed() {
    const auto since = std::chrono::duration_cast<Millis>(scheduler_.now() - startTime).count();
    elapsedTime = static_cast<int>(std::clamp<std::int64_t>(since, 0, std::numeric_limits<int>::max()));
    return elapsedTime;
}

// Linear in intervalTime, so it must be called after the interval is set. For 129 ms, x is 1 - 111
// / 220 = 0.4955, and 400 + 0.4955 * 800 truncates to 796 ms.
void BaseEffect::setDurationTime() {
    const double x = 1.0 - static_cast<double>(intervalTime - intervalMinTime) / (intervalMaxTime - intervalMinTime);
    durationTime = truncToInt(minDurationTime + x * (maxDurationTime - minDurationTime));
}

EffectFrameListener& BaseEffect::lightListener() const {
    if (!lightListener_) throw std::logic_error("effect listener read before the effect was configured");
    return *lightListener_;
}

bool BaseEffect::isTicking() const { return scheduler_.isActive(timer_); }
bool BaseEffect::hasPendingStart() const { return scheduler_.isActive(startDelay_); }

SideColorSet BaseEffect::buildFrame(double level, double lightX) {
    if (!colorRgbs || !colorTemplate || !lightEffectTemplate) {
        throw std::logic_error("effect frame requested before the effect was configured");
    }
    const std::vector<RgbColor> colors = *colorRgbs;  // fresh copies every tick
    // The templates may be shared with clones bound to other products, so the binding and colours
    // are written again before each use.
    colorTemplate->bindProductId = bindProductId;
    colorTemplate->inputColors = colors;
    // A negative level marks effects that have no audio level; 0.0 is a real level and takes the
    // other branch.
    const std::vector<RgbColor> laid = level < 0.0 ? colorTemplate->nextColors()
                                                   : colorTemplate->nextColorsForLevel(level);
    lightEffectTemplate->bindProductId = bindProductId;
    lightEffectTemplate->inputColors = colors;
    const std::vector<RgbColor> shaped = lightEffectTemplate->apply(laid, lightX, elapsedTime);

    if (!output_) throw std::logic_error("effect without a colour output");
    const ZoneCounts lengths = ZoneCountReader(output_).counts(bindProductId);
    return output_->buildSideColorSet(bindProductId, shaped, lengths);
}

void BaseEffect::startTicking(Millis delay, bool zeroLightCounter) {
    cancelTimers();
    auto startPeriodic = [this, zeroLightCounter] {
        if (zeroLightCounter && lightEffectTemplate) lightEffectTemplate->counter = 0;
        // At least 1 ms, so an interval of 0 or less never reaches the scheduler as a period.
        timer_ = scheduler_.every(Millis{std::max(intervalTime, 1)}, [this] { onTick(); });
    };
    if (delay.count() <= 0) {
        startPeriodic();
        return;
    }
    startDelay_ = scheduler_.after(delay, [this, startPeriodic] {
        startDelay_ = kNoTimer;
        if (!isAction) return;  // stopped while the start was pending
        startPeriodic();
    });
}

template <typename Body>
void BaseEffect::guarded(const char* what, Body body) noexcept {
    try {
        body();
    } catch (...) {
        model::reportError(std::current_exception(), std::string(what) + " skipped a frame");
    }
}

// The target's own timers stay as they are, so a fresh copy with isAction true still does not tick
// until it is started.
void copyEffectValues(const BaseEffect& source, BaseEffect& target) {
    target.bindProductId = source.bindProductId;
    target.colorRgbs = source.colorRgbs;
    target.colorTemplate = source.colorTemplate;
    target.lightEffectTemplate = source.lightEffectTemplate;
    target.isConfigured = source.isConfigured;
    target.isAction = source.isAction;
    target.durationTime = source.durationTime;
    target.intervalTime = source.intervalTime;
    target.elapsedTime = source.elapsedTime;
    target.startTime = source.startTime;
}

// ---- key effects ------------------------------------------------------------

SideColorSet KeyMouseLightEffect::nextKeyEffectFrame() {
    return buildFrame(-1.0, static_cast<double>(durationTime));
}

void KeyMouseLightEffect::onTick() {
    // The listener may drop the last owner of this effect; keep it alive until done.
    const auto keepAlive = weak_from_this().lock();
    guarded("key effect", [this] {
        updateElapsed();
        // Strictly greater, so a tick exactly at the duration still runs. With 129 ms ticks and a
        // duration of 796 ms, the tick at 774 ms goes on and the one at 903 ms stops.
        isFinished = durationTime < elapsedTime;
        if ((isFinished || !isAction) && isTicking()) stop();
        // The frame of the stopping tick is still handed on; the router drops it
        // because the effect no longer runs.
        const SideColorSet frame = nextKeyEffectFrame();
        lightListener().onEffectFrame(frame);
    });
}

std::shared_ptr<KeyMouseLightEffect> createKeyMouseLightEffect(const std::string& id,
                                                               const model::KeyMouseEffectConfig& config,
                                                               std::shared_ptr<EffectFrameListener> listener,
                                                               const EffectServices& services) {
    if (services.scheduler == nullptr) throw std::invalid_argument("createKeyMouseLightEffect: no scheduler");
    const TemplateServices templates = services.templates();
    auto effect = std::make_shared<KeyMouseLightEffect>(*services.scheduler, services.output);
    effect->configureEffect(id, config.colorRgbs, createColorTemplate(id, config.colorTemplate, templates),
                            createKeyLightTemplate(id, config.effectTransform, templates),
                            intervalFromSpeed(config.speed), std::move(listener));
    return effect;
}

// resetAll does not compute the duration, so setDurationTime has to run before ticking begins, or
// the end would be judged by an older value.
int startKeyMouseLightEffect(KeyMouseLightEffect& effect) {
    if (!effect.isConfigured) return -1;
    effect.resetAll();
    effect.isFinished = false;
    effect.setDurationTime();
    effect.startTicking(Millis{0}, false);
    return 0;
}

// ---- music and scene effects ------------------------------------------------

SideColorSet MusicLightEffect::musicFrame(double level) {
    if (!isConfigured) return SideColorSet(bindProductId);
    // One value drives both templates. The elapsed time is not refreshed here, so buildFrame
    // passes on whatever was last stored.
    const double x = levelPercent(level, kMusicLevelFullScale);
    return buildFrame(x, x);
}

void MusicLightEffect::onTick() {
    const auto keepAlive = weak_from_this().lock();
    guarded("music effect", [this] {
        if (!isAction) {
            stop();
            return;
        }
        const SideColorSet frame = musicFrame(musicLevel);
        lightListener().onEffectFrame(frame);
    });
}

// There is no level or duration to pass, so both arguments are -1 and the elapsed time, refreshed
// first, tells the light template how far the effect has come.
SideColorSet SceneLightEffect::sceneFrame() {
    updateElapsed();
    return buildFrame(-1.0, -1.0);
}

void SceneLightEffect::onTick() {
    const auto keepAlive = weak_from_this().lock();
    guarded("scene effect", [this] {
        if (!isAction) {
            stop();
            return;
        }
        const SideColorSet frame = sceneFrame();
        lightListener().onEffectFrame(frame);
    });
}

namespace {

template <typename Effect>
int startLooping(Effect& effect, Millis delay) {
    if (!effect.isConfigured) return -1;
    // For an effect already running, only the timers and the light counter start again, so a
    // second start does not throw it back to its beginning.
    if (!effect.isAction) effect.resetAll();
    effect.startTicking(delay, true);
    return 0;
}

}  // namespace

int startMusicEffect(MusicLightEffect& effect) { return startLooping(effect, kMusicStartDelay); }
int startSceneEffect(SceneLightEffect& effect) { return startLooping(effect, kSceneStartDelay); }

}  // namespace luxa::engine
