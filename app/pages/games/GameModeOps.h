#pragma once
// What the game pages ask of the program: the game mode of the sync/movie/game
// controller, the merged game list and the key hook, the user's game store, the
// current device's game settings, the game preferences and the elevation query.
// Every call is on the main thread. The program's adapter sits over the engine
// and the stores; tests give a recording fake.

#include <vector>

#include "model/ModeAttribute.h"
#include "model/ModeEntry.h"
#include "pages/modes/ScreenModePieces.h"

namespace luxa::pages {

class GameModeOps {
public:
    virtual ~GameModeOps() = default;

    // False without the sync/movie/game controller: the page then only draws and
    // keeps its preferences.
    virtual bool hasModeController() const = 0;
    // Mode key "GAME", the game's capture layout, the sources restarted.
    virtual void enterGameMode() = 0;
    virtual void setMusicSync(bool on) = 0;

    // Reloads built-in then user games from both stores.
    virtual void loadGameList() = 0;
    virtual const std::vector<model::GameModel>& gameList() const = 0;
    virtual int builtInGameCount() const = 0;
    // Registers the key sets of the game at `index` and keeps it for the current
    // device; false (nothing registered) when no game is there.
    virtual bool activateGame(int index) = 0;
    // Reloads the list; the index of the first game with `id`, 0 when none.
    virtual int gameIndexOfId(int id) = 0;
    // Registers the key sets of `game` and keeps it for the current device.
    virtual void registerGameKeys(const model::GameModel& game) = 0;
    // Removes the user game with `id` from the store; when it is the game kept
    // for a device, the hook forgets its keys and the device keeps no game.
    virtual void deleteUserGame(int id) = 0;
    // Puts the game into the user store; false when it could not be written.
    virtual bool saveUserGame(const model::GameModel& game) = 0;

    // The game settings of the current device (the linked group's while linked);
    // null without one.
    virtual model::GameModeSettings* gameSettings() = 0;
    // The sync page's rule for the computer picture and its product overlay.
    virtual IllustrationChoice illustration() = 0;

    virtual double gameSyncSpeed() const = 0;  // 0.65 when none is stored
    virtual bool isGameSyncMusic() const = 0;
    virtual int gameId() const = 0;
    virtual bool isGameInitTip() const = 0;
    virtual void saveGameSyncSpeed(double rate) = 0;
    // Returns what is stored afterwards: the old value when the save failed.
    virtual bool saveIsGameSyncMusic(bool on) = 0;
    virtual void saveGameId(int id) = 0;
    virtual void clearGameInitTip() = 0;

    virtual bool isElevated() = 0;
    // Asks for a restart with administrator rights; false when none was started
    // (on Linux it never is).
    virtual bool restartElevated() = 0;
};

}  // namespace luxa::pages
