#include "pages/effects/EffectListPageState.h"

#include "shell/controls/AnimatedItemList.h"

namespace luxa::pages {

namespace {
constexpr Millis kInitDelay{5};
constexpr Millis kReapplyDelay{100};
// The delete finishes on the page's clock as the card's remove animation
// ends: the list also reloads when no card played it.
constexpr Millis kRemoveAnimation{shell::AnimatedItemList::kRemoveMs};
}  // namespace

EffectListPageState::EffectListPageState(const EffectTwin& twin, shell::LanguageState& language,
                                         Scheduler& scheduler, EffectModeOps* ops)
    : BasePageState(twin.listStateName, language, scheduler),
      twin_(twin),
      ops_(ops),
      reapplyPending_(twin.reapplyOnEveryShow) {}

int EffectListPageState::builtInCount() const {
    return ops_ != nullptr && ops_->hasModeController() ? ops_->builtInCount() : 0;
}

bool EffectListPageState::isUserEntry(int index) const {
    return index >= 0 && index >= builtInCount() && index < static_cast<int>(entries_.size());
}

bool EffectListPageState::showsAddCard() const {
    const bool controller = ops_ != nullptr && ops_->hasModeController();
    if (!controller && !twin_.addCardWithoutController) return false;
    return static_cast<int>(entries_.size()) < twin_.limit;
}

bool EffectListPageState::showsEditAndDelete() const { return isUserEntry(selected_); }

int EffectListPageState::cardCount() const { return static_cast<int>(entries_.size()) + (showsAddCard() ? 1 : 0); }

void EffectListPageState::rebuildModeCards() {
    // While a delete animates, the cards and the selection keep the positions of
    // the list as it was at the tap; the delete's last step reloads it.
    if (deleting_) return;
    entries_.clear();
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    ops_->loadEntries();
    entries_ = ops_->entries();
}

void EffectListPageState::initStep() {
    rebuildModeCards();
    selected_ = ops_ != nullptr ? ops_->savedIndex() : 0;
    if (!twin_.reapplyOnEveryShow) reapplyPending_ = true;
    timers().afterReplacing("init", kInitDelay, [this] {
        if (hooks_.replayListAnimation) hooks_.replayListAnimation();
        initialising_ = false;
    });
    refreshIfMounted();
}

void EffectListPageState::onShowPage() {
    // A delete whose last step was cut off by a close ends now.
    if (deleting_) finishDelete();
    if (!initialising_ && hooks_.replayListAnimation) hooks_.replayListAnimation();
    if (twin_.reapplyOnEveryShow) {
        reapplyPending_ = true;
        if (ops_ != nullptr && ops_->hasModeController()) ops_->enterMode();
        timers().afterReplacing("reapply", kReapplyDelay, [this] {
            if (!reapplyPending_) return;
            applyIndex(selected_);
            reapplyPending_ = false;
        });
        return;
    }
    timers().afterReplacing("reapply", kReapplyDelay, [this] {
        if (!reapplyPending_) return;
        select(selected_, true);
        if (ops_ != nullptr && ops_->hasModeController()) ops_->enterMode();
        reapplyPending_ = false;
    });
}

void EffectListPageState::onClosePage() {
    if (!twin_.reapplyOnEveryShow) reapplyPending_ = true;
}

void EffectListPageState::select(int index, bool forced) {
    if (twin_.kind == EffectKind::music) {
        if (index < 0 || (index == selected_ && !forced)) return;
        if (ops_ != nullptr && ops_->hasModeController()) ops_->setModeKey();
        selected_ = index;
        if (ops_ != nullptr) ops_->saveIndex(index);
        applyIndex(index);
        return;
    }
    if (index != selected_) {
        if (ops_ != nullptr) ops_->saveIndex(index);
        applyIndex(index);
    }
    selected_ = index;
}

void EffectListPageState::applyIndex(int index) {
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    ops_->applyEntry(entries_[static_cast<std::size_t>(index)]);
}

void EffectListPageState::reapplySelection() {
    if (twin_.kind == EffectKind::music) {
        select(selected_, true);
    } else {
        applyIndex(selected_);
    }
}

void EffectListPageState::tapCard(int index) {
    select(index, false);
    refreshIfMounted();
}

// The card under the pointer repaints itself: a page rebuild here would put a
// new card under the pointer, whose enter event would rebuild again.
void EffectListPageState::hoverCard(int index, bool entered) {
    if (entered) {
        hovered_ = index;
    } else if (hovered_ == index) {
        hovered_ = -1;
    }
}

void EffectListPageState::addEntry() {
    if (!showsAddCard() || ops_ == nullptr) return;
    model::ModeEntry entry = ops_->newEntry();
    entry.name = language().translate(twin_.newEntryNameKey);
    if (hooks_.openEditor) hooks_.openEditor(entry, false, static_cast<int>(entries_.size()));
}

void EffectListPageState::editSelected() {
    if (!showsEditAndDelete()) return;
    if (hooks_.openEditor) hooks_.openEditor(entries_[static_cast<std::size_t>(selected_)], true, selected_);
}

void EffectListPageState::deleteSelected() {
    // One delete at a time, of the entry selected at the tap: the id is taken
    // now, so a tap on another card during the animation cannot change it.
    if (deleting_ || !showsEditAndDelete() || ops_ == nullptr) return;
    deleting_ = true;
    deletedIndex_ = selected_;
    // The store changes now, so a page left during the animation still loses it.
    ops_->deleteEntry(entries_[static_cast<std::size_t>(deletedIndex_)].id);
    if (hooks_.playRemoveAnimation) hooks_.playRemoveAnimation(deletedIndex_);
    timers().afterReplacing("delete", kRemoveAnimation, [this] { finishDelete(); });
}

void EffectListPageState::finishDelete() {
    deleting_ = false;
    const int removed = deletedIndex_;
    deletedIndex_ = -1;
    rebuildModeCards();
    // The entry before the deleted one runs; a selection past the deleted entry
    // moves down with its entry.
    const int next = selected_ >= removed ? selected_ - 1 : selected_;
    if (twin_.kind == EffectKind::music) {
        selected_ = next;
        select(next, true);
    } else {
        selected_ = next;
        if (next >= 0) {
            if (ops_ != nullptr) ops_->saveIndex(next);
            applyIndex(next);
        }
    }
    if (hooks_.reloadAllItems) hooks_.reloadAllItems();
    refreshIfMounted();
}

void EffectListPageState::onEditorClosed(bool saved, bool isEdit, int index) {
    if (!saved && !isEdit) {
        // The list is as it was, but the lights show the abandoned entry's
        // preview: the selection takes them back.
        reapplySelection();
        refreshIfMounted();
        return;
    }
    const int before = cardCount();
    rebuildModeCards();
    const int after = cardCount();
    int next = index;
    if (!isEdit) next = (after != before || after < twin_.limit) ? after - 2 : after - 1;
    if (hooks_.reloadAllItems) hooks_.reloadAllItems();
    if (twin_.savesIndexAfterEditor) {
        select(next, true);
    } else {
        selected_ = next;
        applyIndex(next);
    }
    refreshIfMounted();
}

}  // namespace luxa::pages
