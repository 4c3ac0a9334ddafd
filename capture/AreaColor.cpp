#include "AreaColor.h"

#include <algorithm>
#include <cmath>

namespace pixgrab {

std::vector<CaptureArea> readCaptureAreas(const std::int32_t* values, std::int32_t n) {
    std::vector<CaptureArea> areas;
    if (values == nullptr || n < 4) return areas;
    const std::size_t count = static_cast<std::size_t>(n) / 4;
    areas.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t* v = values + 4 * i;
        areas.push_back(CaptureArea{v[0], v[1], v[2], v[3]});
    }
    return areas;
}

CaptureArea clipToGrid(const CaptureArea& area, int width, int height) {
    auto clamp = [](std::int32_t v, int high) { return std::clamp<std::int32_t>(v, 0, std::max(high, 0)); };
    CaptureArea clipped{clamp(area.x0, width), clamp(area.y0, height), clamp(area.x1, width), clamp(area.y1, height)};
    clipped.x1 = std::max(clipped.x1, clipped.x0);
    clipped.y1 = std::max(clipped.y1, clipped.y0);
    return clipped;
}

// ---- Octree ---------------------------------------------------------------------

Octree::Octree() { reset(); }

void Octree::reset() {
    nodes_.clear();
    branching_.clear();
    nodes_.emplace_back();  // the root: level 0, reducible
    leafCount_ = 0;
}

void Octree::insert(Rgb color) {
    std::int32_t index = 0;
    bool isNew = false;  // created by this insertion
    for (;;) {
        Node& node = nodes_[static_cast<std::size_t>(index)];
        node.sumR += color.r;
        node.sumG += color.g;
        node.sumB += color.b;
        ++node.count;
        if (node.isLeaf) return;
        if (node.level == 8) {
            node.isLeaf = true;
            node.reducible = false;
            if (isNew && ++leafCount_ > kMaxLeaves) fold();
            return;
        }
        const int shift = 7 - node.level;
        const int childIndex = (((color.r >> shift) & 1) << 2) | (((color.g >> shift) & 1) << 1) | ((color.b >> shift) & 1);
        std::int32_t child = node.child[childIndex];
        isNew = child < 0;
        if (isNew) {
            const std::uint8_t level = static_cast<std::uint8_t>(node.level + 1);
            child = static_cast<std::int32_t>(nodes_.size());
            nodes_.emplace_back();  // invalidates `node`
            nodes_.back().level = level;
            Node& parent = nodes_[static_cast<std::size_t>(index)];
            parent.child[childIndex] = child;
            if (++parent.childCount == 2 && parent.reducible) branching_.push_back(index);
        }
        index = child;
    }
}

void Octree::fold() {
    // The deepest branching node; among those the one with the fewest children; among
    // those the first created. Only reducible nodes ever get children, so every
    // branching node is on the short list.
    std::int32_t best = -1;
    for (std::int32_t index : branching_) {
        const Node& node = nodes_[static_cast<std::size_t>(index)];
        if (!node.reducible) continue;
        if (best < 0) {
            best = index;
            continue;
        }
        const Node& current = nodes_[static_cast<std::size_t>(best)];
        if (node.level > current.level ||
            (node.level == current.level &&
             (node.childCount < current.childCount || (node.childCount == current.childCount && index < best)))) {
            best = index;
        }
    }
    if (best < 0) return;
    clearReducible(best);
    Node& folded = nodes_[static_cast<std::size_t>(best)];
    folded.isLeaf = true;
    // Every child of the folded node holds exactly one live leaf (a child with two
    // would have been a deeper candidate), so they merge into one.
    const std::int64_t leaves = static_cast<std::int64_t>(leafCount_) + 1 - folded.childCount;
    leafCount_ = static_cast<std::uint32_t>(std::max<std::int64_t>(leaves, 0));
    std::erase_if(branching_, [this](std::int32_t index) { return !nodes_[static_cast<std::size_t>(index)].reducible; });
}

void Octree::clearReducible(std::int32_t index) {
    stack_.clear();
    stack_.push_back(index);
    while (!stack_.empty()) {
        Node& node = nodes_[static_cast<std::size_t>(stack_.back())];
        stack_.pop_back();
        if (!node.reducible) continue;
        node.reducible = false;
        for (std::int32_t child : node.child) {
            if (child >= 0) stack_.push_back(child);
        }
    }
}

void Octree::buildPalette(std::vector<PaletteEntry>& palette) const {
    palette.clear();
    for (const Node& node : nodes_) {
        if (!node.isLeaf || node.count == 0) continue;
        palette.push_back(PaletteEntry{static_cast<std::int32_t>(node.sumR / node.count),
                                       static_cast<std::int32_t>(node.sumG / node.count),
                                       static_cast<std::int32_t>(node.sumB / node.count), node.count});
    }
    std::stable_sort(palette.begin(), palette.end(),
                     [](const PaletteEntry& a, const PaletteEntry& b) { return a.count < b.count; });
}

// ---- Palette choice -------------------------------------------------------------

