#include "AreaColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---- Colour measures -----------------------------------------------------------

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

// ---- Octree ---------------------------------------------------------------------

Octree::Octree() { reset(); }

void Octree::reset() {
    if (nodes_.empty()) {
        nodes_.resize(64);
        own_.resize(64);
    }
    nodes_[0] = Node{};  // the root: level 0
    own_[0] = Totals{};
    summed_ = false;
    size_ = 1;
    branching_.clear();
    leaves_.clear();
    leafCount_ = 0;
}

namespace {

// The child indices of a colour's whole walk in one word: the index at level L,
// (bit 7 - L of r) x 4 + (bit 7 - L of g) x 2 + (bit 7 - L of b), sits at bits
// 21 - 3L to 23 - 3L, so a walk reads the top three bits and shifts by three.
constexpr std::array<std::uint32_t, 256> kSpread = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit) table[v] |= ((v >> bit) & 1u) << (3 * bit);
    return table;
}();

std::uint32_t pathOf(Rgb color) { return (kSpread[color.r] << 2) | (kSpread[color.g] << 1) | kSpread[color.b]; }

unsigned firstChildIndex(std::uint32_t path) { return (path >> 21) & 7u; }

}  // namespace

// A node that is not a leaf is below 8 (a level-8 node is a leaf from its creation
// on), so the walk follows existing children until it meets a leaf or a missing
// child. It only ever stops at a leaf, which it knows from its parent's leaf mask
// without reading the leaf itself.
std::int32_t Octree::insertOne(Rgb color) {
    std::int32_t index = 0;
    if (!nodes_[0].isLeaf) {
        std::uint32_t path = pathOf(color);
        int level = 0;
        for (;;) {
            const Node& node = nodes_[static_cast<std::size_t>(index)];
            const unsigned childIndex = firstChildIndex(path);
            const unsigned bit = 1u << childIndex;
            if ((node.childMask & bit) == 0) return grow(index, level, path, color);
            index = node.child[childIndex];
            if ((node.leafMask & bit) != 0) break;
            ++level;
            path <<= 3;
        }
    }
    addPixels(own_[static_cast<std::size_t>(index)], color, 1);
    return index;
}

std::int32_t Octree::grow(std::int32_t index, int level, std::uint32_t path, Rgb color) {
    // The new nodes form one chain from level + 1 down to a new level-8 leaf.
    const std::size_t first = size_;
    const std::size_t added = static_cast<std::size_t>(8 - level);
    if (first + added > nodes_.size()) {
        nodes_.resize(std::max(2 * nodes_.size(), first + added));
        own_.resize(nodes_.size());
    }
    size_ = first + added;
    Node& parent = nodes_[static_cast<std::size_t>(index)];
    parent.child[firstChildIndex(path)] = static_cast<std::int32_t>(first);
    parent.childMask = static_cast<std::uint8_t>(parent.childMask | (1u << firstChildIndex(path)));
    if (++parent.childCount == 2) branching_.push_back(index);
    // Only what the masks mark is read of `child`: a reused node needs nothing else
    // cleared.
    for (std::size_t i = 0; i < added; ++i) {
        Node& node = nodes_[first + i];
        node.parent = i == 0 ? index : static_cast<std::int32_t>(first + i - 1);
        node.slot = static_cast<std::uint8_t>(firstChildIndex(path));
        node.level = static_cast<std::uint8_t>(level + 1 + static_cast<int>(i));
        node.leafMask = 0;
        node.isLeaf = false;
        own_[first + i] = Totals{};
        path <<= 3;
        if (i + 1 < added) {
            node.child[firstChildIndex(path)] = static_cast<std::int32_t>(first + i + 1);
            node.childMask = static_cast<std::uint8_t>(1u << firstChildIndex(path));
            node.childCount = 1;
        } else {
            node.childMask = 0;
            node.childCount = 0;
        }
    }
    const auto leaf = static_cast<std::int32_t>(first + added - 1);
    makeLeaf(leaf);
    addPixels(own_[static_cast<std::size_t>(leaf)], color, 1);
    leaves_.push_back(leaf);  // the newest node
    if (++leafCount_ > kMaxLeaves) fold();
    return leaf;
}

void Octree::makeLeaf(std::int32_t index) {
    Node& node = nodes_[static_cast<std::size_t>(index)];
    node.isLeaf = true;
    if (node.parent >= 0) {
        Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
        parent.leafMask = static_cast<std::uint8_t>(parent.leafMask | (1u << node.slot));
    }
}

