#pragma once
// The general preferences: the interface language, five behaviour switches, two
// background-lighting switches, the tray's close-button question and the reset.
// Every change goes to config.json at once; the page keeps only what it shows.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/PreferencesService.h"
#include "pages/settings/StartAtLogin.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/BasePageState.h"

namespace luxa::shell {
class DialogService;
}

namespace luxa::pages {

inline constexpr luxa::Millis kLightOnFollowDelay{100};
inline constexpr luxa::Millis kGeneralListReplayDelay{10};
// The name the start-at-login entry is made under.
inline constexpr const char* kStartAtLoginName = "LUXA";

enum class GeneralSwitch { systemStart, lightSyncs, lightOn, lightOff, tray, gameLight, videoLight };
inline constexpr std::size_t kGeneralSwitchCount = 7;

struct GeneralPreferencesParts {
    model::PreferencesService& preferences;
    StartAtLogin& startAtLogin;
    // The folder the program runs in: where the start-at-login entry starts it.
    std::string programFolder;
    // Shows or removes the tray icon; empty: no tray.
    std::function<void(bool visible)> applyTrayVisibility;
    // Null: the current dialog service when the question is asked.
    shell::DialogService* dialogs = nullptr;
    // A short notice for the user.
    std::function<void(const std::string& message)> notify;
    // The cards sliding in again.
    std::function<void()> replayListAnimation;
};

class GeneralPreferencesState final : public shell::BasePageState {
public:
    GeneralPreferencesState(shell::PageContext& context, GeneralPreferencesParts parts);

    // 0 = follow the system, i + 1 = supported locale i.
    int selectedLanguageIndex() const { return selectedLanguageIndex_; }
    const std::vector<std::string>& languageItems() const { return languageItems_; }
    const std::string& shownLanguageItem() const { return shownLanguageItem_; }
    // Fills the language items in the current language; run by every build.
    void buildLanguageItems();
    void changeLanguage(const std::string& text);

    bool isOn(GeneralSwitch row) const { return flags_[static_cast<std::size_t>(row)]; }
    void toggle(GeneralSwitch row, bool value);
    void loadBehaviourSwitches();
    void resetPreferences();

    void setNotify(std::function<void(const std::string&)> notify) { parts_.notify = std::move(notify); }
    // The widget's list, once it exists.
    void setReplayListAnimation(std::function<void()> replay) { parts_.replayListAnimation = std::move(replay); }

protected:
    void onShowPage() override;

private:
    bool& flag(GeneralSwitch row) { return flags_[static_cast<std::size_t>(row)]; }
    // False when the entry could not be changed, or its setting not stored (the
    // entry is then taken back): the flag and the stored value stay as they were
    // and the user is told.
    bool setSystemStart(bool on);
    void setSysTray(bool on);
    void showWhatIsStored();
    void askCloseButtonChoice();

    GeneralPreferencesParts parts_;
    int selectedLanguageIndex_ = 0;
    std::string shownLanguageItem_;
    std::vector<std::string> languageItems_;
    std::array<bool, kGeneralSwitchCount> flags_{};
    shell::DialogOwner dialogs_{parts_.dialogs};
};

}  // namespace luxa::pages
