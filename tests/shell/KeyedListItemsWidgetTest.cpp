// The views a page keeps in its animated list, one per record: they update in
// place only while they stand for the same records in the same order, a removal
// slides out only the view that shows the record at its index, and a removal
// that ends after the list was made anew leaves the new list alone.

#include <gtest/gtest.h>

#include <QLabel>
#include <QVariantAnimation>

#include <chrono>
#include <string>
#include <vector>

#include "OffscreenApp.h"
#include "WaitForEvents.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/KeyedListItems.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;

struct Record {
    int id = 0;
    std::string name;
};
using Records = std::vector<Record>;

class KeyedListItemsTest : public ::testing::Test {
protected:
    KeyedListItemsTest() { list.show(); }

    // Makes the list anew for `records`; the views made, in order.
    std::vector<QLabel*> reload(const Records& records) {
        std::vector<QLabel*> made;
        items.reload(records, [&made](int, const Record& record) {
            made.push_back(new QLabel(QString::fromStdString(record.name)));
            return made.back();
        });
        return made;
    }
    // Updates in place when it can; the views given each record, in order.
    bool updateInPlace(const Records& records, std::vector<QLabel*>* shown = nullptr) {
        return items.updateInPlace(records, [shown](QLabel& view, int index, const Record& record) {
            view.setText(QString::fromStdString(record.name));
            if (shown != nullptr) {
                EXPECT_EQ(index, static_cast<int>(shown->size()));
                shown->push_back(&view);
            }
        });
    }
    // The removal animations under way, oldest first.
    std::vector<QVariantAnimation*> runningRemovals() {
        std::vector<QVariantAnimation*> running;
        for (auto* animation : list.findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly)) {
            if (animation->duration() == AnimatedItemList::kRemoveMs &&
                animation->state() == QAbstractAnimation::Running) {
                running.push_back(animation);
            }
        }
        return running;
    }

    QApplication& app = luxa::test::offscreenApp();  // before any widget
    AnimatedItemList list{{}, AnimatedItemListOptions{}};
    KeyedListItems<QLabel, Record> items{list};
};

const Records kThree{{1, "one"}, {2, "two"}, {3, "three"}};

