#pragma once
// The game pages' operations over the running program: the engine's
// sync/movie/game controller and game list, the key hook of this thread, the
// stores and preferences of the page context, and the elevation library.

#include <functional>
#include <memory>
#include <optional>

#include "pages/games/GameModeOps.h"
#include "shell/frame/PageFactory.h"

namespace luxa::engine {
class GameKeyRegistration;
class InputHookBinding;
class ModeControllerRegistry;
}  // namespace luxa::engine
namespace luxa::shell {
class ElevationBinding;
}  // namespace luxa::shell

namespace luxa::pages {

// The engine parts the operations run over; none given: the main thread's own.
struct GameEngineParts {
    engine::ModeControllerRegistry* registry = nullptr;  // null: no mode controller
    engine::InputHookBinding* inputHook = nullptr;
    std::function<std::unique_ptr<shell::ElevationBinding>()> elevation;
};

class ProgramGameModeOps final : public GameModeOps {
public:
    explicit ProgramGameModeOps(shell::PageContext& context, std::optional<GameEngineParts> parts = std::nullopt);
    ~ProgramGameModeOps() override;

    bool hasModeController() const override;
    void enterGameMode() override;
    void setMusicSync(bool on) override;
    void loadGameList() override;
    const std::vector<model::GameModel>& gameList() const override;
    int builtInGameCount() const override;
    bool activateGame(int index) override;
    int gameIndexOfId(int id) override;
    void registerGameKeys(const model::GameModel& game) override;
    void deleteUserGame(int id) override;
    bool saveUserGame(const model::GameModel& game) override;
    model::GameModeSettings* gameSettings() override;
    IllustrationChoice illustration() override;
    double gameSyncSpeed() const override;
    bool isGameSyncMusic() const override;
    int gameId() const override;
    bool isGameInitTip() const override;
    void saveGameSyncSpeed(double rate) override;
    bool saveIsGameSyncMusic(bool on) override;
    void saveGameId(int id) override;
    void clearGameInitTip() override;
    bool isElevated() override;
    bool restartElevated() override;

private:
    shell::PageContext& context_;
    engine::ModeControllerRegistry* registry_ = nullptr;
    engine::InputHookBinding* inputHook_ = nullptr;
    std::function<std::unique_ptr<shell::ElevationBinding>()> elevation_;
    std::unique_ptr<engine::GameKeyRegistration> registration_;
    std::vector<model::GameModel> empty_;
};

}  // namespace luxa::pages
