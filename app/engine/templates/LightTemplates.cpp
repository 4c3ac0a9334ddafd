#include "engine/templates/LightTemplates.h"

#include <algorithm>
#include <cmath>

namespace luxa::engine {

using model::RgbColor;
using ColorList = std::vector<RgbColor>;

namespace {

constexpr double kHalfTurn = 3.14;  // the cosine curve uses this rounded pi

int sizeOf(const ColorList& list) { return static_cast<int>(list.size()); }

void blackOut(ColorList& out, int i) {
    if (i >= 0 && i < sizeOf(out)) out[static_cast<std::size_t>(i)].setBrightness(0.0);
}

// Blacks out the zones a to b - 1 that exist in the list.
void blackOutRange(ColorList& out, int from, int to) {
    for (int i = std::max(from, 0); i < std::min(to, sizeOf(out)); ++i) blackOut(out, i);
}

void scaleFirst(ColorList& out, int count, double f) {
    const int n = std::min(count, sizeOf(out));
    for (int i = 0; i < n; ++i) scaleValue(out[static_cast<std::size_t>(i)], f);
}

// The share num / den of a duration, in whole ms (integer division).
int phaseOf(double duration, int num, int den) {
    return static_cast<int>(static_cast<long long>(truncToInt(duration)) * num / den);
}

// elapsed / phase. A phase of 0 ms or less (a duration too short to split) counts
// as already complete instead of dividing by zero.
double phaseProgress(int elapsed, int phase) {
    if (phase <= 0) return 1.0;
    return static_cast<double>(elapsed) / phase;
}

// The lit window of the marquee and corner templates: the a + 1 zones ending at
// `position` stay lit, wrapping round the end of the zones.
void keepWindow(ColorList& out, int position, int a, int n) {
    for (int i = 0; i < sizeOf(out); ++i) {
        const bool dark = position < a ? (position < i && i < n + position - a) : (i > position || i < position - a);
        if (dark) blackOut(out, i);
    }
}

// Light rising from both bottom ends toward the middle of the top side.
void riseFromBothEnds(ColorList& out, const ZoneCounts& z, double f) {
    const int s = truncToInt((z.right + z.rightBottom + z.top / 2) * f);
    const int m = truncToInt((z.left + z.leftBottom + z.top / 2) * f);
    blackOutRange(out, s, z.total() - m);
}

// A breathing value in 0..1 from the counter moving up and down over one period.
// The counter is kept within 0..period so that a counter that was zeroed while
// falling (a restart of a running effect) turns round at the dark end instead of
// going negative, where the curve has no value.
struct BreathStep {
    double value;
    bool darkPoint;
};

BreathStep breathe(int& counter, int period, bool& rising) {
    counter += rising ? 1 : -1;
    counter = std::clamp(counter, 0, std::max(period, 0));
    double v = period > 0 ? std::pow(static_cast<double>(counter) / period, 0.6) : 0.0;
    bool darkPoint = false;
    if (v >= 1.0) {
        rising = !rising;
        v = 1.0;
    } else if (v <= 0.0) {
        rising = !rising;
        v = 0.0;
        darkPoint = true;
    }
    return {v, darkPoint};
}

}  // namespace

RgbColor& scaleValue(RgbColor& color, double f) {
    const double factor = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    const model::Hsv hsv = color.toHsv();
    color = RgbColor::fromHsv(hsv.hue, hsv.saturation, std::clamp(hsv.value * factor, 0.0, 1.0));
    return color;
}

std::vector<int> randomGapIndices(int total, RandomSource& random) {
    std::vector<int> indices;
    int k = 0;
    while (k <= total) {
        k += random.uniformInt(3, 6);
        if (k > total) k = total;
        indices.push_back(k);
        k += 1;
    }
    return indices;
}

// ---- key templates ----------------------------------------------------------

// Fades in from black over the whole duration, then stays full.
ColorList BreatheLightKeyTemplate::apply(const ColorList& colors, double x, int elapsed) {
    if (colors.empty()) return colors;
    phaseTime = truncToInt(x);
    const double p = std::min(phaseProgress(elapsed, phaseTime), 1.0);
    ColorList out = colors;
    scaleFirst(out, sizeOf(out), p);
    return out;
}

// The right, top and left sides fill from their first zone within 60 % of the
// duration; the two bottom parts stay lit.
ColorList AscendSegmentKeyMouseTemplate::apply(const ColorList& colors, double x, int elapsed) {
    if (colors.empty()) return colors;
    const ZoneCounts z = zones();
    if (sizeOf(colors) < z.leftBottomStart()) {
        throw TemplateError("AscendSegmentKeyMouseTemplate: fewer colours than zones");
    }
    phaseTime = phaseOf(x, 3, 5);
    const double p = std::min(phaseProgress(elapsed, phaseTime), 1.0);
    ColorList out = colors;
    blackOutRange(out, z.rightStart() + truncToInt(z.right * p), z.topStart());
    blackOutRange(out, z.topStart() + truncToInt(z.top * p), z.leftStart());
    blackOutRange(out, z.leftStart() + truncToInt(z.left * p), z.leftBottomStart());
    return out;
}

// Each peak (with a two-zone tail) runs one and a half times round the frame in
// flat order during the duration; a second peak runs half a frame ahead.
ColorList LoopLightKeyTemplate::apply(const ColorList& colors, double x, int elapsed) {
    if (colors.empty()) return colors;
    phaseTime = truncToInt(x);
    const double b = std::min(phaseProgress(elapsed, phaseTime), 1.0);
    const int n = zones().total();
    ColorList out = colors;

    std::vector<int> peaks;
    if (n > 0) {  // without zones no peak can be placed: everything stays dark
        for (int k = 0; k < peakCount; ++k) {
            int pos = truncToInt(static_cast<double>(n) / peakCount * k + 2 + 1.5 * b * n);
            if (pos >= n) pos %= n;
            peaks.push_back(pos);
        }
    }
    for (int i = 0; i < sizeOf(out); ++i) {
        bool covered = false;
        for (const int pos : peaks) {
            if (pos >= 2 && pos - 2 <= i && i <= pos) {
                scaleValue(out[static_cast<std::size_t>(i)], std::sqrt(1.0 - (pos - i) / 2.0));
                covered = true;
                break;
            }
            if (pos < 2 && (i <= pos || i >= n + pos - 2)) {
                covered = true;
                break;
            }
        }
        if (!covered) blackOut(out, i);
    }
    return out;
}

// Thirds of the right, top and left sides flash on and off in three phases
// within 60 % of the duration.
ColorList StartFlashKeyMouseTemplate::apply(const ColorList& colors, double x, int elapsed) {
    if (colors.empty()) return colors;
    const ZoneCounts z = zones();
    phaseTime = phaseOf(x, 3, 5);
    const double p = std::min(phaseProgress(elapsed, phaseTime), 1.0);
    const int r = z.right / 3;
    const int t = z.top / 3;
    const int l = z.left / 3;
    const int rs = z.rightStart();
    const int ts = z.topStart();
    const int ls = z.leftStart();

    ColorList out = colors;
    const int last = sizeOf(out) - 1;
    auto dark = [&](int from, int to) {
        for (int i = from; i < to; ++i) blackOut(out, i >= last ? last - 1 : i);
    };
    if (p <= 0.5) {
        dark(rs, rs + r);
        dark(rs + 2 * r, rs + 3 * r);
        dark(ts, ts + t);
        dark(ts + 2 * t, ts + 3 * t);
        dark(ls + l, ls + 3 * l);
    } else if (p < 1.0) {
        dark(rs + r, rs + 2 * r);
        dark(ts + t, ts + 2 * t);
        dark(ls, ls + l);
    } else {
        dark(rs, rs + r);
        dark(ts, ts + 2 * t);
        dark(ls + l, ls + 2 * l);
    }
    return out;
}

// Two windows, centred on the middle of the left side and of the right half of
// the frame, open within 40 % of the duration, stay open and close part-way.
ColorList TwoSideCenterExtendKeyTemplate::apply(const ColorList& colors, double x, int elapsed) {
    if (colors.empty()) return colors;
    const ZoneCounts z = zones();
    phaseTime = phaseOf(x, 2, 5);
    double e = phaseProgress(elapsed, phaseTime);
    e = std::min(e * (1.0 + 0.5 * (1.0 - e)), 1.0);
    const int c1 = truncToInt(z.leftBottom + z.rightBottom + z.left + z.top + z.left / 2.0);
    const int c2 = truncToInt(z.leftBottom + z.rightBottom + z.left / 2.0);
    const int w = truncToInt((z.left + z.top / 2.0) * e);

    ColorList out = colors;
    for (int i = 0; i < sizeOf(out); ++i) {
        const bool lit = (c2 - w < i && i < c2 + w) || (c1 - w < i && i < c1 + w);
        if (!lit) out[static_cast<std::size_t>(i)] = RgbColor{};
    }
    return out;
}

// ---- music templates --------------------------------------------------------

ColorList TwoSidesUpAudioTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const double level = clampLevel(x);
    const double f = std::min((level == 1.0 ? 1.0 : std::pow(level, 1.2)) + 0.1, 1.0);
    ColorList out = colors;
    riseFromBothEnds(out, zones(), f);
    return out;
}

