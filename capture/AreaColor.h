#pragma once
// Area colour selection: one representative colour per capture area.
//
// It does not average. For each area it first finds a *highlight*, the most vivid
// and bright pixel near a focus point that is pushed from the area's centre away
// from the image centre (so edge areas look towards the edge), then reduces the
// area's colours with an octree quantiser to at most four live palette colours, and
// finally picks the palette colour that best combines frequency, saturation,
// brightness and closeness to the highlight. A dark or grey area thus yields its
// most frequent colour, a colourful area a strong colour resembling its brightest
// vivid spot.
//
// Everything here is pure: all state lives in an `AreaColorSelector` that one colour
// call owns, and nothing passes from one area to the next.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixgrab {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The shrunk screen: width x height pixels, row after row, top row first.
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    }
    const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    Rgb& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// One capture area in grid pixels: x0 <= x < x1, y0 <= y < y1.
struct CaptureArea {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    friend bool operator==(const CaptureArea&, const CaptureArea&) = default;
};

// One area per whole group of four values (x0, y0, x1, y1); a remainder of one to
// three values is not read. `values` may be null only when n <= 0.
std::vector<CaptureArea> readCaptureAreas(const std::int32_t* values, std::int32_t n);

// The part of `area` that lies on a grid of width x height. An area that does not
// touch the grid, or whose corners are swapped, becomes empty (x1 == x0 or y1 == y0).
CaptureArea clipToGrid(const CaptureArea& area, int width, int height);

// The largest RGB distance, sqrt(3 * 255^2) = 441.67, truncated: the normaliser of
// colour distances.
inline constexpr std::int32_t kMaxColorDistance = 441;

struct HighlightReference {
    Rgb color{255, 255, 255};
    std::int32_t maxDistance = kMaxColorDistance;
};

struct PaletteEntry {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::uint32_t count = 0;
};

// Octree colour quantiser that keeps at most four live leaves.
//
// Each pixel walks from the root down by the bits of its channels (most significant
// first) to a level-8 leaf. A fifth live leaf folds the tree once: among the deepest
// nodes that still branch (reducible, two or more children) the one with the fewest
// children becomes a leaf, so its colours merge. Folded subtrees stay in memory and
// keep their leaves (they still count in the palette with what they had); pixels
// that reach a folded node stop there.
//
// Nodes come from one pool that `reset` empties without giving memory back, and the
// branching nodes are kept in a short list (never more than the live leaves), so a
// fold does not rescan the tree. A pixel is only counted at the leaf where its walk
// stops (walks stop at leaves only, which they know from the parent's leaf mask);
// what passed through a node is the sum over its subtree, added up once when the
// palette is taken (a parent is always created before its children), in place: the
// per-node counts turn into subtree totals and back, so no copy of the tree is made
// per area. The leaves are listed as they come, so the palette is taken without
// scanning the pool.
class Octree {
public:
    static constexpr std::uint32_t kMaxLeaves = 4;

    Octree();
    void insert(Rgb color);
    // The same as `times` insertions of `color` in a row.
    void insert(Rgb color, std::uint32_t times);
    // The same as inserting `rows` rows of `width` pixels one by one, in order; the
    // rows start `stride` pixels apart from `first` on.
    void insert(const Rgb* first, std::size_t width, std::size_t rows, std::size_t stride);
    // Back to a lone root; the pool keeps its memory for the next area.
    void reset();
    std::uint32_t leafCount() const { return leafCount_; }
    std::size_t nodeCount() const { return size_; }
    // One entry per leaf (leaves under folded nodes included), with the channel
    // averages rounded down, sorted by count, smallest first; equal counts keep the
    // order in which their nodes were created.
    void buildPalette(std::vector<PaletteEntry>& palette);
    // What `pickPaletteColor` picks from `buildPalette`, without building and sorting
    // the whole palette (see there).
    Rgb pickColor(const HighlightReference& highlight);

private:
    // What the walk reads.
    //
    // A node is reducible as long as no fold has reached it (and it is not a level-8
    // leaf). Only reducible nodes are ever walked through, so only they gain children,
    // and the list of branching nodes holds exactly the reducible nodes with two or
    // more: no flag is needed.
    struct Node {
        std::int32_t child[8] = {};
        std::int32_t parent = -1;
        std::uint8_t slot = 0;       // child index in the parent
        std::uint8_t level = 0;
        std::uint8_t childCount = 0;
        std::uint8_t childMask = 0;  // bit i: child[i] exists
        std::uint8_t leafMask = 0;   // bit i: child[i] is a leaf
        bool isLeaf = false;
    };
    // What passed through a node.
    struct Totals {
        std::uint64_t count = 0;
        std::uint64_t sumR = 0;
        std::uint64_t sumG = 0;
        std::uint64_t sumB = 0;
    };

