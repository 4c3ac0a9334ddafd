/*
 * Draws the game page and its key editor in several states over a small set of made-up games. A
 * single GamePage builder is registered, and each screen leaves an adjustment in a slot that the
 * builder applies to new FixtureGameOps before the page is made. Inside the frame the game tab is
 * opened, `act` drives the page, events run for 300 ms, and an optional `settle` finishes what is
 * still moving. The slot must be filled before frameScreen is called and is emptied after it.
 */
#include "GameScreens.h"

#include <QAbstractButton>

#include <memory>

#include "FrameScreen.h"
#include "ScreenKit.h"
#include "shell/frame/PageFactory.h"
#include "pages/games/GameKeyDiyPage.h"
#include "pages/games/GameModeOps.h"
#include "pages/games/GamePage.h"
#include "pages/games/KeyMouseCodeOutputMap.h"
#include "shell/dialogs/Toast.h"
#include "shell/frame/ShellFrame.h"
#include "shell/titlebar/TitleBar.h"

namespace luxa::screens {

using namespace luxa::shell;
using namespace luxa::pages;

namespace {

// The stored index of the game mode tab.
constexpr int kGameTab = 2;

// Makes one binding for each key set, numbering the results upwards from the game's id: game 100
// with three sets gets 101, 102 and 103. The bindings all share the same colours and speed.
model::GameModel game(int id, const char* name, std::vector<std::vector<int>> keySets) {
    model::GameModel g;
    g.id = id;
    g.name = name;
    int result = id;
    for (auto& keys : keySets) {
        model::GameKeyModel b;
        // `keySets` is this function's own copy, so its key lists can be moved out.
        b.keys = std::move(keys);
        b.result = ++result;
        b.effect.colorRgbs = {{230, 40, 60}, {40, 120, 255}, {250, 200, 40}};
        b.effect.speed = 60;
        g.gameKeyModelList.push_back(b);
    }
    return g;
}

// Two built-in games and two of the user's; the Normal speed; no rights.
class FixtureGameOps final : public GameModeOps {
public:
    FixtureGameOps() {
        builtIn_ = {game(1, "Shooter", {{87}, {-10}}), game(2, "Racing", {{38}})};
        user_ = {game(100, "Arena", {{17, 65}, {81}, {-11}}), game(101, "Raid", {{32}})};
    }
    bool hasModeController() const override { return true; }
    void enterGameMode() override {}
    void setMusicSync(bool) override {}
    void loadGameList() override {
        // Starts over from both groups, so loading twice does not double the list. The built-in
        // games take positions 0 and 1, and the user's begin at 2.
        list_ = builtIn_;
        list_.insert(list_.end(), user_.begin(), user_.end());
    }
    const std::vector<model::GameModel>& gameList() const override { return list_; }
    int builtInGameCount() const override { return static_cast<int>(builtIn_.size()); }
    // Only checks the index against the list as last loaded and changes nothing. Before the first
    // loadGameList the list is empty and every index is refused.
    bool activateGame(int index) override { return index >= 0 && index < static_cast<int>(list_.size()); }
    int gameIndexOfId(int id) override {
        // Loading first lets the lookup work before the list was ever asked for, and lets it find
        // games an adjustment added. Id 100 gives 2, behind the two built-in games.
        loadGameList();
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (list_[i].id == id) return static_cast<int>(i);
        }
        // An unknown id falls back to the first position, so a result of 0 does not prove a match.
        return 0;
    }
    void registerGameKeys(const model::GameModel&) override {}
    void deleteUserGame(int) override {}
    bool saveUserGame(const model::GameModel&) override { return true; }
    // Hands out the member itself, so the pointer is valid only as long as these ops live.
    model::GameModeSettings* gameSettings() override { return &settings_; }
    IllustrationChoice illustration() override { return illustrationChoice; }
    double gameSyncSpeed() const override { return 0.65; }
    bool isGameSyncMusic() const override { return true; }
    int gameId() const override { return gameId_; }
    bool isGameInitTip() const override { return initTip_; }
    void saveGameSyncSpeed(double) override {}
    // Echoes the requested state without keeping it; isGameSyncMusic goes on returning true.
    bool saveIsGameSyncMusic(bool on) override { return on; }
    void saveGameId(int id) override { gameId_ = id; }
    void clearGameInitTip() override { initTip_ = false; }
    bool isElevated() override { return false; }
    bool restartElevated() override { return false; }

    // Id 100 is "Arena", so a screen that adjusts nothing starts on a user game. The members here
    // are public so that adjustments can set them before the page takes the ops.
    int gameId_ = 100;
    IllustrationChoice illustrationChoice;
    bool initTip_ = false;
    std::vector<model::GameModel> user_;

private:
    std::vector<model::GameModel> builtIn_;
    std::vector<model::GameModel> list_;
    model::GameModeSettings settings_;
};

}  // namespace

