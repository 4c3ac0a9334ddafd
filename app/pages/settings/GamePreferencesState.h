#pragma once
// The game executables of gamePreferencesConfig.json: add one through the file
// dialog (its icon saved by `procwatch`), set per entry whether its start turns
// game mode on, which game's keys and whether music syncs; delete at once. The
// process watcher reads the file on its own thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/ConfigStores.h"
#include "model/GamePreference.h"
#include "model/ModeEntry.h"
#include "pages/settings/ExecutableIcon.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

// What the file dialog gives: the chosen file's full path and its name.
struct ChosenFile {
    std::string path;
    std::string fileName;
};

// The entry name of an executable file name: one trailing ".exe" removed,
// whatever its case ("GAME.EXE" -> "GAME").
std::string exeNameOf(const std::string& fileName);

struct GamePreferencesParts {
    model::ConfigStores& stores;
    ExecutableIconSaver& icons;
    // The file dialog; nothing when cancelled.
    std::function<std::optional<ChosenFile>()> chooseExecutable;
    std::function<void(const std::string& message)> notify;
    // The entries sliding in again.
    std::function<void()> replayListAnimation;
};

class GamePreferencesState final : public shell::BasePageState {
public:
    GamePreferencesState(shell::PageContext& context, GamePreferencesParts parts);

    // The stored entries in file order and the merged game list (built-in games
    // with translated names first); run by every build.
    void rebuildGamePreferenceList();
    const std::vector<model::GamePreference>& entries() const { return entries_; }
    const std::vector<model::GameModel>& games() const { return games_; }
    std::vector<std::string> gameNames() const;

    // The name of the first game with `id`; the first game's name when none has
    // it; "" with no games.
    std::string gameNameOfId(int id) const;
    // The index in games() the dropdown shows for `id` (0 when none has it; -1
    // with no games).
    int gameIndexOfId(int id) const;

    void setAutoGame(std::size_t entry, bool value);
    void setMusicSync(std::size_t entry, bool value);
    // The dropdown's choice, by the game's id: two games of one name stay apart.
    // Only an id above 0 is stored.
    void chooseGame(std::size_t entry, int gameId);
    void deleteGamePreference(std::size_t entry);
    void addGameExecutable();

    void setNotify(std::function<void(const std::string&)> notify) { parts_.notify = std::move(notify); }
    void setChooseExecutable(std::function<std::optional<ChosenFile>()> choose) {
        parts_.chooseExecutable = std::move(choose);
    }
    // The widget's list, once it exists.
    void setReplayListAnimation(std::function<void()> replay) { parts_.replayListAnimation = std::move(replay); }

protected:
    void onShowPage() override;

private:
    void upsert(const model::GamePreference& entry);

    GamePreferencesParts parts_;
    std::vector<model::GamePreference> entries_;
    std::vector<model::GameModel> games_;
};

}  // namespace luxa::pages
