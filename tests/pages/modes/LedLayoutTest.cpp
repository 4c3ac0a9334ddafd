// The LED outline's index ranges and sizes.

#include <gtest/gtest.h>

#include "pages/modes/LedLayout.h"

namespace luxa::pages {
namespace {

// Each strip's flat indexes begin where the previous strip's end: 0, 2, 5, 11 and 14 for these
// counts. The right and top strips run backwards, so position 0 of the right one shows 2 + 3 - 1 =
// 4.
TEST(LedLayoutTest, IndexRangesRunAroundTheScreen) {
    // rightBottom 2, right 3, top 6, left 3, leftBottom 2
    const LedOutline o = ledOutline({6, 2, 2, 3, 3}, false);
    struct Row {
        const LedStripLayout& strip;
        std::vector<int> positions;  // flat index shown at each position
    };
    for (const Row& row : {Row{o.rightBottom, {0, 1}}, Row{o.right, {4, 3, 2}}, Row{o.top, {10, 9, 8, 7, 6, 5}},
                           Row{o.left, {11, 12, 13}}, Row{o.leftBottom, {14, 15}}}) {
        std::vector<int> shown;
        for (int i = 0; i < row.strip.count; ++i) shown.push_back(row.strip.indexAt(i));
        EXPECT_EQ(shown, row.positions);
    }
}

TEST(LedLayoutTest, DefaultsPastTheEndOfTheLists) {
    EXPECT_EQ(ledColorAt({}, 3), model::defaultBlue());
    EXPECT_EQ(ledColorAt({model::RgbColor{1, 2, 3}}, 0), (model::RgbColor{1, 2, 3}));
    EXPECT_FALSE(ledSelectedAt({true}, 1));
    EXPECT_TRUE(ledSelectedAt({true}, 0));
}

TEST(LedLayoutTest, OutlineSizes) {
    // Six top LEDs have five gaps between them: 64 + 492 + 75 = 631. Without top LEDs the middle
    // takes a fixed 190: 64 + 70 + 190 = 324.
    EXPECT_EQ(outlineWidth({6, 2, 2, 3, 3}), 2 * 32 + 6 * 82 + 5 * 15);
    EXPECT_EQ(outlineWidth({0, 0, 0, 3, 3}), 2 * 32 + 2 * 35 + 190);
    EXPECT_EQ(outlineHeight({0, 0, 0, 3, 3}, true), 2 * (32 + 35) + 3 * (15 + 100) + 15);
}

}  // namespace
}  // namespace luxa::pages