void renderGameScreens(const FrameScreen& frameScreen) {
    // The home page's game tab builds the fixture page, with the ops the next
    // screen asks for.
    OneLightBar device;
    auto adjustNext = std::make_shared<std::function<void(FixtureGameOps&)>>();
    PageFactory::forThisThread().add("GamePageNavigation", [adjustNext](PageContext& context, QWidget* parent) -> PageView* {
        auto ops = std::make_unique<FixtureGameOps>();
        // Runs before the ops are moved into the page, so the page never sees them unadjusted. The
        // slot is empty between screens and must be tested before the call.
        if (*adjustNext) (*adjustNext)(*ops);
        return new GamePage(context, std::move(ops), parent);
    });
    const auto gamePage = [&](const QString& name, std::function<void(FixtureGameOps&)> adjust,
                              std::function<void(GamePage&)> act, std::function<void(GamePage&)> settle = {}) {
        *adjustNext = std::move(adjust);
        frameScreen(
            name,
            [&](ShellFrame& frame) {
                auto* page = required(dynamic_cast<GamePage*>(showModeTab(frame, kGameTab)), "game page");
                if (page == nullptr) return;
                act(*page);
                runEvents(300);
                // Comes after the wait, so it works on what `act` has already set going.
                if (settle) settle(*page);
            },
            device.setup());
        *adjustNext = {};
    };

    gamePage("games-game-page-own-game", [](FixtureGameOps&) {}, [](GamePage&) {});
    // Id 1 is "Shooter", the first built-in game.
    gamePage("games-game-page-built-in", [](FixtureGameOps& ops) { ops.gameId_ = 1; }, [](GamePage&) {});
    gamePage("games-game-page-full", [](FixtureGameOps& ops) {
        // Adds ids 200 to 203 with key codes 49 to 52, which brings the list to 2 built-in and 6
        // user games.
        for (int i = 0; i < 4; ++i) ops.user_.push_back(game(200 + i, "Extra", {{49 + i}}));
    }, [](GamePage&) {});
    const auto withOverlay = [](IllustrationOverlay overlay) {
        // Copies `overlay` into the adjustment, which runs only after withOverlay has returned.
        return [overlay](FixtureGameOps& ops) { ops.illustrationChoice = {false, overlay}; };
    };
    gamePage("games-game-page-zavel", withOverlay(IllustrationOverlay::lightBar), [](GamePage&) {});
    gamePage("games-game-page-k5t", withOverlay(IllustrationOverlay::k5t), [](GamePage&) {});
    gamePage("games-game-page-k8r", withOverlay(IllustrationOverlay::k8r), [](GamePage&) {});
    // The first step of the music switch's blink: the dark drawings show through
    // the faded picture (the next step comes 500 ms after the switch).
    gamePage(
        "games-game-page-zavel-music-blink", withOverlay(IllustrationOverlay::lightBar),
        [](GamePage& page) { page.gameState().onGameMusicSwitch(true); },
        [](GamePage& page) {
            // By now 300 ms have passed since the switch, still short of the 500 ms at which the
            // next step comes.
            if (auto* picture = required(page.findChild<ModeIllustrationView*>("gameIllustration"), "game picture")) {
                picture->settle();
            }
        });
    gamePage("games-game-page-tip", [](FixtureGameOps& ops) { ops.initTip_ = true; }, [](GamePage&) {});
    gamePage("games-game-key-page-editor", [](FixtureGameOps&) {}, [](GamePage& page) {
        page.gameState().editSelectedGame();
        runEvents(100);
        // Binding 0 of "Arena", the default game, holds the two keys 17 and 65.
        if (auto* editor = required(page.openEditor(), "game key editor")) editor->diyState().setExpanded(0);
    });
    gamePage("games-pickers-full-toast", [](FixtureGameOps&) {}, [](GamePage& page) {
        page.gameState().editSelectedGame();
        runEvents(100);
        auto* editor = required(page.openEditor(), "game key editor");
        if (editor == nullptr) return;
        editor->diyState().setExpanded(0);
        runEvents(50);
        // Ctrl+A is full: a third key is refused with the toast.
        if (auto* key = required(editor->findChild<QAbstractButton*>("key66"), "key B")) key->click();
        // The search starts at the window because the toast need not sit under the editor. It
        // matches any widget of that name, and the cast then checks the type.
        if (auto* toast = required(dynamic_cast<Toast*>(editor->window()->findChild<QWidget*>("Toast")), "toast")) {
            toast->settle();
        }
    });
}

}  // namespace luxa::screens