void Octree::addPixels(Totals& totals, Rgb color, std::uint64_t times) {
    totals.count += times;
    totals.sumR += color.r * times;
    totals.sumG += color.g * times;
    totals.sumB += color.b * times;
}

void Octree::insert(Rgb color) { insert(color, 1); }

void Octree::insert(Rgb color, std::uint32_t times) { addRun(color, times); }

void Octree::addRun(Rgb color, std::uint64_t times) {
    unsumSubtrees();
    // Only the first of a run can create nodes or fold the tree. The others stop
    // where the first one did, unless it folded the tree: then the second one finds
    // where the tree now leads, and the rest follow it.
    while (times > 0) {
        const std::uint64_t folds = folds_;
        const auto stop = static_cast<std::size_t>(insertOne(color));
        if (--times == 0) return;
        if (folds_ == folds) {
            addPixels(own_[stop], color, times);
            return;
        }
    }
}

void Octree::insert(const Rgb* first, std::size_t width, std::size_t rows, std::size_t stride) {
    unsumSubtrees();
    // Runs of equal pixels in walking order, across row ends too, go in at once.
    Rgb run{};
    std::uint64_t runLength = 0;
    for (std::size_t y = 0; y < rows; ++y) {
        const Rgb* pixel = first + y * stride;
        const Rgb* const end = pixel + width;
        while (pixel != end) {
            if (runLength > 0) {
                const Rgb* const runEnd = std::find_if(pixel, end, [run](Rgb p) { return !(p == run); });
                runLength += static_cast<std::uint64_t>(runEnd - pixel);
                pixel = runEnd;
                if (pixel == end) break;
                addRun(run, runLength);
                runLength = 0;
            }
            if (nodes_[0].isLeaf) {
                // The root has been folded: every further pixel stops there.
                addToRoot(pixel, static_cast<std::size_t>(end - pixel));
                for (std::size_t rest = y + 1; rest < rows; ++rest) addToRoot(first + rest * stride, width);
                return;
            }
            run = *pixel++;
            runLength = 1;
        }
    }
    addRun(run, runLength);
}

#if defined(__SSE2__)
namespace {

// For each 16-byte part of a 48-byte block of pixels and each channel, 0xFF at the
// bytes of that channel.
struct alignas(16) ChannelMask : std::array<std::uint8_t, 16> {};
constexpr std::array<std::array<ChannelMask, 3>, 3> kChannelBytes = [] {
    std::array<std::array<ChannelMask, 3>, 3> masks{};
    for (std::size_t part = 0; part < 3; ++part)
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t k = 0; k < 16; ++k) masks[part][c][k] = (16 * part + k) % 3 == c ? 0xFF : 0x00;
    return masks;
}();

}  // namespace
#endif

void Octree::addToRoot(const Rgb* pixels, std::size_t count) {
    static_assert(sizeof(Rgb) == 3, "pixels are packed channel bytes");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    const std::size_t byteCount = 3 * count;
    std::uint64_t sum[3] = {0, 0, 0};
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time: byte k of a 48-byte block is channel k % 3; each
    // channel's bytes are masked out and summed up by eights.
    if (byteCount >= 48) {
        __m128i mask[3][3];
        for (int part = 0; part < 3; ++part)
            for (int c = 0; c < 3; ++c)
                mask[part][c] = _mm_load_si128(reinterpret_cast<const __m128i*>(kChannelBytes[part][c].data()));
        const __m128i zero = _mm_setzero_si128();
        __m128i acc[3] = {zero, zero, zero};
        for (; i + 48 <= byteCount; i += 48) {
            for (int part = 0; part < 3; ++part) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16 * part));
                for (int c = 0; c < 3; ++c)
                    acc[c] = _mm_add_epi64(acc[c], _mm_sad_epu8(_mm_and_si128(v, mask[part][c]), zero));
            }
        }
        for (int c = 0; c < 3; ++c) {
            alignas(16) std::uint64_t lanes[2];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc[c]);
            sum[c] = lanes[0] + lanes[1];
        }
    }
#endif
    for (; i < byteCount; i += 3) {
        sum[0] += bytes[i];
        sum[1] += bytes[i + 1];
        sum[2] += bytes[i + 2];
    }
    Totals& root = own_[0];
    root.count += count;
    root.sumR += sum[0];
    root.sumG += sum[1];
    root.sumB += sum[2];
}