// A lit window grows from the middle of the flat list with the level.
ColorList CenterToTwoSidesAudioTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const int n = zones().total();
    const double p = -0.5 * std::cos(kHalfTurn * clampLevel(x)) + 0.5;
    double a = p == 1.0 ? 1.0 : std::pow(p, 1.5);
    if (a > 0.5) a = p;
    a = std::min(a + 0.1, 1.0);
    const int i = truncToInt((n / 2) * a);
    ColorList out = colors;
    blackOutRange(out, 0, n / 2 + n % 2 - i);
    blackOutRange(out, n / 2 + i, n);
    return out;
}

// A window of a + 1 zones runs round the frame, faster with the level.
ColorList EnterTheCornerMusicTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const int n = zones().total();
    period = 6 * n;
    const int a = n / 10;
    position = a + counter / 6;
    if (position >= n) position -= n;
    ColorList out = colors;
    keepWindow(out, position, a, n);
    advanceStep(truncToInt(12.0 * clampLevel(x) + 1.0));
    return out;
}

BreatheMusicTemplate::BreatheMusicTemplate(std::string id, const TemplateServices& services)
    : MusicLightTemplate(std::move(id), services),
      random_(services.random ? services.random : makeDefaultRandomSource()) {}

// Brightness follows the square of the level, with a random flicker when loud.
ColorList BreatheMusicTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const double level = clampLevel(x);
    double a = level * level + 0.1;
    if (a > 0.5) a = a + 0.5 * random_->uniformUnit() - 0.25;
    a = std::min(a, 1.0);
    ColorList out = colors;
    scaleFirst(out, zones().total(), a);
    return out;
}

