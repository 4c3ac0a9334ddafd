#pragma once
// The game page's rules: entering game mode, the game list with its add card and
// the edit and delete of the user's games, the speed options, the music switch
// with its illustration blink, and the administrator tip.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/games/GameModeOps.h"
#include "pages/modes/MusicSyncSwitchState.h"
#include "pages/modes/ScreenModePieces.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr int kGameLimit = 8;

class GamePageState final : public shell::BasePageState {
public:
    // What the page shows outside its own drawing: the remove animation of a
    // game item, the custom page for a game, the tip dialog, a message toast and
    // the list's slide-in, reload and scroll.
    struct ViewHooks {
        std::function<void(int index)> playRemoveAnimation;
        std::function<void(const model::GameModel& game, bool isEdit, int index)> openGameKeyEditor;
        std::function<void()> openRootTip;
        std::function<void(const std::string& textKey)> showMessage;
        std::function<void()> replayListAnimation;
        std::function<void()> reloadAllItems;
        // Brings the selected game into the list's view (a new game is the last).
        std::function<void()> scrollToSelectedGame;
    };

    GamePageState(shell::LanguageState& language, Scheduler& scheduler, GameModeOps* ops);

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }

    // --- what the view reads ---
    const std::vector<model::GameModel>& games() const { return games_; }
    int builtInGameCount() const;
    int selectedGame() const { return selectedGame_; }
    int hoveredGame() const { return hoveredGame_; }
    bool isUserGame(int index) const;
    bool showsEditAndDelete() const { return isUserGame(selectedGame_); }
    bool showsAddCard() const { return static_cast<int>(games_.size()) < kGameLimit; }
    double speed() const { return speed_; }
    // The speed option (speedOptions()) of the speed, none for another rate.
    std::optional<int> selectedSpeedIndex() const { return speedOptionIndexOf(speed_); }
    int hoveredSpeed() const { return hoveredSpeed_; }
    bool musicSync() const { return musicSync_.on(); }
    bool elevated() const { return elevated_; }
    bool linkIllustration() const { return illustration_.linkPicture; }
    const IllustrationChoice& illustration() const { return illustration_; }
    // The picture stack as it stands now (dark pictures while it blinks).
    std::vector<IllustrationLayer> pictureLayers() const {
        return illustrationLayers(IllustrationSet::game, illustration_, blink_.blinking());
    }
    bool blinking() const { return blink_.blinking(); }
    double opacity() const { return blink_.opacity(); }
    int fadeTimeMs() const { return blink_.fadeMs(); }
    bool initialising() const { return initialising_; }

    // --- steps ---
    void enterGameMode();
    void loadGameParams();
    void selectGame(int index, bool forced);
    void tapGame(int index);
    void hoverGame(int index, bool entered);
    void hoverSpeed(int index, bool entered);
    void rebuildGameItems();
    void addCustomGame();
    void editSelectedGame();
    void deleteSelectedGame();
    // The custom page was popped; `saved` when it handed back true.
    void onGameEditorClosed(bool saved, bool isEdit, int index);
    void onGameSpeedSelected(double rate);
    void onGameMusicSwitch(bool on);
    void tapRootTipRestart();
    // After every draw of the page: the tip on a first visit.
    void scheduleFirstGameTip();

protected:
    void initStep() override;
    void onShowPage() override;

private:
    void rebuildRequest(const std::function<void()>& change);

    GameModeOps* ops_;
    ViewHooks hooks_;
    std::vector<model::GameModel> games_;
    MusicSyncSwitchState musicSync_;
    IllustrationBlink blink_;
    bool initialising_ = true;
    bool replayOnEntry_ = false;
    double speed_ = 0.65;
    int hoveredSpeed_ = -1;
    int selectedGame_ = 0;
    int hoveredGame_ = -1;
    bool elevated_ = false;
    bool elevationKnown_ = false;
    IllustrationChoice illustration_;
    bool deleting_ = false;
};

}  // namespace luxa::pages