void Octree::sumSubtrees() {
    if (summed_) return;
    summed_ = true;
    // Children come after their parents in the pool, so each subtree is complete
    // before it is added to its parent.
    for (std::size_t i = size_; i-- > 1;) {
        Totals& parent = own_[static_cast<std::size_t>(nodes_[i].parent)];
        parent.count += own_[i].count;
        parent.sumR += own_[i].sumR;
        parent.sumG += own_[i].sumG;
        parent.sumB += own_[i].sumB;
    }
}

void Octree::unsumSubtrees() {
    if (!summed_) return;
    summed_ = false;
    // Parents first: a node still holds its subtree's total when it is taken off its
    // parent.
    for (std::size_t i = 1; i < size_; ++i) {
        Totals& parent = own_[static_cast<std::size_t>(nodes_[i].parent)];
        parent.count -= own_[i].count;
        parent.sumR -= own_[i].sumR;
        parent.sumG -= own_[i].sumG;
        parent.sumB -= own_[i].sumB;
    }
}

PaletteEntry Octree::entryOf(const Totals& t) {
    return PaletteEntry{static_cast<std::int32_t>(t.sumR / t.count), static_cast<std::int32_t>(t.sumG / t.count),
                        static_cast<std::int32_t>(t.sumB / t.count), static_cast<std::uint32_t>(t.count)};
}

void Octree::fold() {
    // The deepest branching node; among those the one with the fewest children; among
    // those the first created.
    std::size_t best = branching_.size();
    for (std::size_t i = 0; i < branching_.size(); ++i) {
        if (best == branching_.size()) {
            best = i;
            continue;
        }
        const Node& node = nodes_[static_cast<std::size_t>(branching_[i])];
        const Node& current = nodes_[static_cast<std::size_t>(branching_[best])];
        if (node.level > current.level ||
            (node.level == current.level &&
             (node.childCount < current.childCount ||
              (node.childCount == current.childCount && branching_[i] < branching_[best])))) {
            best = i;
        }
    }
    if (best == branching_.size()) return;
    ++folds_;
    const std::int32_t index = branching_[best];
    makeLeaf(index);
    leaves_.insert(std::upper_bound(leaves_.begin(), leaves_.end(), index), index);
    // Every child of the folded node holds exactly one live leaf (a child with two
    // would have been a deeper candidate), so they merge into one.
    const std::int64_t leaves =
        static_cast<std::int64_t>(leafCount_) + 1 - nodes_[static_cast<std::size_t>(index)].childCount;
    leafCount_ = static_cast<std::uint32_t>(std::max<std::int64_t>(leaves, 0));
    // The folded node's subtree is no longer reducible, but no walk reaches it again,
    // so it never gains a child and never branches; and none of its nodes is on the
    // list, which holds no node deeper than the folded one. Taking the folded node off
    // is all the clearing the list needs.
    branching_.erase(branching_.begin() + static_cast<std::ptrdiff_t>(best));
}

void Octree::buildPalette(std::vector<PaletteEntry>& palette) {
    sumSubtrees();
    palette.clear();
    for (std::int32_t leaf : leaves_) {
        const Totals& t = own_[static_cast<std::size_t>(leaf)];
        if (t.count > 0) palette.push_back(entryOf(t));
    }
    std::stable_sort(palette.begin(), palette.end(),
                     [](const PaletteEntry& a, const PaletteEntry& b) { return a.count < b.count; });
}

