#pragma once
// Zone counts as the timed effects see them.
//
// A product's five sides hold rightBottom, right, top, left and leftBottom zones,
// in this order in every flat colour list. Effect templates lay their colours out
// over at most 4 + 6 + 12 + 6 + 4 = 32 zones: the counts a product reports are
// capped per side before any template or effect frame uses them.

#include <memory>
#include <string>

namespace luxa::engine {

struct ZoneCounts {
    int rightBottom = 0;
    int right = 0;
    int top = 0;
    int left = 0;
    int leftBottom = 0;

    int total() const { return rightBottom + right + top + left + leftBottom; }
    // Where each side starts in the flat order.
    int rightStart() const { return rightBottom; }
    int topStart() const { return rightBottom + right; }
    int leftStart() const { return rightBottom + right + top; }
    int leftBottomStart() const { return rightBottom + right + top + left; }

    friend bool operator==(const ZoneCounts&, const ZoneCounts&) = default;
};

// Per-side caps of the effect zones.
inline constexpr ZoneCounts kEffectZoneCaps{4, 6, 12, 6, 4};

// The zone counts of an identity as stored (the linked group's constants while
// linked, all 0 for an identity that is not connected).
class ZoneCountSource {
public:
    virtual ~ZoneCountSource() = default;
    virtual ZoneCounts zoneCounts(const std::string& identity) const = 0;
};

// The capped counts every effect template and effect frame works with. Reads the
// source on every call, so a device change shows up at the next step. A count
// below 0 reads as 0; without a source every count is 0.
class ZoneCountReader {
public:
    ZoneCountReader() = default;
    explicit ZoneCountReader(std::shared_ptr<const ZoneCountSource> source) : source_(std::move(source)) {}

    ZoneCounts counts(const std::string& identity) const;

private:
    std::shared_ptr<const ZoneCountSource> source_;
};

}  // namespace luxa::engine
