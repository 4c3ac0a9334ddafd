#include "pages/games/GamePageState.h"

#include "model/ModeEntry.h"
#include "shell/controls/AnimatedItemList.h"

namespace luxa::pages {

namespace {
constexpr Millis kEnterDelay{5};
constexpr Millis kInitDelay{5};
constexpr Millis kTipDelay{5};
// The delete finishes on the page's clock as the item's remove animation
// ends: the list also reloads when no item played it.
constexpr Millis kRemoveAnimation{shell::AnimatedItemList::kRemoveMs};
constexpr Millis kScrollDelay{10};

// The item under the pointer repaints itself: a page rebuild here would put a
// new item under the pointer, whose enter event would rebuild again.
void trackHover(int& hovered, int index, bool entered) {
    if (entered) {
        hovered = index;
    } else if (hovered == index) {
        hovered = -1;
    }
}
}  // namespace

GamePageState::GamePageState(shell::LanguageState& language, Scheduler& scheduler, GameModeOps* ops)
    : BasePageState("GamePageState", language, scheduler),
      ops_(ops),
      musicSync_(
          [this](bool on) { return ops_ != nullptr ? ops_->saveIsGameSyncMusic(on) : on; },
          [this](bool on) {
              if (ops_ != nullptr && ops_->hasModeController()) ops_->setMusicSync(on);
          }),
      blink_(timers(), [this] { refreshIfMounted(); }) {}

void GamePageState::initStep() {
    blink_.stop();
    if (ops_ != nullptr) {
        musicSync_.show(ops_->isGameSyncMusic());
        speed_ = ops_->gameSyncSpeed();
    }
    timers().afterReplacing("init", kInitDelay, [this] {
        if (hooks_.replayListAnimation) hooks_.replayListAnimation();
        initialising_ = false;
    });
}

// Tied to the page: closing the page cancels a pending entry, so a game tab that
// was left never switches the devices back to game mode.
void GamePageState::onShowPage() {
    deleting_ = false;
    // The first visit's list animation is the init step's.
    replayOnEntry_ = !initialising_;
    timers().afterReplacing("enter", kEnterDelay, [this] { enterGameMode(); });
}

int GamePageState::builtInGameCount() const { return ops_ != nullptr ? ops_->builtInGameCount() : 0; }

bool GamePageState::isUserGame(int index) const {
    return index >= builtInGameCount() && index >= 0 && index < static_cast<int>(games_.size());
}

void GamePageState::rebuildRequest(const std::function<void()>& change) {
    change();
    refreshIfMounted();
}

void GamePageState::enterGameMode() {
    if (replayOnEntry_ && hooks_.replayListAnimation) hooks_.replayListAnimation();
    if (ops_ == nullptr) return;
    if (ops_->hasModeController()) ops_->enterGameMode();
    musicSync_.show(ops_->isGameSyncMusic());
    // Asked once per visit: the answer cannot change while the program runs.
    if (ops_->hasModeController()) {
        elevated_ = ops_->isElevated();
        elevationKnown_ = true;
    }
    loadGameParams();
    illustration_ = ops_->illustration();
    refreshIfMounted();
}

void GamePageState::loadGameParams() {
    if (ops_ == nullptr) return;
    rebuildRequest([this] {
        model::GameModeSettings* settings = ops_->gameSettings();
        int gameId = 0;
        if (settings != nullptr && !settings->reloadFromConfig) {
            speed_ = settings->smoothing;
            musicSync_.show(settings->musicSync);
            gameId = settings->gameModel ? settings->gameModel->id : ops_->gameId();
        } else {
            speed_ = ops_->gameSyncSpeed();
            musicSync_.show(ops_->isGameSyncMusic());
            gameId = ops_->gameId();
            // The device takes the values it shows, so the engine runs at the
            // rate and with the music sync the page displays.
            if (settings != nullptr && ops_->hasModeController()) {
                settings->reloadFromConfig = false;
                settings->smoothing = speed_;
                settings->musicSync = musicSync_.on();
                ops_->setMusicSync(musicSync_.on());
            }
        }
        selectedGame_ = ops_->hasModeController() ? ops_->gameIndexOfId(gameId) : 0;
        rebuildGameItems();
        selectGame(selectedGame_, true);
    });
}

void GamePageState::selectGame(int index, bool forced) {
    if (index == selectedGame_ && !forced) return;
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    if (!ops_->activateGame(index)) return;
    selectedGame_ = index;
    if (index >= 0 && index < static_cast<int>(ops_->gameList().size())) {
        ops_->saveGameId(ops_->gameList()[static_cast<std::size_t>(index)].id);
    }
}

void GamePageState::tapGame(int index) {
    rebuildRequest([&] {
        selectGame(index, false);
        selectedGame_ = index;
    });
}

void GamePageState::hoverGame(int index, bool entered) { trackHover(hoveredGame_, index, entered); }

void GamePageState::hoverSpeed(int index, bool entered) { trackHover(hoveredSpeed_, index, entered); }

void GamePageState::rebuildGameItems() {
    games_.clear();
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    ops_->loadGameList();
    games_ = ops_->gameList();
}

void GamePageState::addCustomGame() {
    if (!showsAddCard()) return;
    model::GameModel game = model::newGameModel(games_);
    game.name = language().translate("gameMode");
    if (hooks_.openGameKeyEditor) hooks_.openGameKeyEditor(game, false, static_cast<int>(games_.size()));
}

void GamePageState::editSelectedGame() {
    if (!showsEditAndDelete()) return;
    if (hooks_.openGameKeyEditor) {
        hooks_.openGameKeyEditor(games_[static_cast<std::size_t>(selectedGame_)], true, selectedGame_);
    }
}

void GamePageState::deleteSelectedGame() {
    // One deletion at a time, of the game that was selected at the tap.
    if (deleting_ || !showsEditAndDelete()) return;
    const int index = selectedGame_;
    const int id = games_[static_cast<std::size_t>(index)].id;
    deleting_ = true;
    // The store and the key hook change now, so a page left during the animation
    // still loses the game and its keys stop firing.
    if (ops_ != nullptr && ops_->hasModeController()) ops_->deleteUserGame(id);
    if (hooks_.playRemoveAnimation) hooks_.playRemoveAnimation(index);
    timers().afterReplacing("delete", kRemoveAnimation, [this, index] {
        deleting_ = false;
        rebuildRequest([&] {
            rebuildGameItems();
            selectedGame_ = index - 1;
            selectGame(selectedGame_, true);
        });
    });
}

void GamePageState::onGameEditorClosed(bool saved, bool isEdit, int index) {
    rebuildRequest([&] {
        rebuildGameItems();
        if (hooks_.reloadAllItems) hooks_.reloadAllItems();
        if (!saved) {
            // The custom page's live trial registered edits that were not kept:
            // the stored game takes its keys back.
            selectGame(selectedGame_, true);
            if (!isEdit) return;
        }
        const int target = isEdit ? index : static_cast<int>(games_.size()) - 1;
        selectedGame_ = target;
        selectGame(target, true);
        timers().afterReplacing("scroll", kScrollDelay, [this] {
            if (hooks_.scrollToSelectedGame) hooks_.scrollToSelectedGame();
        });
    });
}

void GamePageState::onGameSpeedSelected(double rate) {
    rebuildRequest([&] {
        if (ops_ != nullptr) {
            auto* settings = ops_->hasModeController() ? ops_->gameSettings() : nullptr;
            if (settings != nullptr) settings->smoothing = rate;
            ops_->saveGameSyncSpeed(rate);
        }
        speed_ = rate;
    });
}

void GamePageState::onGameMusicSwitch(bool on) {
    musicSync_.toggle(on);
    // The still picture is at full opacity: the blink comes back to it.
    blink_.start(1.0);
    refreshIfMounted();
}

void GamePageState::tapRootTipRestart() {
    if (ops_ == nullptr || !ops_->hasModeController()) return;
    if (!ops_->restartElevated() && hooks_.showMessage) hooks_.showMessage("elevatedRestartUnavailable");
}

void GamePageState::scheduleFirstGameTip() {
    timers().afterReplacing("tip", kTipDelay, [this] {
        if (ops_ == nullptr || !ops_->hasModeController()) return;
        if (!elevationKnown_ || elevated_ || !ops_->isGameInitTip()) return;
        if (hooks_.openRootTip) hooks_.openRootTip();
        ops_->clearGameInitTip();
    });
}

}  // namespace luxa::pages