namespace {

Rgb pickFrom(const PaletteEntry* palette, std::size_t size, const HighlightReference& highlight, std::uint64_t total) {
    float best = 0.0f;
    Rgb result{0, 0, 0};
    if (total == 0) return result;
    const double maxDistance = highlight.maxDistance > 0 ? highlight.maxDistance : kMaxColorDistance;
    for (const PaletteEntry& entry : std::span(palette, size)) {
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

}  // namespace

Rgb pickPaletteColor(const std::vector<PaletteEntry>& palette, const HighlightReference& highlight) {
    std::uint64_t total = 0;
    for (const PaletteEntry& entry : palette) total += entry.count;
    return pickPaletteColor(palette, highlight, total);
}

Rgb pickPaletteColor(const std::vector<PaletteEntry>& palette, const HighlightReference& highlight,
                     std::uint64_t total) {
    return pickFrom(palette.data(), palette.size(), highlight, total);
}


// ---- Picking straight from the tree ----------------------------------------------
//
// Only an entry with more than a tenth of the pixels can score more than its share
// term, and the share term grows with the count. In palette order (count, then
// creation) the winner, the last entry with the best score, is therefore either one
// of those few entries or the last of all the others. So only those are scored, in
// palette order, and the rest of the palette is never built or sorted.

namespace {

struct Candidate {
    std::size_t index;   // of the node, its creation order, which breaks ties of count
    std::uint32_t count;
};

}  // namespace

Rgb Octree::pickColor(const HighlightReference& highlight) {
    sumSubtrees();
    std::uint64_t total = 0;
    for (std::int32_t leaf : leaves_) total += own_[static_cast<std::size_t>(leaf)].count;
    if (total == 0) return Rgb{0, 0, 0};
    // At most nine entries can hold more than a tenth each, plus the last of the rest.
    Candidate candidates[10];
    std::size_t candidateCount = 0;
    bool haveOther = false;
    Candidate lastOther{};
    for (std::int32_t leaf : leaves_) {
        const auto index = static_cast<std::size_t>(leaf);
        if (own_[index].count == 0) continue;
        const Candidate c{index, static_cast<std::uint32_t>(own_[index].count)};
        const float share = static_cast<float>(c.count) / static_cast<float>(total);
        if (share > 0.1f && candidateCount < 9) {
            candidates[candidateCount++] = c;
        } else if (!haveOther || c.count >= lastOther.count) {
            lastOther = c;
            haveOther = true;
        }
    }
    if (haveOther) candidates[candidateCount++] = lastOther;
    // Palette order: by count, then creation (an insertion sort of at most ten).
    auto before = [](const Candidate& a, const Candidate& b) {
        return a.count != b.count ? a.count < b.count : a.index < b.index;
    };
    for (std::size_t i = 1; i < candidateCount; ++i) {
        for (std::size_t j = i; j > 0 && before(candidates[j], candidates[j - 1]); --j)
            std::swap(candidates[j], candidates[j - 1]);
    }
    PaletteEntry palette[10];
    for (std::size_t i = 0; i < candidateCount; ++i) palette[i] = entryOf(own_[candidates[i].index]);
    return pickFrom(palette, candidateCount, highlight, total);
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

namespace {

// The most vivid and bright pixel strictly inside the focus box, by
//   V x 2.2 + S x 1.5 + (1 - d / radius) x 0.2
// with d the pixel's distance from the focus point; the first of equal best scores in
// walking order. White when no pixel scores above zero (or the box holds none).
Rgb findHighlight(const PixelGrid& grid, const CaptureArea& area, int centreX, int centreY) {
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

    // Only the pixels strictly inside the box are scored.
    const int xBegin = std::max(area.x0, xLow + 1);
    const int xEnd = std::min(area.x1, xHigh);
    const int yBegin = std::max(area.y0, yLow + 1);
    const int yEnd = std::min(area.y1, yHigh);
    float best = 0.0f;
    Rgb highlight{255, 255, 255};
    for (int y = yBegin; y < yEnd; ++y) {
        const Rgb* row = &grid.at(0, y);
        const double ddy = focus.y - y;
        for (int x = xBegin; x < xEnd; ++x) {
            const Rgb pixel = row[x];
            const auto [value, saturation] = valueSaturation(pixel.r, pixel.g, pixel.b);
            const double ddx = focus.x - x;
            const float distance = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
            const float score = value * 2.2f + saturation * 1.5f + (1.0f - distance / radius) * 0.2f;
            if (score > best) {
                best = score;
                highlight = pixel;
            }
        }
    }
    return highlight;
}

}  // namespace

Rgb AreaColorSelector::computeAreaColor(const PixelGrid& grid, const CaptureArea& area, int centreX, int centreY) {
    // The highlight and the palette do not depend on each other: each is found in its
    // own pass.
    highlight_ = HighlightReference{findHighlight(grid, area, centreX, centreY), kMaxColorDistance};
    if (area.x1 > area.x0 && area.y1 > area.y0) {
        octree_.insert(&grid.at(area.x0, area.y0), static_cast<std::size_t>(area.x1 - area.x0),
                       static_cast<std::size_t>(area.y1 - area.y0), static_cast<std::size_t>(grid.width));
    }
    return pickAndReset();
}

Rgb AreaColorSelector::dominantAreaColor(const std::vector<Rgb>& pixels, Rgb highlight) {
    for (const Rgb& pixel : pixels) octree_.insert(pixel);
    highlight_ = HighlightReference{highlight, kMaxColorDistance};
    return pickAndReset();
}

Rgb AreaColorSelector::pickAndReset() {
    const Rgb color = octree_.pickColor(highlight_);
    octree_.reset();
    return color;
}

}  // namespace pixgrab
