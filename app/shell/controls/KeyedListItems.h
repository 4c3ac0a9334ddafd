#pragma once
// The views a page shows in its AnimatedItemList, one for each record of the
// page's state (a colour preset, a game), kept by the record's id.
//
// The records and the list do not change in step, and this is the one place
// that knows how they line up. A deleted record's view slides out for
// AnimatedItemList::kRemoveMs while the state drops the record on its own
// clock, before or after the slide ends: meanwhile the views stand for the
// records with or without that one, and either way they update in place. A
// list made anew during the slide has deleted the view the slide began on, so
// a removal remembers which list it began in and, ending late, leaves the new
// one alone. While the same records stand in the same order the views update
// in place, which keeps a person's place (the item under the pointer, the
// scroll, no slide-in of the whole list); any other change makes the list anew.
//
// The page keeps only what is its own: how a view is made for a record and how
// it shows one.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace luxa::shell {

class AnimatedItemList;

// The bookkeeping on plain widgets and record ids; KeyedListItems gives it the
// page's own types.
class KeyedListViews {
public:
    using Id = int;  // the record's id

    explicit KeyedListViews(AnimatedItemList& list) : list_(list) {}

    // Told the number of views whenever it changes (a list made anew, a view
    // gone after its slide): a list sized by its items resizes there.
    void setOnViewCount(std::function<void(std::size_t count)> onViewCount) { onViewCount_ = std::move(onViewCount); }

    // Makes the list anew: one view from `makeView(index)` for each id.
    void reload(const std::vector<Id>& ids, const std::function<QWidget*(std::size_t index)>& makeView);
    // When the views stand for `ids` (the one sliding out counted or not),
    // gives each of those views to `showRecord` with its index in `ids` and
    // returns true. Else touches nothing and returns false: the caller reloads.
    bool updateInPlace(const std::vector<Id>& ids,
                       const std::function<void(QWidget& view, std::size_t index)>& showRecord);
    // Slides out the view at `index` when it stands for ids[index] and no other
    // view is sliding out; else does nothing.
    void playRemoval(int index, const std::vector<Id>& ids);

    std::size_t viewCount() const { return items_.size(); }  // the one sliding out included
    bool isRemoving() const { return !leavingListId_.empty(); }

private:
    struct Item {
        std::string listId;  // its name in the AnimatedItemList
        Id id = 0;
        QWidget* view = nullptr;
    };

    AnimatedItemList& list_;
    std::vector<Item> items_;      // in list order, the one sliding out until it has gone
    std::string leavingListId_;    // empty while none slides out
    int generation_ = 0;           // counts the lists made, so a late removal finds its own
    int nextListId_ = 0;
    std::function<void(std::size_t count)> onViewCount_;
};

// KeyedListViews for views of type `View` that each show a `Record` (any type
// with an int `id` that names it).
template <typename View, typename Record>
class KeyedListItems {
public:
    using MakeView = std::function<View*(int index, const Record& record)>;
    using ShowRecord = std::function<void(View& view, int index, const Record& record)>;

    explicit KeyedListItems(AnimatedItemList& list) : views_(list) {}

    void setOnViewCount(std::function<void(std::size_t count)> onViewCount) {
        views_.setOnViewCount(std::move(onViewCount));
    }

    void reload(const std::vector<Record>& records, const MakeView& makeView) {
        views_.reload(idsOf(records),
                      [&](std::size_t i) -> QWidget* { return makeView(static_cast<int>(i), records[i]); });
    }
    bool updateInPlace(const std::vector<Record>& records, const ShowRecord& showRecord) {
        return views_.updateInPlace(idsOf(records), [&](QWidget& view, std::size_t i) {
            // Every view came from reload's makeView, so each is a View.
            showRecord(static_cast<View&>(view), static_cast<int>(i), records[i]);
        });
    }
    void playRemoval(int index, const std::vector<Record>& records) { views_.playRemoval(index, idsOf(records)); }

    std::size_t viewCount() const { return views_.viewCount(); }
    bool isRemoving() const { return views_.isRemoving(); }

private:
    static std::vector<KeyedListViews::Id> idsOf(const std::vector<Record>& records) {
        std::vector<KeyedListViews::Id> ids;
        ids.reserve(records.size());
        for (const Record& record : records) ids.push_back(record.id);
        return ids;
    }

    KeyedListViews views_;
};

}  // namespace luxa::shell
