/*
 * Tests how one colour is chosen for a screen area, in two ways: fixed cases with results worked
 * out by hand, and generated images compared with a slow, direct version of the same algorithm.
 * That version is PlainOctree for the palette, plainPick for the choice and plainAreaColor for a
 * whole area. Palettes are compared entry by entry in order, because the choice between equal
 * scores depends on it. The random generators have fixed seeds, so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "AreaColor.h"
#include "Printers.h"
#include "WorkerAreas.h"

namespace pixgrab {
namespace {

// Expands runs into single pixels in the given order: {{kBlack, 2}, {kRed, 1}} gives black, black,
// red.
std::vector<Rgb> repeat(std::initializer_list<std::pair<Rgb, int>> runs) {
    std::vector<Rgb> pixels;
    for (const auto& [color, count] : runs) pixels.insert(pixels.end(), static_cast<std::size_t>(count), color);
    return pixels;
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// ---- Dominant colour --------------------------------------------------------------

struct DominantCase {
    // Becomes part of the test's name, so it must be unique in its list and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<Rgb> pixels;
    Rgb highlight;
    Rgb expected;
};

class DominantColor : public testing::TestWithParam<DominantCase> {};

TEST_P(DominantColor, PicksTheRepresentativeColour) {
    const DominantCase& c = GetParam();
    AreaColorSelector selector;
    EXPECT_EQ(selector.dominantAreaColor(c.pixels, c.highlight), c.expected);
}

// The expected colours follow from the formula in plainPick. In HalfBlackHalfRed both shares give
// 0.5^0.6 x 0.6, about 0.40. Black gets no more, while red adds 2.3 for vividness and 0.51 for
// closeness to white. In RedBelowATenth red is left with about 0.10 against 0.58 for the grey.
INSTANTIATE_TEST_SUITE_P(
    Cases, DominantColor,
    testing::Values(
        DominantCase{"OneColour", repeat({{{37, 140, 201}, 50}}), kWhite, {37, 140, 201}},
        DominantCase{"OneDarkColour", repeat({{{3, 2, 1}, 9}}), kWhite, {3, 2, 1}},
        DominantCase{"OnlyBlack", repeat({{kBlack, 4}}), kWhite, kBlack},
        // Black fails the brightness test and scores only its share.
        DominantCase{"HalfBlackHalfRed", repeat({{kBlack, 50}, {kRed, 50}}), kWhite, kRed},
        DominantCase{"MostlyBlackSomeRed", repeat({{kBlack, 70}, {kRed, 30}}), kWhite, kRed},
        // Under a tenth of the area a vivid colour does not count as vivid.
        DominantCase{"RedBelowATenth", repeat({{{90, 90, 90}, 95}, {kRed, 5}}), kWhite, {90, 90, 90}},
        DominantCase{"GreysGiveTheMostFrequent",
                     repeat({{{150, 150, 150}, 3}, {{100, 100, 100}, 5}, {{200, 200, 200}, 2}}), kWhite,
                     {100, 100, 100}},
        // Two equally vivid halves: the one closer to the highlight wins, whichever
        // comes first.
        DominantCase{"TieGoesToTheHighlightRed", repeat({{kRed, 10}, {kBlue, 10}}), {250, 10, 10}, kRed},
        DominantCase{"TieGoesToTheHighlightBlue", repeat({{kRed, 10}, {kBlue, 10}}), {10, 10, 250}, kBlue},
        DominantCase{"NoPixelsGiveBlack", {}, kWhite, kBlack}),
    [](const testing::TestParamInfo<DominantCase>& info) { return info.param.name; });

// Both greys have saturation 0 and half of the count, so each scores about 0.40 and the later one
// takes the tie.
TEST(PickPaletteColor, EqualScoresGoToTheLastEntryAndAnEmptyPaletteIsBlack) {
    const HighlightReference highlight;
    const std::vector<PaletteEntry> greys{{100, 100, 100, 4}, {120, 120, 120, 4}};
    EXPECT_EQ(pickPaletteColor(greys, highlight), (Rgb{120, 120, 120}));
    EXPECT_EQ(pickPaletteColor({}, highlight), kBlack);
    // An all-black palette scores only its share and still comes back.
    EXPECT_EQ(pickPaletteColor({{0, 0, 0, 3}}, highlight), kBlack);
}

// ---- Octree -----------------------------------------------------------------------

std::vector<std::tuple<int, int, int, unsigned>> paletteOf(Octree& tree) {
    // Tuples let whole palettes be compared with == and single entries be counted.
    std::vector<PaletteEntry> palette;
    tree.buildPalette(palette);
    std::vector<std::tuple<int, int, int, unsigned>> entries;
    for (const PaletteEntry& p : palette) entries.emplace_back(p.r, p.g, p.b, p.count);
    return entries;
}

// 200 and 201 share their path down to level 7 and part only at the lowest bit. The insert of e
// makes a fifth leaf, so the level 7 node above both becomes a leaf itself: 5 + 1 - 2 = 4.
TEST(Octree, AFifthLeafFoldsTheDeepestBranchAndKeepsItsLeavesInThePalette) {
    Octree tree;
    const Rgb d{200, 200, 200};
    const Rgb e{201, 201, 201};  // differs from d in the lowest bit only
    for (Rgb c : {kRed, Rgb{0, 255, 0}, kBlue, d}) tree.insert(c);
    EXPECT_EQ(tree.leafCount(), 4u);
    tree.insert(e);
    EXPECT_EQ(tree.leafCount(), 4u);
    tree.insert(d);  // stops at the folded node

    std::vector<PaletteEntry> palette;
    tree.buildPalette(palette);
    // Six entries although leafCount is 4: red, green, blue, the leaves of d and e, and the folded
    // node above those two. Folding does not remove the old leaves from the palette.
    ASSERT_EQ(palette.size(), 6u);
    const std::vector<std::tuple<int, int, int, unsigned>> entries = paletteOf(tree);
    // The average is (200 + 201 + 200) / 3, cut to 200. The second d is counted here only, so the
    // leaf of d below keeps its count of 1.
    EXPECT_EQ(entries.back(), std::make_tuple(200, 200, 200, 3u)) << "the folded node holds d, e and d again";
    EXPECT_EQ(std::count(entries.begin(), entries.end(), std::make_tuple(200, 200, 200, 1u)), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), std::make_tuple(201, 201, 201, 1u)), 1);
    EXPECT_TRUE(std::is_sorted(palette.begin(), palette.end(),
                               [](const PaletteEntry& a, const PaletteEntry& b) { return a.count < b.count; }));
}

// The quantiser as plainly described: nodes one by one, level lists scanned from the
// deepest level on every fold. The pooled octree must give the same palette.
class PlainOctree {
public:
    PlainOctree() { add(0, true); }

    void insert(Rgb c) {
        int index = 0;
        bool isNew = false;
        for (;;) {
            Node& n = nodes_[static_cast<std::size_t>(index)];
            // A node joins its level's list when it is first walked through, so each list is in
            // creation order. Level 8 has no list, since its nodes have no children to fold.
            if (isNew && n.level < 8) levels_[n.level].push_back(index);
            // Every node on the path adds up the colour, not just the leaf. That lets fold turn an
            // inner node into a leaf without visiting its children.
            n.sum[0] += c.r;
            n.sum[1] += c.g;
            n.sum[2] += c.b;
            ++n.count;
            // A folded node ends the walk here, so later pixels never reach the leaves below it.
            if (n.leaf) return;
            if (n.level == 8) {
                n.leaf = true;
                n.reducible = false;
                if (isNew && ++leaves_ > 4) fold();
                return;
            }
            const int shift = 7 - n.level;
            // One bit of each channel picks the child, from the highest bit at the root to the
            // lowest at level 7. For (200, 100, 50) the root sees bits 1, 0, 0 and takes child 4;
            // level 1 sees 1, 1, 0 and takes child 6.
            const int ci = (((c.r >> shift) & 1) << 2) | (((c.g >> shift) & 1) << 1) | ((c.b >> shift) & 1);
            isNew = n.child[ci] < 0;
            if (isNew) {
                const int level = n.level + 1;
                const int child = add(level, false);
                // The node is indexed again instead of using n, because add may reallocate nodes_
                // and leave that reference dangling.
                nodes_[static_cast<std::size_t>(index)].child[ci] = child;
                ++nodes_[static_cast<std::size_t>(index)].childCount;
            }
            index = nodes_[static_cast<std::size_t>(index)].child[ci];
        }
    }

    // Lists every leaf, including those under a folded node, so the palette can hold more than
    // four entries and a pixel can be counted in several of them. A leaf has seen at least one
    // pixel, so the count is never 0 in the division.
    std::vector<PaletteEntry> palette() const {
        std::vector<PaletteEntry> out;
        for (const Node& n : nodes_) {
            if (n.leaf)
                out.push_back({static_cast<int>(n.sum[0] / n.count), static_cast<int>(n.sum[1] / n.count),
                               static_cast<int>(n.sum[2] / n.count), n.count});
        }
        // Has to be a stable sort: entries with equal counts stay in creation order, and the pick
        // gives equal scores to the last entry.
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.count < b.count; });
        return out;
    }
    unsigned leaves() const { return leaves_; }

private:
    struct Node {
        int level = 0;
        bool leaf = false;
        bool reducible = true;
        unsigned count = 0;
        unsigned childCount = 0;
        std::array<std::uint64_t, 3> sum{};
        std::array<int, 8> child{-1, -1, -1, -1, -1, -1, -1, -1};
    };

    int add(int level, bool root) {
        Node n;
        n.level = level;
        nodes_.push_back(n);
        if (root) levels_[0].push_back(0);
        return static_cast<int>(nodes_.size()) - 1;
    }

    // Folds one node: the deepest level that has a candidate, there the node with the fewest
    // children, and among equals the first in the list. Deeper nodes have a single child or are
    // already folded, so each child stands for exactly one leaf. That is why childCount is the
    // right number to subtract.
    void fold() {
        for (int level = 7; level >= 0; --level) {
            int best = -1;
            for (int i : levels_[level]) {
                const Node& n = nodes_[static_cast<std::size_t>(i)];
                // Folding a node with one child would swap one leaf for another and leave the
                // count at five.
                if (!n.reducible || n.childCount < 2) continue;
                if (best < 0 || n.childCount < nodes_[static_cast<std::size_t>(best)].childCount) best = i;
            }
            if (best < 0) continue;
            clear(best);
            nodes_[static_cast<std::size_t>(best)].leaf = true;
            leaves_ = leaves_ + 1 - nodes_[static_cast<std::size_t>(best)].childCount;
            return;
        }
    }

    // Takes the whole branch out of later folds but leaves the leaf flags below untouched, which
    // is how the old leaves stay in the palette. A node that is already cleared ends the
    // recursion, since its branch was done with it.
    void clear(int i) {
        Node& n = nodes_[static_cast<std::size_t>(i)];
        if (!n.reducible) return;
        n.reducible = false;
        for (int c : n.child)
            if (c >= 0) clear(c);
    }

    std::vector<Node> nodes_;
    std::array<std::vector<int>, 8> levels_;
    unsigned leaves_ = 0;
};

TEST(Octree, GivesThePalettesOfThePlainQuantiser) {
    std::mt19937 random(7);
    // One tree for all runs: what the pool keeps from a run must not leak into the next.
    Octree tree;
    // Narrow and wide colour ranges: many folds deep in the tree, and near the root.
    for (int mask : {0x03, 0x0F, 0x3F, 0xFF}) {
        for (int run = 0; run < 20; ++run) {
            PlainOctree plain;
            const int count = 1 + static_cast<int>(random() % 400);
            // Clearing the mask bits gives all colours of a run the same high bits. With mask
            // 0x0F, a draw of 0x9A becomes 0x90 and each channel lies between 0x90 and 0x9F.
            const int base = static_cast<int>(random() % 256) & ~mask;
            for (int i = 0; i < count; ++i) {
                const Rgb c{static_cast<std::uint8_t>(base | (random() & mask)),
                            static_cast<std::uint8_t>(base | (random() & mask)),
                            static_cast<std::uint8_t>(base | (random() & mask))};
                tree.insert(c);
                plain.insert(c);
                ASSERT_LE(tree.leafCount(), Octree::kMaxLeaves);
                // Compared after every pixel, so a difference shows at the insert that caused it
                // and not only in the final palette.
                ASSERT_EQ(tree.leafCount(), plain.leaves());
            }
            std::vector<PaletteEntry> got;
            tree.buildPalette(got);
            const std::vector<PaletteEntry> want = plain.palette();
            ASSERT_EQ(got.size(), want.size()) << "mask " << mask << " run " << run;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(std::tie(got[i].r, got[i].g, got[i].b, got[i].count),
                          std::tie(want[i].r, want[i].g, want[i].b, want[i].count))
                    << "entry " << i << ", mask " << mask << " run " << run;
            }
            // Picking straight from the tree gives what the whole sorted palette gives.
            for (Rgb h : {Rgb{255, 255, 255}, Rgb{static_cast<std::uint8_t>(random()), 0, 200}}) {
                const HighlightReference highlight{h, kMaxColorDistance};
                EXPECT_EQ(tree.pickColor(highlight), pickPaletteColor(want, highlight)) << "mask " << mask;
            }
            // After a reset only the root may remain, or the next run would start from old nodes.
            tree.reset();
            EXPECT_EQ(tree.leafCount(), 0u);
            EXPECT_EQ(tree.nodeCount(), 1u);
        }
    }
}

TEST(Octree, TakingThePaletteMidwayLeavesTheTreeAsItWas) {
    // The palette sums subtrees in place; inserting afterwards must see the counts as
    // they were, not the sums.
    std::mt19937 random(11);
    for (int run = 0; run < 20; ++run) {
        Octree straight;
        Octree interrupted;
        for (int i = 0; i < 200; ++i) {
            const Rgb c{static_cast<std::uint8_t>(random() & 0x37), static_cast<std::uint8_t>(random() & 0x0F),
                        static_cast<std::uint8_t>(random() & 0xC1)};
            straight.insert(c);
            interrupted.insert(c);
            // Takes the palette and a pick after pixels 0, 37, 74, 111, 148 and 185, so the tree
            // is disturbed both before and after it has begun to fold.
            if (i % 37 == 0) {
                paletteOf(interrupted);
                interrupted.pickColor(HighlightReference{});
            }
        }
        EXPECT_EQ(paletteOf(interrupted), paletteOf(straight)) << "run " << run;
    }
}

// A run is not simply one insert with a larger count. If its first pixel makes the fifth leaf and
// the fold covers that leaf, the remaining pixels stop at the folded node. A run inserted in one
// call must give the same split of counts.
TEST(Octree, ARunGoesInAsItsPixelsOneByOne) {
    std::mt19937 random(3);
    for (int run = 0; run < 30; ++run) {
        Octree single;
        Octree runs;
        for (int i = 0; i < 60; ++i) {
            // Each mask has three bits, so there are only 512 colours, and many share their upper
            // path in the tree.
            const Rgb c{static_cast<std::uint8_t>(random() & 0x13), static_cast<std::uint8_t>(random() & 0x31),
                        static_cast<std::uint8_t>(random() & 0x07)};
            const std::uint32_t times = 1 + random() % 4;
            for (std::uint32_t t = 0; t < times; ++t) single.insert(c);
            runs.insert(c, times);
        }
        std::vector<PaletteEntry> a;
        std::vector<PaletteEntry> b;
        single.buildPalette(a);
        runs.buildPalette(b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(std::tie(a[i].r, a[i].g, a[i].b, a[i].count), std::tie(b[i].r, b[i].g, b[i].b, b[i].count));
    }
}

TEST(Octree, RowsGoInAsTheirPixelsOneByOne) {
    std::mt19937 random(5);
    for (int run = 0; run < 40; ++run) {
        // Rows of a wider image: runs within and across rows, then noise that soon
        // folds the root (after which the pixels are only summed up).
        const std::size_t width = 1 + random() % 40;
        const std::size_t rows = 1 + random() % 12;
        // The stride exceeds the width by 0 to 2 pixels. At 0 the rows touch; otherwise the extra
        // pixels hold colours too, and counting them by mistake would change the palette.
        const std::size_t stride = width + random() % 3;
        // 0x81 keeps only the highest and lowest bit of each channel, so colours part at the root
        // or at level 7. 0xFF lets them part anywhere.
        const int mask = run % 2 == 0 ? 0x81 : 0xFF;
        std::vector<Rgb> image(stride * rows);
        for (std::size_t i = 0; i < image.size(); ++i) {
            // About a third of the pixels repeat the one before, also across the end of a row,
            // which gives the block insert runs to join.
            image[i] = i > 0 && random() % 3 == 0 ? image[i - 1]
                                                  : Rgb{static_cast<std::uint8_t>(random() & mask),
                                                        static_cast<std::uint8_t>(random() & mask),
                                                        static_cast<std::uint8_t>(random() & mask)};
        }
        Octree single;
        for (std::size_t y = 0; y < rows; ++y)
            for (std::size_t x = 0; x < width; ++x) single.insert(image[y * stride + x]);
        Octree block;
        block.insert(image.data(), width, rows, stride);
        EXPECT_EQ(paletteOf(block), paletteOf(single)) << "run " << run;
        EXPECT_EQ(block.leafCount(), single.leafCount()) << "run " << run;
    }
}

// ---- Areas on a grid ----------------------------------------------------------------

PixelGrid filledGrid(int w, int h, Rgb color) {
    PixelGrid grid;
    grid.resize(w, h);
    std::fill(grid.pixels.begin(), grid.pixels.end(), color);
    return grid;
}

// In the cases here the horizontal push is (area centre - image centre) / image centre x width /
// 4. For columns 130 to 170 that is 50 / 100 x 40 / 4 = 5, giving 155.
TEST(FocusPoint, IsPushedAwayFromTheImageCentre) {
    // Centred on the image centre: stays.
    FocusPoint f = focusPoint({80, 40, 120, 60}, 100, 50);
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.y, 50);
    // Centre column at 1.5 x centreX: a quarter of half the width to the right.
    f = focusPoint({130, 40, 170, 60}, 100, 50);
    EXPECT_EQ(f.x, 150 + 40 / 8);
    EXPECT_EQ(f.y, 50);
    // Left edge: pushed left.
    f = focusPoint({0, 40, 40, 60}, 100, 50);
    EXPECT_EQ(f.x, 20 - 8);  // (20 - 100) / 100 x 40 / 4
    // A grid one pixel wide or high has centre 0: nothing is pushed (no division by zero).
    f = focusPoint({0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
}

TEST(ComputeAreaColor, TheHighlightIsTheVividPixelNearTheFocus) {
    PixelGrid grid = filledGrid(20, 20, {60, 60, 60});
    grid.at(10, 10) = {0, 200, 0};  // inside the focus box of the area below
    grid.at(1, 1) = {255, 0, 0};    // vivid, but outside it
    AreaColorSelector selector;
    // The area is centred on the given centre, so the focus is (10, 10) and the box runs from 6 to
    // 14 with both ends excluded. The green pixel is inside, the red one at (1, 1) is not.
    selector.computeAreaColor(grid, {0, 0, 20, 20}, 10, 10);
    EXPECT_EQ(selector.highlight().color, (Rgb{0, 200, 0}));
    // The largest distance between two colours, the square root of 3 x 255 x 255, is 441.67, cut
    // to a whole number.
    EXPECT_EQ(selector.highlight().maxDistance, 441);
}

struct AreaCase {
    const char* name;
    CaptureArea area;
    Rgb expected;
    Rgb highlight;
};

class AreaOnGrid : public testing::TestWithParam<AreaCase> {};

TEST_P(AreaOnGrid, GivesItsColourAndHighlight) {
    // Left half red, right half blue, on a 20 x 10 grid.
    PixelGrid grid = filledGrid(20, 10, kRed);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) grid.at(x, y) = kBlue;
    AreaColorSelector selector;
    const AreaCase& c = GetParam();
    // The order matters: highlight() reports what the last computeAreaColor call found.
    EXPECT_EQ(selector.computeAreaColor(grid, c.area, 10, 5), c.expected);
    EXPECT_EQ(selector.highlight().color, c.highlight);
}

// In the narrow case the area is 4 wide, so the box reaches 0.8 to each side. Around focus column
// 12 the bounds are cut to 11 and 12, no column lies strictly between them, and the highlight
// stays white.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaOnGrid,
    testing::Values(AreaCase{"OnePixel", {3, 3, 4, 4}, kRed, kWhite},
                    AreaCase{"OnePixelOfTheOtherHalf", {19, 9, 20, 10}, kBlue, kWhite},
                    // Narrower than five pixels: the focus box holds no pixel.
                    AreaCase{"NarrowAreaKeepsTheWhiteHighlight", {10, 0, 14, 10}, kBlue, kWhite},
                    AreaCase{"WideArea", {0, 0, 10, 10}, kRed, kRed},
                    AreaCase{"EmptyAreaIsBlack", {5, 5, 5, 9}, kBlack, kWhite}),
    [](const testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

// ---- The whole selection against a plain one ----------------------------------------

// The pick as plainly described: every palette entry scored in palette order.
Rgb plainPick(const std::vector<PaletteEntry>& palette, Rgb h) {
    // The sum can exceed the number of pixels, because a folded node and the leaves under it are
    // all entries. Six pixels with counts 1, 1, 1, 1, 1 and 3 give a total of 8, so the folded
    // node's share is 3/8.
    std::uint64_t total = 0;
    for (const PaletteEntry& e : palette) total += e.count;
    float best = 0.0f;
    Rgb result = kBlack;
    for (const PaletteEntry& e : palette) {
        const int high = std::max({e.r, e.g, e.b});
        const int low = std::min({e.r, e.g, e.b});
        const float v = static_cast<float>(high) / 255.0f;
        const float s = high == 0 ? 0.0f : static_cast<float>(high - low) / static_cast<float>(high);
        const float share = static_cast<float>(e.count) / static_cast<float>(total);
        // The steps between double and float are part of what is compared: other rounding could
        // decide a near tie differently.
        const float shareTerm = static_cast<float>(std::pow(static_cast<double>(share), 0.6) * static_cast<double>(0.6f));
        float vivid = 0.0f;
        float closeness = 0.0f;
        // All three limits must be passed. A colour that is too dark, too grey or too rare keeps
        // only its share term, which is at most 0.6.
        if (v > 0.1f && s > 0.15f && share > 0.1f) {
            vivid = s + 1.3f * std::pow(v, 1.5f);
            const double dr = e.r - h.r;
            const double dg = e.g - h.g;
            const double db = e.b - h.b;
            // Cut to a whole number, the distance is at most 441, so the base of the power below
            // never goes negative.
            const double dist = std::trunc(std::sqrt(dr * dr + dg * dg + db * db));
            closeness = static_cast<float>(std::pow(1.0 - dist / 441.0, 0.5) * static_cast<double>(1.2f));
        }
        const float score = shareTerm + (vivid + closeness);
        // With >= the last of several equal scores wins. An empty palette never gets here and
        // gives black.
        if (score >= best) {
            best = score;
            result = Rgb{static_cast<std::uint8_t>(e.r), static_cast<std::uint8_t>(e.g), static_cast<std::uint8_t>(e.b)};
        }
    }
    return result;
}

struct PlainResult {
    Rgb color;
    Rgb highlight;
};

// One area as plainly described: every pixel walked in order, scored when strictly
// inside the focus box and inserted one by one into the plain quantiser.
PlainResult plainAreaColor(const PixelGrid& grid, const CaptureArea& a, int centreX, int centreY) {
    const int dw = a.x1 - a.x0;
    const int dh = a.y1 - a.y0;
    const FocusPoint f = focusPoint(a, centreX, centreY);
    const float fx = static_cast<float>(f.x);
    const float fy = static_cast<float>(f.y);
    // The casts cut the bounds to whole pixels. An area 20 wide with its focus at 10 gives 6 and
    // 14, and the strict test below then admits columns 7 to 13.
    const int xLow = static_cast<int>(fx - static_cast<float>(dw) / 5.0f);
    const int xHigh = static_cast<int>(fx + static_cast<float>(dw) / 5.0f);
    const int yLow = static_cast<int>(fy - static_cast<float>(dh) / 5.0f);
    const int yHigh = static_cast<int>(fy + static_cast<float>(dh) / 5.0f);
    // The distance from the focus to the box corner scales the nearness term. It is 0 only when no
    // pixel lies strictly inside the box, so the division in the score is never reached with 0.
    const float radius = static_cast<float>(
        std::sqrt(static_cast<double>(f.x - xHigh) * (f.x - xHigh) + static_cast<double>(f.y - yHigh) * (f.y - yHigh)));
    float best = 0.0f;
    Rgb highlight = kWhite;
    PlainOctree tree;
    for (int y = a.y0; y < a.y1; ++y) {
        for (int x = a.x0; x < a.x1; ++x) {
            const Rgb p = grid.at(x, y);
            // Every pixel of the area counts for the palette; the focus box limits only the search
            // for the highlight.
            tree.insert(p);
            if (!(xLow < x && x < xHigh && yLow < y && y < yHigh)) continue;
            const int high = std::max({p.r, p.g, p.b});
            const int low = std::min({p.r, p.g, p.b});
            const float v = static_cast<float>(high) / 255.0f;
            const float s = high == 0 ? 0.0f : static_cast<float>(high - low) / static_cast<float>(high);
            const double dx = f.x - x;
            const double dy = f.y - y;
            const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
            // The parts can add at most 2.2, 1.5 and 0.2, so nearness decides only between pixels
            // of much the same brightness and saturation.
            const float score = v * 2.2f + s * 1.5f + (1.0f - d / radius) * 0.2f;
            // The strict comparison keeps the first of equal pixels in row order, the opposite of
            // plainPick, where the last one wins.
            if (score > best) {
                best = score;
                highlight = p;
            }
        }
    }
    // The highlight must be final before the pick, since the closeness term is measured against
    // it.
    return {plainPick(tree.palette(), highlight), highlight};
}

// Screens the selection meets: smooth gradients (nearly every pixel differs), a
// handful of colours in blocks (long runs, few leaves), noise in a narrow range (deep
// folds) and noise over the whole cube.
PixelGrid testScreen(int kind, int w, int h, std::mt19937& random) {
    PixelGrid grid;
    grid.resize(w, h);
    const Rgb palette[] = {{30, 58, 95}, {240, 240, 240}, {32, 32, 32}, {255, 0, 0}, {0, 180, 20}};
    // The low four bits are left free for the noise of kind 2: a base of 0x70 gives channels from
    // 0x70 to 0x7F.
    const int base = static_cast<int>(random() % 256) & 0xF0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb& p = grid.at(x, y);
            switch (kind) {
            case 0:
                p = Rgb{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 30),
                        static_cast<std::uint8_t>((x + y) * 20)};
                break;
            // Blocks 7 pixels wide and 5 high. At (8, 6) the index is 1 + 3 = 4, the last colour.
            case 1: p = palette[(x / 7 + y / 5 * 3) % 5]; break;
            case 2:
                p = Rgb{static_cast<std::uint8_t>(base | (random() & 0x0F)), static_cast<std::uint8_t>(base | (random() & 0x0F)),
                        static_cast<std::uint8_t>(base | (random() & 0x0F))};
                break;
            default:
                p = Rgb{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                        static_cast<std::uint8_t>(random())};
            }
        }
    return grid;
}

TEST(ComputeAreaColor, GivesTheColoursAndHighlightsOfThePlainSelection) {
    std::mt19937 random(11);
    for (int kind = 0; kind < 4; ++kind) {
        for (auto [w, h] : {std::pair{192, 108}, std::pair{37, 23}}) {
            const PixelGrid grid = testScreen(kind, w, h, random);
            // Areas of every size and place, some over the edges (clipped as a colour
            // call clips them), and one selector for all of them as in a colour call.
            std::vector<CaptureArea> areas;
            for (int i = 0; i < 60; ++i) {
                // The start lies between -2 and w + 1, so some areas begin outside the grid on
                // either side, and clipping leaves some of them empty.
                const int x0 = static_cast<int>(random() % static_cast<unsigned>(w + 4)) - 2;
                const int y0 = static_cast<int>(random() % static_cast<unsigned>(h + 4)) - 2;
                // Takes turns between areas up to 6, 30 and 120 pixels a side. The smallest ones
                // often have a focus box without any pixel.
                const int size = i % 3 == 0 ? 6 : i % 3 == 1 ? 30 : 120;
                areas.push_back(clipToGrid({x0, y0, x0 + 1 + static_cast<int>(random() % static_cast<unsigned>(size)),
                                            y0 + 1 + static_cast<int>(random() % static_cast<unsigned>(size))},
                                           w, h));
            }
            areas.push_back({0, 0, w, h});
            if (w == 192) {
                // The areas the screen worker asks for on a 1920 x 1080 screen.
                const std::vector<std::int32_t> worker = test::workerAreas(1920, 1080, 0.1);
                for (const CaptureArea& a : readCaptureAreas(worker.data(), static_cast<std::int32_t>(worker.size())))
                    areas.push_back(clipToGrid(a, w, h));
            }
            AreaColorSelector selector;
            for (const CaptureArea& a : areas) {
                const PlainResult want = plainAreaColor(grid, a, w / 2, h / 2);
                EXPECT_EQ(selector.computeAreaColor(grid, a, w / 2, h / 2), want.color)
                    << "kind " << kind << " area " << a.x0 << "," << a.y0 << "," << a.x1 << "," << a.y1;
                EXPECT_EQ(selector.highlight().color, want.highlight)
                    << "kind " << kind << " area " << a.x0 << "," << a.y0 << "," << a.x1 << "," << a.y1;
            }
        }
    }
}

TEST(ComputeAreaColor, NoStatePassesFromOneAreaToTheNext) {
    PixelGrid grid = filledGrid(10, 10, kRed);
    AreaColorSelector selector;
    EXPECT_EQ(selector.computeAreaColor(grid, {0, 0, 10, 10}, 5, 5), kRed);
    PixelGrid grey = filledGrid(10, 10, {80, 80, 80});
    // If the 100 red pixels were still in the tree, red would hold half the count and win by its
    // vividness over the grey.
    EXPECT_EQ(selector.computeAreaColor(grey, {0, 0, 10, 10}, 5, 5), (Rgb{80, 80, 80}));
}

// ---- The area list --------------------------------------------------------------------

TEST(ReadCaptureAreas, ReadsWholeGroupsOfFourOnly) {
    // Nine values make two whole areas, and the ninth is left out. Counts below four, negative
    // counts and a null pointer must all give an empty list.
    const std::int32_t values[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<CaptureArea> areas = readCaptureAreas(values, 9);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(std::tie(areas[1].x0, areas[1].y0, areas[1].x1, areas[1].y1), std::make_tuple(4, 5, 6, 7));
    EXPECT_TRUE(readCaptureAreas(values, 3).empty());
    EXPECT_TRUE(readCaptureAreas(values, 0).empty());
    EXPECT_TRUE(readCaptureAreas(values, -8).empty());
    EXPECT_TRUE(readCaptureAreas(nullptr, 8).empty());
}

TEST(ClipToGrid, KeepsEveryAreaOnTheGrid) {
    struct Case {
        CaptureArea in;
        CaptureArea out;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    // In each result the corners are in order and within 0 to 192 and 0 to 108, so loops over the
    // area need no further bounds checks. With swapped corners, x1 is raised from 5 to x0 = 10,
    // which makes the area empty instead of negative in width.
    const Case cases[] = {
        {{2, 3, 10, 8}, {2, 3, 10, 8}},                // inside: unchanged
        {{0, 0, 192, 108}, {0, 0, 192, 108}},          // the whole grid
        {{180, 100, 230, 140}, {180, 100, 192, 108}},  // over the right and bottom edge
        {{-20, -5, 10, 4}, {0, 0, 10, 4}},             // over the left and top edge
        {{300, 10, 400, 20}, {192, 10, 192, 20}},      // right of the grid: empty
        {{10, 20, 5, 30}, {10, 20, 10, 30}},           // corners swapped: empty
        {{small, small, big, big}, {0, 0, 192, 108}},  // extreme values
    };
    for (const Case& c : cases) {
        const CaptureArea got = clipToGrid(c.in, 192, 108);
        EXPECT_EQ(std::tie(got.x0, got.y0, got.x1, got.y1), std::tie(c.out.x0, c.out.y0, c.out.x1, c.out.y1))
            << c.in.x0 << "," << c.in.y0 << "," << c.in.x1 << "," << c.in.y1;
    }
}

}  // namespace
}  // namespace pixgrab
