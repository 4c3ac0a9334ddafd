#pragma once
// The rules of the page that creates or changes one of the user's games: its
// name, its bindings (one open at a time), the live trial of the edited keys on
// the key hook, and the checked save.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/games/GameModeOps.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr Millis kLiveTrialInterval{100};

class GameKeyDiyPageState final : public shell::BasePageState {
public:
    struct ViewHooks {
        // The error dialog with the translation key of its message.
        std::function<void(const std::string& messageKey)> showError;
        // Leaves the page; `saved` is handed back to the game page.
        std::function<void(bool saved)> pop;
    };

    // The arguments of the route are taken here, before anything can be tapped.
    GameKeyDiyPageState(shell::LanguageState& language, Scheduler& scheduler, GameModeOps* ops, model::GameModel game,
                        bool isEdit, int coverIndex);

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }

    const model::GameModel& game() const { return game_; }
    model::GameKeyModel& binding(std::size_t index) { return game_.gameKeyModelList.at(index); }
    std::size_t bindingCount() const { return game_.gameKeyModelList.size(); }
    // A stable identity of each binding's row, so a row's editor follows its
    // binding when another one is removed.
    int rowKey(std::size_t index) const { return rowKeys_.at(index); }
    int expandedBinding() const { return expanded_; }
    int coverIndex() const { return coverIndex_; }
    bool isEdit() const { return isEdit_; }
    int registrations() const { return registrations_; }

    void setName(const std::string& name);
    void setExpanded(int index);
    void addBinding();
    void removeBinding(int rowKey);
    // A binding editor changed its binding.
    void bindingChanged() { registerEditedGameKeys(); }
    // The live trial: at most one registration per 100 ms; a change inside the
    // window is registered when the window ends, so the last one always arrives.
    void registerEditedGameKeys();
    // Checks, stores and leaves; false (the page stays) on a fault.
    bool save();
    void back();

protected:
    void initStep() override;

private:
    void registerNow();

    GameModeOps* ops_;
    ViewHooks hooks_;
    model::GameModel game_;
    bool isEdit_;
    int coverIndex_;
    int expanded_ = -1;
    std::vector<int> rowKeys_;
    int nextRowKey_ = 0;
    std::optional<MonotonicTime> lastRegistration_;
    bool trialPending_ = false;
    int registrations_ = 0;
};

}  // namespace luxa::pages