namespace {

// The level as the brightness of every zone; below 0.1 the zones take `silent`.
template <typename Silent>
ColorList silentAware(const ColorList& colors, int n, double x, const char* name, Silent silent) {
    if (sizeOf(colors) < n) throw TemplateError(std::string(name) + ": fewer colours than zones");
    ColorList out = colors;
    const double level = clampLevel(x);
    for (int i = 0; i < n; ++i) {
        auto& zone = out[static_cast<std::size_t>(i)];
        if (level >= 0.1) {
            zone.setBrightness(level);
        } else {
            zone = silent();
        }
    }
    return out;
}

}  // namespace

ColorList SilentLightOffMusicTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    return silentAware(colors, zones().total(), x, templateName(), [] { return RgbColor{}; });
}

ColorList SilentFirstColorMusicTemplate::apply(const ColorList& colors, double x, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const int n = zones().total();
    if (clampLevel(x) < 0.1 && n > 0 && inputColors.empty()) {
        throw TemplateError("SilentFirstColorMusicTemplate: no input colour");
    }
    return silentAware(colors, n, x, templateName(), [this] {
        RgbColor first = inputColors.front();
        first.setBrightness(0.1);
        return first;
    });
}

// ---- scene templates --------------------------------------------------------

// A window of a + 1 zones runs once round the frame every N calls.
ColorList MarqueeSceneTemplate::apply(const ColorList& colors, double /*x*/, int /*elapsed*/) {
    if (colors.empty()) return colors;
    const int n = zones().total();
    period = n;
    const int a = n / 4;
    position = a + counter;
    if (position >= n) position -= n;
    ColorList out = colors;
    keepWindow(out, position, a, n);
    advanceStep(1);
    return out;
}

void BreatheLightSceneTemplate::reset() {
    SceneLightTemplate::reset();
    rising = true;
}

// One breath over 40 calls: up for 20, down for 20.
ColorList BreatheLightSceneTemplate::apply(const ColorList& colors, double /*x*/, int /*elapsed*/) {
    if (colors.empty()) return colors;
    period = 20;
    const BreathStep step = breathe(counter, period, rising);
    ColorList out = colors;
    scaleFirst(out, sizeOf(out), step.value);
    return out;
}

