#pragma once
// A list (or grid) of item views that fade and slide in when shown, and whose
// items leave with a short shrink-and-fade. Items are named by the id of the
// record they show, so a removal always takes the record it was asked for, even
// when the list changed during the animation.

#include <QScrollArea>

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QVariantAnimation;

namespace luxa::shell {

enum class ListViewAnimation { none, rightToCenter };

struct ListItem {
    std::string id;  // the record's id
    QWidget* view = nullptr;
};

struct AnimatedItemListOptions {
    double spacing = 0;
    ListViewAnimation animation = ListViewAnimation::none;
    bool grid = false;
    int crossCount = 3;
    double gridItemGap = 0;
    double gridRowGap = 0;
    Qt::Orientation direction = Qt::Vertical;
};

class AnimatedItemList : public QScrollArea {
public:
    static constexpr int kEntranceMs = 350;
    static constexpr int kRemoveMs = 80;

    AnimatedItemList(std::vector<ListItem> items, AnimatedItemListOptions options, QWidget* parent = nullptr);

    // Plays the entrance animation from its start (pages call it when shown).
    void replayEntranceAnimation();
    // Replaces every item with `items`.
    void reloadAllItems(std::vector<ListItem> items);
    // Animates the item of `id` out; once gone, `onRemoved` gets the id so the
    // caller deletes that record. An unknown id does nothing.
    void animateRemoveItem(const std::string& id, std::function<void(const std::string&)> onRemoved);

    std::size_t itemCount() const { return items_.size(); }
    std::vector<std::string> itemIds() const;
    // Finishes every running animation at once (screenshots).
    void finishAnimations();
    bool entrancePlaying() const;

private:
    void rebuild();
    void applyEntrance(double progress);

    AnimatedItemListOptions options_;
    std::vector<ListItem> items_;
    std::vector<QWidget*> slots_;  // one wrapper per item, same order
    QVariantAnimation* entrance_;
};

// Replays the entrance animation of a page's list (each time the page shows).
inline void restartListAnimation(AnimatedItemList& list) { list.replayEntranceAnimation(); }

}  // namespace luxa::shell