// Anything but the same records in the same order makes the list anew, since a
// view would otherwise show a record it was not made for; the same records
// keep their views (hover and scroll stay) and show the new names.
TEST_F(KeyedListItemsTest, UpdatesInPlaceOnlyWhileTheSameRecordsStandInTheSameOrder) {
    struct Case {
        const char* what;
        Records records;
        bool inPlace;
    };
    const std::vector<Case> cases{
        {"the same records renamed", {{1, "uno"}, {2, "dos"}, {3, "tres"}}, true},
        {"two swapped", {{1, "one"}, {3, "three"}, {2, "two"}}, false},
        {"one added", {{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}}, false},
        {"one gone with no removal under way", {{1, "one"}, {3, "three"}}, false},
        {"another record in one place", {{1, "one"}, {9, "two"}, {3, "three"}}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QLabel*> made = reload(kThree);
        const auto listIds = list.itemIds();
        std::vector<QLabel*> shown;
        EXPECT_EQ(updateInPlace(c.records, &shown), c.inPlace);
        EXPECT_EQ(list.itemIds(), listIds) << "the list itself is never touched here";
        if (c.inPlace) {
            EXPECT_EQ(shown, made);
            EXPECT_EQ(made[1]->text(), "dos");
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(made[1]->text(), "two");
        }
    }
}

// The state asks by position; a position whose view shows another record (the
// records changed, the list not yet), or any second removal while one slides
// out, takes nothing away.
TEST_F(KeyedListItemsTest, ARemovalTakesOnlyTheViewThatShowsTheRecordAtItsIndex) {
    struct Case {
        const char* what;
        int index;
        Records records;
    };
    const std::vector<Case> cases{
        {"before the first", -1, kThree},
        {"past the last view", 3, {{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}}},
        {"past the last record", 2, {{1, "one"}, {2, "two"}}},
        {"a view that shows another record", 1, {{1, "one"}, {3, "three"}, {2, "two"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reload(kThree);
        items.playRemoval(c.index, c.records);
        EXPECT_FALSE(items.isRemoving());
        EXPECT_TRUE(runningRemovals().empty());
    }

    reload(kThree);
    const auto listIds = list.itemIds();
    items.playRemoval(1, kThree);
    ASSERT_TRUE(items.isRemoving());
    items.playRemoval(0, kThree);
    EXPECT_EQ(runningRemovals().size(), 1u) << "one removal at a time";
    ASSERT_TRUE(luxa::test::waitFor([&] { return !items.isRemoving(); }, 5s));
    EXPECT_EQ(list.itemIds(), (std::vector<std::string>{listIds[0], listIds[2]}));
    EXPECT_EQ(items.viewCount(), 2u);
}

// While a view slides out, the state may still hold its record or have dropped
// it already: both are the list as shown, and neither slides the list in anew.
TEST_F(KeyedListItemsTest, WhileAViewSlidesOutTheRecordsWithOrWithoutItUpdateInPlace) {
    const Records withoutTwo{{1, "one"}, {3, "three"}};
    std::vector<std::size_t> counts;  // what a list sized by its views is told
    items.setOnViewCount([&counts](std::size_t count) { counts.push_back(count); });
    const std::vector<QLabel*> made = reload(kThree);
    items.playRemoval(1, kThree);
    ASSERT_TRUE(items.isRemoving());

    std::vector<QLabel*> shown;
    EXPECT_TRUE(updateInPlace(kThree, &shown));
    EXPECT_EQ(shown, made);
    shown.clear();
    EXPECT_TRUE(updateInPlace(withoutTwo, &shown));
    EXPECT_EQ(shown, (std::vector<QLabel*>{made[0], made[2]})) << "each record keeps its own view";
    EXPECT_FALSE(updateInPlace({{1, "one"}}));

    ASSERT_TRUE(luxa::test::waitFor([&] { return !items.isRemoving(); }, 5s));
    EXPECT_EQ(counts, (std::vector<std::size_t>{3, 2})) << "the list hears of the view gone, not only of reloads";
    EXPECT_TRUE(updateInPlace(withoutTwo));
    EXPECT_FALSE(updateInPlace(kThree)) << "once gone, its record back needs a view made for it";
}

// A list made anew while a view slides out may start a removal of its own; the
// old removal ending late must not end the new one early (that would let a
// second removal start and lose track of the view still sliding out).
TEST_F(KeyedListItemsTest, ARemovalEndingAfterTheListWasMadeAnewLeavesTheNewListAlone) {
    reload(kThree);
    items.playRemoval(0, kThree);
    const Records fresh{{4, "four"}, {5, "five"}, {6, "six"}};
    const std::vector<QLabel*> made = reload(fresh);
    EXPECT_FALSE(items.isRemoving()) << "the new list has nothing sliding out yet";
    items.playRemoval(1, fresh);
    ASSERT_TRUE(items.isRemoving());
    const auto removals = runningRemovals();
    ASSERT_EQ(removals.size(), 2u);

    removals[0]->setCurrentTime(removals[0]->duration());  // the old removal ends first
    EXPECT_TRUE(items.isRemoving());
    EXPECT_EQ(items.viewCount(), 3u);
    std::vector<QLabel*> shown;
    EXPECT_TRUE(updateInPlace({{4, "four"}, {6, "six"}}, &shown));
    EXPECT_EQ(shown, (std::vector<QLabel*>{made[0], made[2]}));
    items.playRemoval(0, fresh);
    EXPECT_EQ(runningRemovals().size(), 1u) << "still one removal at a time";

    ASSERT_TRUE(luxa::test::waitFor([&] { return !items.isRemoving(); }, 5s));
    EXPECT_EQ(items.viewCount(), 2u);
    EXPECT_EQ(list.itemCount(), 2u);
}

}  // namespace
}  // namespace luxa::shell