NorthStarSceneTemplate::NorthStarSceneTemplate(std::string id, const TemplateServices& services)
    : SceneLightTemplate(std::move(id), services),
      random_(services.random ? services.random : makeDefaultRandomSource()) {}

void NorthStarSceneTemplate::reset() {
    SceneLightTemplate::reset();
    rising = true;
}

// A sparse set of stars breathes over 20 calls; a new set is drawn at every dark point.
ColorList NorthStarSceneTemplate::apply(const ColorList& colors, double /*x*/, int /*elapsed*/) {
    if (colors.empty()) return colors;
    if (litIndices.empty()) litIndices = randomGapIndices(zones().total(), *random_);
    period = 10;
    const BreathStep step = breathe(counter, period, rising);
    ColorList out = colors;
    scaleFirst(out, sizeOf(out), step.value);
    if (step.darkPoint) litIndices = randomGapIndices(sizeOf(out), *random_);
    for (int i = 0; i < sizeOf(out); ++i) {
        if (std::find(litIndices.begin(), litIndices.end(), i) == litIndices.end()) {
            out[static_cast<std::size_t>(i)] = RgbColor{};
        }
    }
    return out;
}

// Light grows from both bottom ends toward the middle of the top over 20 calls.
ColorList TwoSidesUpTemplate::apply(const ColorList& colors, double /*x*/, int /*elapsed*/) {
    if (colors.empty()) return colors;
    period = 20;
    stepOnce();
    const double f = std::min(static_cast<double>(counter) / period + 0.1, 1.0);
    ColorList out = colors;
    riseFromBothEnds(out, zones(), f);
    return out;
}

// ---- factories --------------------------------------------------------------

std::shared_ptr<KeyLightTemplate> createKeyLightTemplate(const std::string& id, std::string_view name,
                                                         const TemplateServices& services) {
    if (name == "BreatheLightKeyTemplate") return std::make_shared<BreatheLightKeyTemplate>(id, services);
    if (name == "TwoSideCenterExtendKeyTemplate") {
        return std::make_shared<TwoSideCenterExtendKeyTemplate>(id, services);
    }
    if (name == "OneLoopLightKeyTemplate") return std::make_shared<OneLoopLightKeyTemplate>(id, services);
    if (name == "TwoLoopLightKeyTemplate") return std::make_shared<TwoLoopLightKeyTemplate>(id, services);
    if (name == "StartFlashKeyMouseTemplate") return std::make_shared<StartFlashKeyMouseTemplate>(id, services);
    if (name == "AscendSegmentKeyMouseTemplate") {
        return std::make_shared<AscendSegmentKeyMouseTemplate>(id, services);
    }
    return std::make_shared<EmptyGameTemplate>(id, services);
}

std::shared_ptr<MusicLightTemplate> createMusicLightTemplate(const std::string& id, std::string_view name,
                                                             const TemplateServices& services) {
    if (name == "TwoSidesUpAudioTemplate") return std::make_shared<TwoSidesUpAudioTemplate>(id, services);
    if (name == "CenterToTwoSidesAudioTemplate") {
        return std::make_shared<CenterToTwoSidesAudioTemplate>(id, services);
    }
    if (name == "EnterTheCornerMusicTemplate") return std::make_shared<EnterTheCornerMusicTemplate>(id, services);
    if (name == "BreatheMusicTemplate") return std::make_shared<BreatheMusicTemplate>(id, services);
    if (name == "SilentLightOffMusicTemplate") return std::make_shared<SilentLightOffMusicTemplate>(id, services);
    if (name == "SilentFirstColorMusicTemplate") {
        return std::make_shared<SilentFirstColorMusicTemplate>(id, services);
    }
    return std::make_shared<EmptyMusicTemplate>(id, services);
}

std::shared_ptr<SceneLightTemplate> createSceneLightTemplate(const std::string& id, std::string_view name,
                                                             const TemplateServices& services) {
    if (name == "MarqueeSceneTemplate") return std::make_shared<MarqueeSceneTemplate>(id, services);
    if (name == "BreatheLightSceneTemplate") return std::make_shared<BreatheLightSceneTemplate>(id, services);
    if (name == "NorthStarSceneTemplate") return std::make_shared<NorthStarSceneTemplate>(id, services);
    if (name == "TwoSidesUpTemplate") return std::make_shared<TwoSidesUpTemplate>(id, services);
    return std::make_shared<EmptySceneTemplate>(id, services);
}

}  // namespace luxa::engine
