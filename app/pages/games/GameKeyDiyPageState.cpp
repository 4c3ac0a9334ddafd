/*
 * Holds the edited copy of a game, tries its keys live while it changes, and stores it only when
 * save passes the checks. Bindings and row keys are parallel vectors changed together, so position
 * i in one belongs to position i in the other. Added and changed bindings go through
 * registerEditedGameKeys, which paces registerNow; leaving by save or back cancels the waiting
 * timers.
 */
#include "pages/games/GameKeyDiyPageState.h"

#include <algorithm>

#include "pages/games/GameKeyValidation.h"

namespace luxa::pages {

namespace {
constexpr Millis kFirstTrialDelay{50};
}

GameKeyDiyPageState::GameKeyDiyPageState(shell::LanguageState& language, Scheduler& scheduler, GameModeOps* ops,
                                         model::GameModel game, bool isEdit, int coverIndex)
    : BasePageState("GameKeyDiyPageState", language, scheduler),
      ops_(ops),
      game_(std::move(game)),
      isEdit_(isEdit),
      coverIndex_(coverIndex) {
    // Keys come from a counter that only grows, so a removed key is not reused: three bindings get
    // 0, 1 and 2, and the next gets 3 even after a removal.
    for (std::size_t i = 0; i < game_.gameKeyModelList.size(); ++i) rowKeys_.push_back(nextRowKey_++);
}

void GameKeyDiyPageState::initStep() {
    enableBackButton();
    timers().afterReplacing("firstTrial", kFirstTrialDelay, [this] { registerEditedGameKeys(); });
}

void GameKeyDiyPageState::setName(const std::string& name) {
    game_.name = name;
    refreshIfMounted();
}

void GameKeyDiyPageState::setExpanded(int index) {
    expanded_ = index;
    refreshIfMounted();
}

void GameKeyDiyPageState::addBinding() {
    game_.gameKeyModelList.push_back(model::newGameKeyItem(game_.gameKeyModelList));
    rowKeys_.push_back(nextRowKey_++);
    expanded_ = static_cast<int>(game_.gameKeyModelList.size()) - 1;
    registerEditedGameKeys();
    refreshIfMounted();
}

// A key that is no longer present is ignored. The index is worked out before the erase, which
// invalidates the iterator.
void GameKeyDiyPageState::removeBinding(int rowKey) {
    const auto it = std::find(rowKeys_.begin(), rowKeys_.end(), rowKey);
    if (it == rowKeys_.end()) return;
    const auto index = it - rowKeys_.begin();
    rowKeys_.erase(it);
    game_.gameKeyModelList.erase(game_.gameKeyModelList.begin() + index);
    refreshIfMounted();
}

void GameKeyDiyPageState::registerEditedGameKeys() {
    const MonotonicTime now = timers().scheduler().now();
    if (trialPending_) return;  // the pending trial registers the latest game
    if (!lastRegistration_ || now - *lastRegistration_ >= kLiveTrialInterval) {
        registerNow();
        return;
    }
    trialPending_ = true;
    // A change 30 ms after the last registration waits the remaining 70 ms. Later changes return
    // above meanwhile, and the timer sends the game as it is by then.
    const auto wait = std::chrono::duration_cast<Millis>(kLiveTrialInterval - (now - *lastRegistration_));
    timers().afterReplacing("trial", wait, [this] {
        trialPending_ = false;
        registerNow();
    });
}

void GameKeyDiyPageState::registerNow() {
    // The time is noted even without a mode controller, while registrations_ counts only games
    // that were sent.
    lastRegistration_ = timers().scheduler().now();
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    ops_->registerGameKeys(game_);
    ++registrations_;
}

bool GameKeyDiyPageState::save() {
    // Both failure paths return before the timers are cancelled, so the live trial goes on while
    // the page stays.
    if (const auto fault = validateGameModeEntry(game_)) {
        if (hooks_.showError) hooks_.showError(*fault);
        return false;
    }
    if (ops_ != nullptr && !ops_->saveUserGame(game_)) {
        if (hooks_.showError) hooks_.showError("game_model_error_save");
        return false;
    }
    // The timers go first, so no waiting trial registers the game after the page is left.
    timers().cancelAll();
    setPopWithResult(true);
    refreshIfMounted();
    if (hooks_.pop) hooks_.pop(true);
    return true;
}

void GameKeyDiyPageState::back() {
    timers().cancelAll();
    if (hooks_.pop) hooks_.pop(false);
}

}  // namespace luxa::pages