namespace {

// Brightness (value) and saturation of HSV, in single precision.
struct ValueSaturation {
    float value;
    float saturation;
};

ValueSaturation valueSaturation(std::int32_t r, std::int32_t g, std::int32_t b) {
    const std::int32_t high = std::max({r, g, b});
    const std::int32_t low = std::min({r, g, b});
    const float value = static_cast<float>(high) / 255.0f;
    const float saturation = high == 0 ? 0.0f : static_cast<float>(high - low) / static_cast<float>(high);
    return {value, saturation};
}

// The single-precision factors widened to double, as the weighting was tuned with.
constexpr double kShareWeight = static_cast<double>(0.6f);
constexpr double kClosenessWeight = static_cast<double>(1.2f);

}  // namespace

Rgb pickPaletteColor(const std::vector<PaletteEntry>& palette, const HighlightReference& highlight) {
    std::uint64_t total = 0;
    for (const PaletteEntry& entry : palette) total += entry.count;
    float best = 0.0f;
    Rgb result{0, 0, 0};
    if (total == 0) return result;
    const double maxDistance = highlight.maxDistance > 0 ? highlight.maxDistance : kMaxColorDistance;
    for (const PaletteEntry& entry : palette) {
        const auto [value, saturation] = valueSaturation(entry.r, entry.g, entry.b);
        const float share = static_cast<float>(entry.count) / static_cast<float>(total);
        const float shareTerm = static_cast<float>(std::pow(static_cast<double>(share), 0.6) * kShareWeight);
        float vivid = 0.0f;
        float closeness = 0.0f;
        if (value > 0.1f && saturation > 0.15f && share > 0.1f) {
            vivid = saturation + 1.3f * std::pow(value, 1.5f);
            const double dr = entry.r - highlight.color.r;
            const double dg = entry.g - highlight.color.g;
            const double db = entry.b - highlight.color.b;
            const double distance = std::trunc(std::sqrt(dr * dr + dg * dg + db * db));
            const double rest = std::max(0.0, 1.0 - distance / maxDistance);
            closeness = static_cast<float>(std::pow(rest, 0.5) * kClosenessWeight);
        }
        const float score = shareTerm + (vivid + closeness);
        if (score >= best) {
            best = score;
            result = Rgb{static_cast<std::uint8_t>(std::clamp(entry.r, 0, 255)),
                         static_cast<std::uint8_t>(std::clamp(entry.g, 0, 255)),
                         static_cast<std::uint8_t>(std::clamp(entry.b, 0, 255))};
        }
    }
    return result;
}

// ---- Areas ----------------------------------------------------------------------

FocusPoint focusPoint(const CaptureArea& area, int centreX, int centreY) {
    const int dw = area.x1 - area.x0;
    const int dh = area.y1 - area.y0;
    const int mx = area.x0 + dw / 2;
    const int my = area.y0 + dh / 2;
    auto push = [](int middle, int centre, int size) {
        if (centre == 0) return 0;
        return static_cast<int>((static_cast<double>(middle) - centre) / centre * size * 0.5 * 0.5);
    };
    return {mx + push(mx, centreX, dw), my + push(my, centreY, dh)};
}

Rgb AreaColorSelector::computeAreaColor(const PixelGrid& grid, const CaptureArea& area, int centreX, int centreY) {
    const int dw = area.x1 - area.x0;
    const int dh = area.y1 - area.y0;
    const FocusPoint focus = focusPoint(area, centreX, centreY);
    const float fx = static_cast<float>(focus.x);
    const float fy = static_cast<float>(focus.y);
    const int xLow = static_cast<int>(fx - static_cast<float>(dw) / 5.0f);
    const int xHigh = static_cast<int>(fx + static_cast<float>(dw) / 5.0f);
    const int yLow = static_cast<int>(fy - static_cast<float>(dh) / 5.0f);
    const int yHigh = static_cast<int>(fy + static_cast<float>(dh) / 5.0f);
    const double rx = focus.x - xHigh;
    const double ry = focus.y - yHigh;
    const float radius = static_cast<float>(std::sqrt(rx * rx + ry * ry));

    float best = 0.0f;
    Rgb highlight{255, 255, 255};
    for (int y = area.y0; y < area.y1; ++y) {
        const Rgb* row = &grid.at(0, y);
        const bool rowInBox = yLow < y && y < yHigh;
        for (int x = area.x0; x < area.x1; ++x) {
            const Rgb pixel = row[x];
            octree_.insert(pixel);
            if (!rowInBox || x <= xLow || x >= xHigh) continue;
            const auto [value, saturation] = valueSaturation(pixel.r, pixel.g, pixel.b);
            const double ddx = focus.x - x;
            const double ddy = focus.y - y;
            const float distance = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
            const float score = value * 2.2f + saturation * 1.5f + (1.0f - distance / radius) * 0.2f;
            if (score > best) {
                best = score;
                highlight = pixel;
            }
        }
    }
    highlight_ = HighlightReference{highlight, kMaxColorDistance};
    return pickAndReset();
}

Rgb AreaColorSelector::dominantAreaColor(const std::vector<Rgb>& pixels, Rgb highlight) {
    for (const Rgb& pixel : pixels) octree_.insert(pixel);
    highlight_ = HighlightReference{highlight, kMaxColorDistance};
    return pickAndReset();
}

Rgb AreaColorSelector::pickAndReset() {
    octree_.buildPalette(palette_);
    const Rgb color = pickPaletteColor(palette_, highlight_);
    octree_.reset();
    return color;
}

}  // namespace pixgrab
