/*
 * Pairs each record id with a view and a list key of its own, and rebuilds, refreshes or slides
 * out those views through the AnimatedItemList. A caller tries updateInPlace first and reloads
 * when it returns false. A removal leaves its entry in items_ until the list calls back, with
 * leavingListId_ marking it meanwhile.
 */
#include "shell/controls/KeyedListItems.h"

#include <QWidget>

#include <algorithm>

#include "shell/controls/AnimatedItemList.h"

namespace luxa::shell {

void KeyedListViews::reload(const std::vector<Id>& ids, const std::function<QWidget*(std::size_t index)>& makeView) {
    std::vector<Item> made;
    std::vector<ListItem> listed;
    made.reserve(ids.size());
    listed.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QWidget* view = makeView(i);
        // The counter runs on across reloads, so a record shown again gets a new key and is not
        // mistaken for its earlier view.
        made.push_back({std::to_string(nextListId_++), ids[i], view});
        listed.push_back({made.back().listId, view});
    }
    items_ = std::move(made);
    // The mark and the generation change before the list is replaced, so a removal callback
    // arriving from then on is already out of date.
    leavingListId_.clear();
    ++generation_;
    list_.reloadAllItems(std::move(listed));
    if (onViewCount_) onViewCount_(items_.size());
}

bool KeyedListViews::updateInPlace(const std::vector<Id>& ids,
                                   const std::function<void(QWidget& view, std::size_t index)>& showRecord) {
    std::vector<const Item*> all;
    std::vector<const Item*> staying;
    for (const Item& item : items_) {
        all.push_back(&item);
        if (item.listId != leavingListId_) staying.push_back(&item);
    }
    const auto standsFor = [&ids](const std::vector<const Item*>& items) {
        return std::equal(items.begin(), items.end(), ids.begin(), ids.end(),
                          [](const Item* item, Id id) { return item->id == id; });
    };
    // With views 4, 7, 9 and 7 sliding out, ids 4, 7, 9 match all and 4, 9 match those staying; 9,
    // 4 matches neither. No views and no ids also count as a match.
    const std::vector<const Item*>* shown = standsFor(all) ? &all : standsFor(staying) ? &staying : nullptr;
    if (shown == nullptr) return false;
    // The views are taken first: a record shown may change the list under us.
    std::vector<QWidget*> views;
    for (const Item* item : *shown) views.push_back(item->view);
    for (std::size_t i = 0; i < views.size(); ++i) showRecord(*views[i], i);
    return true;
}

void KeyedListViews::playRemoval(int index, const std::vector<Id>& ids) {
    if (isRemoving() || index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    // The index counts in both lists, which may be out of step: with views 4, 7, 9 and ids 4, 9,
    // index 1 means different records and is ignored.
    if (at >= items_.size() || at >= ids.size() || items_[at].id != ids[at]) return;
    leavingListId_ = items_[at].listId;
    list_.animateRemoveItem(leavingListId_, [this, generation = generation_](const std::string& listId) {
        // A list made meanwhile no longer holds the view, and may have a
        // removal of its own under way.
        if (generation != generation_) return;
        std::erase_if(items_, [&listId](const Item& item) { return item.listId == listId; });
        leavingListId_.clear();
        if (onViewCount_) onViewCount_(items_.size());
    });
}

}  // namespace luxa::shell