    // `times` insertions of `color` in a row.
    void addRun(Rgb color, std::uint64_t times);
    static void addPixels(Totals& totals, Rgb color, std::uint64_t times);
    // One insertion: counts `color` at the leaf where its walk stops, creating nodes
    // and folding on the way, and returns that leaf.
    std::int32_t insertOne(Rgb color);
    // Creates the missing chain below `index` (at `level`) for the rest of `path`,
    // whose top three bits are the first child index, down to a new leaf that holds
    // `color`; returns it.
    std::int32_t grow(std::int32_t index, int level, std::uint32_t path, Rgb color);
    void makeLeaf(std::int32_t index);
    // Turns `own_` into what passed through each node (what stopped in its subtree),
    // and back before the tree grows again.
    void sumSubtrees();
    void unsumSubtrees();
    void addToRoot(const Rgb* pixels, std::size_t count);
    static PaletteEntry entryOf(const Totals& totals);
    void fold();

    // The pool: the first `size_` nodes are the tree, in creation order; the rest is
    // room kept from earlier areas.
    std::vector<Node> nodes_;
    // Per node, the pixels whose walk stopped there (walks stop at leaves only); while
    // `summed_`, what passed through the node instead.
    std::vector<Totals> own_;
    bool summed_ = false;
    std::size_t size_ = 0;
    // Folds so far, so that a run can tell whether its first pixel folded the tree.
    std::uint64_t folds_ = 0;
    // Reducible nodes with at least two children, in creation order.
    std::vector<std::int32_t> branching_;
    // All leaves, folded nodes included, in creation order.
    std::vector<std::int32_t> leaves_;
    std::uint32_t leafCount_ = 0;
};

// The palette entry with the best score of share, vividness and closeness to the
// highlight; among equal best scores the last one. An empty palette gives black.
Rgb pickPaletteColor(const std::vector<PaletteEntry>& palette, const HighlightReference& highlight);
// The same with the palette total (the pixels of the whole palette) given.
Rgb pickPaletteColor(const std::vector<PaletteEntry>& palette, const HighlightReference& highlight,
                     std::uint64_t total);

struct FocusPoint {
    int x = 0;
    int y = 0;
};

// The area's centre pushed away from the image centre by a quarter of the area's
// size times its relative distance from that centre. A zero centre (a grid one
// pixel wide or high) pushes nothing.
FocusPoint focusPoint(const CaptureArea& area, int centreX, int centreY);

// The working state of one colour call: the octree pool, the palette and the
// highlight of the area being processed.
class AreaColorSelector {
public:
    // The colour of one area of `grid`. The area must lie on the grid (see
    // `clipToGrid`); an empty area gives black. (centreX, centreY) is the grid's
    // centre, (width / 2, height / 2).
    Rgb computeAreaColor(const PixelGrid& grid, const CaptureArea& area, int centreX, int centreY);
    // The colour of a list of pixels given the highlight of their area.
    Rgb dominantAreaColor(const std::vector<Rgb>& pixels, Rgb highlight);
    // The highlight of the last area.
    const HighlightReference& highlight() const { return highlight_; }

private:
    Rgb pickAndReset();

    Octree octree_;
    HighlightReference highlight_;
};

}  // namespace pixgrab
