/*
 * Shows item views in a scroll area, each wrapped in a slot that can shift and fade it without
 * disturbing the layout. rebuild makes fresh slots from the items and lays them out; one shared
 * animation feeds applyEntrance, which places every slot from a progress of 0 to 1. Removal fades
 * a single slot and then rebuilds. Slots and items share their order, so rebuild must follow each
 * change of the items.
 */
#include "shell/controls/AnimatedItemList.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "shell/controls/GridViews.h"
#include "shell/ui/ThemeStyles.h"

namespace luxa::shell {

namespace {

// Holds one item and moves it sideways during the entrance.
class ItemSlot final : public QWidget {
public:
    // The slot becomes the item's parent, which takes the item out of any earlier slot. The effect
    // sits on the slot and so fades the item with it; the slot owns the effect.
    explicit ItemSlot(QWidget* item) : item_(item) {
        item_->setParent(this);
        setMinimumSize(item_->sizeHint());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        opacity_ = new QGraphicsOpacityEffect(this);
        opacity_->setOpacity(1.0);
        setGraphicsEffect(opacity_);
    }
    QSize sizeHint() const override { return item_->sizeHint(); }
    // Only the item moves; the slot stays where the layout put it. The part of the item beyond the
    // slot's edge is clipped.
    void setOffset(double dx) { item_->move(static_cast<int>(std::lround(dx)), 0); }
    void setOpacity(double o) { opacity_->setOpacity(o); }

protected:
    // Resizing leaves the position alone, so a slide in progress keeps its offset.
    void resizeEvent(QResizeEvent*) override { item_->resize(size()); }

private:
    QWidget* item_;
    QGraphicsOpacityEffect* opacity_;
};

}  // namespace

AnimatedItemList::AnimatedItemList(std::vector<ListItem> items, AnimatedItemListOptions options, QWidget* parent)
    : QScrollArea(parent), options_(options), items_(std::move(items)), entrance_(new QVariantAnimation(this)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setStyleSheet(theme::transparentScrollStyle());
    entrance_->setDuration(kEntranceMs);
    entrance_->setStartValue(0.0);
    entrance_->setEndValue(1.0);
    connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyEntrance(v.toDouble()); });
    rebuild();
}

std::vector<std::string> AnimatedItemList::itemIds() const {
    std::vector<std::string> ids;
    for (const auto& item : items_) ids.push_back(item.id);
    return ids;
}

// The new slots adopt the views first. The old content then holds none of the views still listed,
// and deleting it does not take them along.
void AnimatedItemList::rebuild() {
    slots_.clear();
    std::vector<QWidget*> wrapped;
    for (auto& item : items_) {
        auto* slot = new ItemSlot(item.view);
        slots_.push_back(slot);
        wrapped.push_back(slot);
    }
    QWidget* content = nullptr;
    if (options_.grid) {
        content = new RowGrid(wrapped, options_.crossCount, options_.gridItemGap, options_.gridRowGap);
    } else {
        content = new QWidget;
        auto* box = new QBoxLayout(options_.direction == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                   content);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(static_cast<int>(std::lround(options_.spacing)));
        for (QWidget* w : wrapped) box->addWidget(w, 0, Qt::AlignCenter);
        // The stretch takes up the spare room, so the items stay packed at the start instead of
        // spreading out.
        box->addStretch(1);
    }
    content->setAttribute(Qt::WA_TranslucentBackground);
    // The old content goes once the event that asked for this has finished: a tap
    // on one of its items may be what reloads the list.
    if (QWidget* old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    setWidget(content);
    // New slots start at rest. When a rebuild falls into a running entrance, they join it at its
    // current progress.
    applyEntrance(entrance_->state() == QAbstractAnimation::Running ? entrance_->currentValue().toDouble() : 1.0);
}

// Offsets are computed from the slot's width at each step, so a layout change during the slide is
// followed. Example for the second item (i = 1), 200 wide, with rightToCenter: it starts 0.8 * 200
// = 160 to the right; at progress 0.5 the curve gives 0.875, which leaves 20 pixels, with opacity
// 0.5.
void AnimatedItemList::applyEntrance(double progress) {
    if (options_.animation == ListViewAnimation::none) return;
    // rightToCenter: each item starts 0.5 + 0.3 i of its width to the right.
    const QEasingCurve curve = options_.animation == ListViewAnimation::rightToCenter
                                   ? QEasingCurve(QEasingCurve::OutCubic)
                                   : QEasingCurve(QEasingCurve::InCubic);
    const double eased = curve.valueForProgress(progress);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto* slot = static_cast<ItemSlot*>(slots_[i]);
        const double start = (0.5 + 0.3 * static_cast<double>(i)) * slot->width();
        slot->setOffset(start * (1.0 - eased));
        slot->setOpacity(progress);
    }
}

void AnimatedItemList::replayEntranceAnimation() {
    // Starting a running animation does nothing, so it is stopped first. The step to 0 hides the
    // items at once instead of at the first tick.
    entrance_->stop();
    applyEntrance(0.0);
    entrance_->start();
}

void AnimatedItemList::finishAnimations() {
    // Stopping freezes the items where they are; the step to 1 puts them in their final place.
    entrance_->stop();
    applyEntrance(1.0);
}

bool AnimatedItemList::entrancePlaying() const { return entrance_->state() == QAbstractAnimation::Running; }

void AnimatedItemList::reloadAllItems(std::vector<ListItem> items) {
    // The views are owned by the list and go with their items. Deletion is deferred because a tap
    // on one of them may have led here.
    for (auto& item : items_) {
        item.view->hide();
        item.view->deleteLater();
    }
    items_ = std::move(items);
    rebuild();
    replayEntranceAnimation();
}

void AnimatedItemList::animateRemoveItem(const std::string& id, std::function<void(const std::string&)> onRemoved) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const ListItem& item) { return item.id == id; });
    if (it == items_.end()) return;
    // The position is valid only at this moment; rebuild puts nothing but ItemSlots into the list,
    // which the cast relies on.
    auto* slot = static_cast<ItemSlot*>(slots_[static_cast<std::size_t>(it - items_.begin())]);
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(kRemoveMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // The slot is the connection's context: if a rebuild deletes it during the fade, the updates
    // end with it.
    connect(fade, &QVariantAnimation::valueChanged, slot, [slot](const QVariant& v) { slot->setOpacity(v.toDouble()); });
    // The id, not a position, travels to the end of the animation.
    connect(fade, &QVariantAnimation::finished, this, [this, id, onRemoved = std::move(onRemoved)] {
        const auto gone = std::find_if(items_.begin(), items_.end(), [&](const ListItem& item) { return item.id == id; });
        if (gone != items_.end()) {
            gone->view->deleteLater();
            items_.erase(gone);
            rebuild();
        }
        // The callback runs even when no item of that id is left, for example after a reload
        // during the 80 ms.
        if (onRemoved) onRemoved(id);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace luxa::shell
