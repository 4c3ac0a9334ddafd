#include "engine/templates/ColorTemplates.h"

#include <algorithm>
#include <cmath>

namespace luxa::engine {

using model::RgbColor;

namespace {

constexpr double kHalfTurn = 3.14;  // the cosine curves use this rounded pi

void appendCopies(std::vector<RgbColor>& out, int count, const RgbColor& color) {
    for (int i = 0; i < count; ++i) out.push_back(color);
}

}  // namespace

// ---- ColorTemplate ----------------------------------------------------------

void ColorTemplate::init() {
    reset();
    outputColors.clear();
}

const RgbColor& ColorTemplate::inputColor(int i) const {
    if (i < 0 || i >= colorCount()) throw TemplateError(std::string(templateName()) + ": missing input colour");
    return inputColors[static_cast<std::size_t>(i)];
}

void ColorTemplate::requireInputColors() const {
    if (inputColors.empty()) throw TemplateError(std::string(templateName()) + ": no input colours");
}

void IndexedColorTemplate::reset() {
    ColorTemplate::reset();
    colorIndex = 0;
}

void IndexedColorTemplate::nextColorIndex() {
    colorIndex += 1;
    if (colorIndex >= colorCount()) colorIndex = 0;
}

// ---- SymmetryColorTemplate --------------------------------------------------
// A mirror image around the middle of the flat list (the middle of the top side
// when both sides match): the colours spread over the first half, the last colour
// fills any gap in the middle, and the second half mirrors the first.

std::vector<RgbColor> SymmetryColorTemplate::nextColors() {
    requireInputColors();
    const int n = zones().total();
    const int k = colorCount();
    const int h = n / 2;

    std::vector<RgbColor> half;
    if (k > h) {
        for (int j = 0; j < h; ++j) half.push_back(inputColor(j));
    } else {
        // h >= k >= 1 here, so w >= 1.
        const int w = static_cast<int>(std::ceil(static_cast<double>(h) / k));
        const int r = h % k;
        for (int j = 0; j < h - r; ++j) half.push_back(inputColor(j / w));
        for (int j = h - r; j < h; ++j) {
            const int t = static_cast<int>(std::ceil(static_cast<double>(j) / w));
            if (t < k) half.push_back(inputColor(t));
        }
    }

    outputColors = half;
    appendCopies(outputColors, n - 2 * static_cast<int>(half.size()), inputColor(k - 1));
    outputColors.insert(outputColors.end(), half.rbegin(), half.rend());
    return outputColors;
}

std::vector<RgbColor> SymmetryColorTemplate::nextColorsForLevel(double /*x*/) { return nextColors(); }

// ---- AllOneStaticColorTemplate ----------------------------------------------
// The colours split evenly over the zones: the first half of the colours from the
// start of the list, an odd middle colour in the middle, the rest towards the end.

std::vector<RgbColor> AllOneStaticColorTemplate::nextColors() {
    requireInputColors();
    const int k = colorCount();
    if (k < 2) throw TemplateError("AllOneStaticColorTemplate: needs at least two colours");

    outputColors.clear();
    const int lampNum = zones().total();
    if (lampNum <= 0) return outputColors;

    const bool odd = k % 2 == 1;
    int oddTopCenterLampNum = 0;
    int rightLampNum = 0;
    int leftLampNum = 0;
    int rightColorNum = 0;
    int leftColorNum = 0;
    int oddTopCenterColorIndex = 0;
    if (odd) {
        oddTopCenterLampNum = lampNum / k;
        if (oddTopCenterLampNum % 2 == 0) oddTopCenterLampNum += 1;
        rightLampNum = (lampNum - oddTopCenterLampNum) / 2;
        rightColorNum = (k - 1) / 2;
        oddTopCenterColorIndex = k - rightColorNum - 1;
        leftLampNum = lampNum - rightLampNum - oddTopCenterLampNum;
        leftColorNum = oddTopCenterColorIndex;
    } else {
        rightLampNum = lampNum / 2;
        rightColorNum = k / 2;
        leftLampNum = lampNum - rightLampNum;
        leftColorNum = k - rightColorNum;
    }
    // k >= 2 gives rightColorNum >= 1 and leftColorNum >= 1.
    const int rightStep = rightLampNum / rightColorNum;
    const int leftStep = leftLampNum / leftColorNum;

    for (int i = 0; i < rightColorNum; ++i) appendCopies(outputColors, rightStep, inputColor(i));
    appendCopies(outputColors, rightLampNum - rightColorNum * rightStep, inputColor(rightColorNum - 1));
    if (odd) appendCopies(outputColors, oddTopCenterLampNum, inputColor(oddTopCenterColorIndex));
    const int f = rightColorNum + (odd ? 1 : 0);
    appendCopies(outputColors, leftLampNum - leftColorNum * leftStep, inputColor(f));
    for (int i = f; i < k; ++i) appendCopies(outputColors, leftStep, inputColor(i));
    return outputColors;
}

std::vector<RgbColor> AllOneStaticColorTemplate::nextColorsForLevel(double /*x*/) { return nextColors(); }

// ---- AllOneDynamicColorTemplate ---------------------------------------------
// The whole strip in one colour, moving on to the next colour every period.

void AllOneDynamicColorTemplate::fill() {
    requireInputColors();
    outputColors.clear();
    if (colorIndex >= colorCount()) colorIndex = 0;
    appendCopies(outputColors, zones().total(), inputColor(colorIndex));
}

std::vector<RgbColor> AllOneDynamicColorTemplate::nextColors() {
    period = 40;
    fill();
    stepOnce();
    if (counter == 0) nextColorIndex();
    return outputColors;
}

std::vector<RgbColor> AllOneDynamicColorTemplate::nextColorsForLevel(double x) {
    period = 20;
    fill();
    advanceStep(truncToInt(10.0 * clampLevel(x)));
    if (counter == 0) {
        stepOnce();
        nextColorIndex();
    }
    return outputColors;
}

// ---- AllOneStaticColorFlowTemplate ------------------------------------------
// The colours repeated in blocks, the whole pattern rotating toward index 0 each
// time the counter wraps.

std::vector<RgbColor> AllOneStaticColorFlowTemplate::flowStep(int a) {
    const int n = zones().total();
    if (n <= 0) return outputColors;
    if (outputColors.empty()) {
        requireInputColors();
        const int k = colorCount();
        if (k > n) {
            for (int i = 0; i < n; ++i) outputColors.push_back(inputColor(i));
        } else {
            const int q = n / k;
            const int r = n % k;
            for (int i = 0; i < k; ++i) appendCopies(outputColors, q, inputColor(i));
            appendCopies(outputColors, r, inputColor(k - 1));
        }
    }
    period = n;
    advanceStep(a);
    if (counter != 0) return outputColors;
    advanceStep(1);
    std::rotate(outputColors.begin(), outputColors.begin() + 1, outputColors.end());
    return outputColors;
}

std::vector<RgbColor> AllOneStaticColorFlowTemplate::nextColors() { return flowStep(10); }

std::vector<RgbColor> AllOneStaticColorFlowTemplate::nextColorsForLevel(double x) {
    const double p = -0.5 * std::cos(kHalfTurn * clampLevel(x)) + 0.5;
    double s = 0.0;
    if (p < 0.35) {
        s = 20.0 * p;
    } else if (p > 0.55) {
        s = 200.0 * p;
    } else {
        s = 50.0 * p;
    }
    return flowStep(truncToInt(s));
}

// ---- TwoSideDynamicColorTemplate --------------------------------------------
// The first half of the strip in the current colour, the second in the next one.

void TwoSideDynamicColorTemplate::fill() {
    outputColors.clear();
    const int n = zones().total();
    const int k = colorCount();
    if (colorIndex >= k) return;  // also covers an empty colour list
    for (int i = 0; 2 * i < n; ++i) outputColors.push_back(inputColor(colorIndex));
    const int next = colorIndex + 1 >= k ? 0 : colorIndex + 1;
    for (int i = n / 2; i < n; ++i) outputColors.push_back(inputColor(next));
}

std::vector<RgbColor> TwoSideDynamicColorTemplate::nextColors() {
    fill();
    period = 20;
    stepOnce();
    if (counter == 0) nextColorIndex();
    return outputColors;
}

std::vector<RgbColor> TwoSideDynamicColorTemplate::nextColorsForLevel(double x) {
    fill();
    period = 20;
    advanceStep(truncToInt(10.0 * clampLevel(x)));
    if (counter == 0) {
        nextColorIndex();
        stepOnce();
    }
    return outputColors;
}

// ---- GradientTransitionColorTemplate ----------------------------------------
// The whole strip cross-fades from each colour to the next over one period.

std::vector<RgbColor> GradientTransitionColorTemplate::blendStep(int a) {
    requireInputColors();
    period = 40;
    const int n = zones().total();
    if (outputColors.empty()) appendCopies(outputColors, n, inputColor(colorIndex));

    const int next = colorIndex + 1 >= colorCount() ? 0 : colorIndex + 1;
    const RgbColor blended = model::blendColors(inputColor(colorIndex), inputColor(next),
                                                1.0 - static_cast<double>(counter) / period);
    const auto count = std::min(outputColors.size(), static_cast<std::size_t>(std::max(n, 0)));
    std::fill_n(outputColors.begin(), count, blended);

    advanceStep(a);
    if (counter == 0) nextColorIndex();
    return outputColors;
}

std::vector<RgbColor> GradientTransitionColorTemplate::nextColorsForLevel(double x) {
    return blendStep(truncToInt(10.0 * clampLevel(x)) + 1);
}

// ---- RandomDynamicIndexColorTemplate ----------------------------------------
// Groups of three zones, each in an input colour drawn at random.

RandomDynamicIndexColorTemplate::RandomDynamicIndexColorTemplate(std::string id, const TemplateServices& services)
    : ColorTemplate(std::move(id), services),
      random_(services.random ? services.random : makeDefaultRandomSource()) {}

void RandomDynamicIndexColorTemplate::draw() {
    outputColors.clear();
    const int n = zones().total();
    for (int group = 0; group < n; group += 3) {
        const RgbColor& color = inputColor(random_->uniformInt(0, colorCount() - 1));
        appendCopies(outputColors, std::min(3, n - group), color);
    }
}

std::vector<RgbColor> RandomDynamicIndexColorTemplate::nextColors() {
    requireInputColors();
    period = 20;
    if (counter == 0) draw();
    stepOnce();
    return outputColors;
}

std::vector<RgbColor> RandomDynamicIndexColorTemplate::nextColorsForLevel(double x) {
    requireInputColors();
    period = 20;
    if (counter == 0) {
        stepOnce();
        draw();
    }
    advanceStep(truncToInt(10.0 * clampLevel(x)));
    return outputColors;
}

// ---- RollingBallColorTemplate -----------------------------------------------
// Single coloured zones with dark gaps, rolling toward the end of the list; a new
// ball enters each time the counter wraps. The last zone is always dark.

std::vector<RgbColor> RollingBallColorTemplate::rollStep(int a) {
    requireInputColors();
    const int n = zones().total();
    if (outputColors.empty()) {
        if (n <= 0) throw TemplateError("RollingBallColorTemplate: no zones");
        outputColors.assign(static_cast<std::size_t>(n), RgbColor{});
        colorIndex += 1;  // no wrap here: the first ball is colour 2 (wrapped)
    }
    std::move_backward(outputColors.begin(), outputColors.end() - 1, outputColors.end());
    outputColors.back() = RgbColor{};

    period = n;
    if (counter != 0) {
        outputColors.front() = RgbColor{};
    } else {
        nextColorIndex();
        outputColors.front() = inputColor(colorIndex);
    }
    advanceStep(a);
    return outputColors;
}

std::vector<RgbColor> RollingBallColorTemplate::nextColorsForLevel(double x) {
    return rollStep(truncToInt(5.0 * clampLevel(x)) + 1);
}

// ---- AllOneDynamicColorFlowTemplate -----------------------------------------
// Colour blocks flowing in from the start of the list: the front colour keeps
// spreading toward the end until a new colour enters when the counter wraps.

std::vector<RgbColor> AllOneDynamicColorFlowTemplate::flowInStep(int a) {
    requireInputColors();
    const int n = zones().total();
    if (outputColors.empty()) {
        if (n <= 0) throw TemplateError("AllOneDynamicColorFlowTemplate: no zones");
        outputColors.assign(static_cast<std::size_t>(n), inputColor(0));
        colorIndex += 1;  // no wrap here: the first new block is colour 2 (wrapped)
    }
    std::copy_backward(outputColors.begin(), outputColors.end() - 1, outputColors.end());
    outputColors.back() = RgbColor{};

    period = n;
    if (counter == 0) {
        nextColorIndex();
        outputColors.front() = inputColor(colorIndex);
    }
    advanceStep(a);
    return outputColors;
}

std::vector<RgbColor> AllOneDynamicColorFlowTemplate::nextColorsForLevel(double x) {
    return flowInStep(truncToInt(20.0 * clampLevel(x)) + 1);
}

// ---- factory ----------------------------------------------------------------

std::shared_ptr<ColorTemplate> createColorTemplate(const std::string& id, std::string_view name,
                                                   const TemplateServices& services) {
    if (name == "AllOneStaticColorTemplate") return std::make_shared<AllOneStaticColorTemplate>(id, services);
    if (name == "AllOneDynamicColorTemplate") return std::make_shared<AllOneDynamicColorTemplate>(id, services);
    if (name == "AllOneStaticColorFlowTemplate") return std::make_shared<AllOneStaticColorFlowTemplate>(id, services);
    if (name == "TwoSideDynamicColorTemplate") return std::make_shared<TwoSideDynamicColorTemplate>(id, services);
    if (name == "GradientTransitionColorTemplate") {
        return std::make_shared<GradientTransitionColorTemplate>(id, services);
    }
    if (name == "RandomDynamicIndexColorTemplate") {
        return std::make_shared<RandomDynamicIndexColorTemplate>(id, services);
    }
    if (name == "RollingBallColorTemplate") return std::make_shared<RollingBallColorTemplate>(id, services);
    if (name == "AllOneDynamicColorFlowTemplate") {
        return std::make_shared<AllOneDynamicColorFlowTemplate>(id, services);
    }
    return std::make_shared<SymmetryColorTemplate>(id, services);
}

}  // namespace luxa::engine
