/*
 * Gives game page tests a backend in memory whose state they can set and inspect directly.
 * loadGameList() joins builtIn and user into a private list, and activateGame() works on that list
 * as last loaded. Activating a game passes through registerGameKeys(), which records the key sets
 * and makes the game the device's current one. Deleting that current game records an empty
 * registration and clears it.
 */
#pragma once
// A recording stand-in for the program's game operations: two stores of games
// (built-in and user), one device's game settings, the preferences and the key
// hook's registrations.

#include <optional>
#include <string>
#include <vector>

#include "pages/games/GameModeOps.h"

namespace luxa::pages::test {

// Results are id * 10 plus the binding's place from 1: game 100 with two key sets gets 1001 and
// 1002. Up to ten bindings they stay distinct between neighbouring ids; an eleventh in game 10
// would be 111, the first result of game 11.
inline model::GameModel fakeGame(int id, std::string name, std::vector<std::vector<int>> keySets = {{65}}) {
    model::GameModel game;
    game.id = id;
    game.name = std::move(name);
    int result = id * 10;
    for (auto& keys : keySets) {
        model::GameKeyModel binding;
        binding.keys = std::move(keys);
        binding.result = ++result;
        binding.effect.colorRgbs = {{255, 0, 0}};
        game.gameKeyModelList.push_back(binding);
    }
    return game;
}

class FakeGameModeOps final : public GameModeOps {
public:
    bool controller = true;
    std::vector<model::GameModel> builtIn;
    std::vector<model::GameModel> user;
    // When false, gameSettings() returns null and a registration still reaches the hook log but
    // leaves settings unchanged.
    bool hasDevice = true;
    model::GameModeSettings settings;
    IllustrationChoice illustrationChoice;
    bool writable = true;

    std::optional<double> storedSpeed;  // none: 0.65
    bool storedMusic = false;
    // Read by saveIsGameSyncMusic(), which then keeps and returns the old value.
    bool saves = true;  // false: the preference file refuses every save
    int storedGameId = 0;
    bool initTip = false;
    bool elevated = false;

    // What reached the hook: the key sets of each registration.
    std::vector<std::vector<std::vector<int>>> hookRegistrations;
    // Holds mode, music, delete and restart calls in order; key registrations go to
    // hookRegistrations instead.
    std::vector<std::string> calls;
    int elevationQueries = 0;

    bool hasModeController() const override { return controller; }
    void enterGameMode() override { calls.push_back("enterGameMode"); }
    void setMusicSync(bool on) override { calls.push_back(on ? "setMusicSync(on)" : "setMusicSync(off)"); }
    void loadGameList() override {
        list_ = builtIn;
        list_.insert(list_.end(), user.begin(), user.end());
    }
    const std::vector<model::GameModel>& gameList() const override { return list_; }
    int builtInGameCount() const override { return static_cast<int>(builtIn.size()); }
    bool activateGame(int index) override {
        // The sign is tested before the cast to an unsigned index. With an empty or not yet loaded
        // list every index is refused and nothing is registered.
        if (index < 0 || index >= static_cast<int>(list_.size())) return false;
        registerGameKeys(list_[static_cast<std::size_t>(index)]);
        return true;
    }
    int gameIndexOfId(int id) override {
        // Reloads first, so a game saved a moment ago is found; the list behind gameList() changes
        // as a side effect.
        loadGameList();
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (list_[i].id == id) return static_cast<int>(i);
        }
        // An unknown id gives 0, which is also the index of the first game and the answer for an
        // empty list, so callers must check the list before using it.
        return 0;
    }
    void registerGameKeys(const model::GameModel& game) override {
        std::vector<std::vector<int>> sets;
        for (const auto& binding : game.gameKeyModelList) sets.push_back(binding.keys);
        // Only the keys are logged. A game without bindings still adds an empty entry, so the
        // number of registrations counts the calls.
        hookRegistrations.push_back(sets);
        if (hasDevice) settings.gameModel = game;
    }
    void deleteUserGame(int id) override {
        calls.push_back("delete " + std::to_string(id));
        std::erase_if(user, [id](const model::GameModel& g) { return g.id == id; });
        // Only the game in use clears the hook: the empty registration stands for "no keys". The
        // optional is tested before its id is read.
        if (settings.gameModel && settings.gameModel->id == id) {
            hookRegistrations.push_back({});
            settings.gameModel.reset();
        }
    }
    // A known id is replaced in place and a new one appended, so re-saving does not move a game.
    // The joined list shows it after the next load.
    bool saveUserGame(const model::GameModel& game) override {
        if (!writable) return false;
        for (auto& g : user) {
            if (g.id == game.id) {
                g = game;
                return true;
            }
        }
        user.push_back(game);
        return true;
    }
    // Points into this object, so a page can change the settings directly and the test sees it;
    // the pointer must not outlive the fake.
    model::GameModeSettings* gameSettings() override { return hasDevice ? &settings : nullptr; }
    IllustrationChoice illustration() override { return illustrationChoice; }
    double gameSyncSpeed() const override { return storedSpeed.value_or(0.65); }
    bool isGameSyncMusic() const override { return storedMusic; }
    int gameId() const override { return storedGameId; }
    bool isGameInitTip() const override { return initTip; }
    void saveGameSyncSpeed(double rate) override { storedSpeed = rate; }
    // Returns the value in force after the call, not whether it was saved. With saves false and
    // storedMusic false, asking for true returns false.
    bool saveIsGameSyncMusic(bool on) override {
        if (!saves) return storedMusic;
        storedMusic = on;
        return on;
    }
    void saveGameId(int id) override { storedGameId = id; }
    void clearGameInitTip() override { initTip = false; }
    bool isElevated() override {
        // Counted so that a test can tell how often the page asks.
        ++elevationQueries;
        return elevated;
    }
    bool restartElevated() override {
        calls.push_back("restartElevated");
        // Reports that the restart did not happen, so the caller carries on in this process.
        return false;
    }

    // Empty both when nothing was registered and when the last registration had no keys; the size
    // of hookRegistrations tells the two apart.
    std::vector<std::vector<int>> lastRegistration() const {
        return hookRegistrations.empty() ? std::vector<std::vector<int>>{} : hookRegistrations.back();
    }

private:
    std::vector<model::GameModel> list_;
};

}  // namespace luxa::pages::test
