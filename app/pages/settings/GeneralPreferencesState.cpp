#include "pages/settings/GeneralPreferencesState.h"

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/i18n/Locale.h"
#include "model/i18n/SupportedLocales.h"
#include "shell/dialogs/DialogModel.h"
#include "shell/dialogs/DialogService.h"
#include "shell/ui/Theme.h"

namespace luxa::pages {

namespace {

constexpr double kQuestionWidthFactor = 1.5;

std::string localeName(const shell::LanguageState& language, const model::Locale& locale) {
    return language.translate(model::joinLocaleTag(locale.languageCode, locale.countryCode, locale.scriptCode));
}

}  // namespace

GeneralPreferencesState::GeneralPreferencesState(shell::PageContext& context, GeneralPreferencesParts parts)
    : BasePageState("GeneralPreferencesPageState", context.language, context.scheduler), parts_(std::move(parts)) {
    // A stored index outside the supported locales means "follow the system",
    // as an unreadable one does.
    const int stored = parts_.preferences.getLanguageKey();
    const int count = static_cast<int>(model::supportedLocales().size());
    selectedLanguageIndex_ = stored >= -1 && stored < count ? stored + 1 : 0;
    loadBehaviourSwitches();
}

void GeneralPreferencesState::onShowPage() {
    timers().afterReplacing("replay", kGeneralListReplayDelay, [this] {
        if (parts_.replayListAnimation) parts_.replayListAnimation();
    });
}

void GeneralPreferencesState::buildLanguageItems() {
    languageItems_.clear();
    languageItems_.push_back(language().translate("followSystemLanguage"));
    for (const auto& locale : model::supportedLocales()) languageItems_.push_back(localeName(language(), locale));
    if (selectedLanguageIndex_ >= 0 && static_cast<std::size_t>(selectedLanguageIndex_) < languageItems_.size()) {
        shownLanguageItem_ = languageItems_[static_cast<std::size_t>(selectedLanguageIndex_)];
    }
}

void GeneralPreferencesState::changeLanguage(const std::string& text) {
    shownLanguageItem_ = text;
    if (text == language().translate("followSystemLanguage")) {
        selectedLanguageIndex_ = 0;
        language().setLanguageIndex(-1);
    }
    const auto locales = model::supportedLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        if (text == localeName(language(), locales[i])) {
            selectedLanguageIndex_ = static_cast<int>(i) + 1;
            parts_.preferences.saveLanguageKey(static_cast<int>(i));
            language().setLanguageIndex(static_cast<int>(i));
            return;
        }
    }
    parts_.preferences.saveLanguageKey(-1);
    refreshIfMounted();
}

void GeneralPreferencesState::loadBehaviourSwitches() {
    const auto& p = parts_.preferences;
    flag(GeneralSwitch::systemStart) = p.getIsSystemStartKey();
    flag(GeneralSwitch::lightSyncs) = p.getIsStartAppSyncKey();
    flag(GeneralSwitch::lightOn) = p.getIsStartAppLightKey();
    flag(GeneralSwitch::lightOff) = p.getIsCloseAppToOffLightKey();
    flag(GeneralSwitch::tray) = p.getIsSysTray();
    flag(GeneralSwitch::gameLight) = p.isGiveLightToGameMode();
    flag(GeneralSwitch::videoLight) = p.isGiveLightToVideoMode();
}

void GeneralPreferencesState::toggle(GeneralSwitch row, bool value) {
    auto& p = parts_.preferences;
    switch (row) {
        case GeneralSwitch::systemStart:
            // Checks its own save: the switch follows the entry.
            setSystemStart(value);
            refreshIfMounted();
            return;
        case GeneralSwitch::lightSyncs:
            flag(row) = value;
            p.saveIsStartAppSyncKey(value);
            if (value) {
                // Lights that sync at start must be on at start.
                timers().afterReplacing("lightOn", kLightOnFollowDelay, [this] {
                    flag(GeneralSwitch::lightOn) = true;
                    parts_.preferences.saveIsStartAppLightKey(true);
                    showWhatIsStored();
                    refreshIfMounted();
                });
            }
            break;
        case GeneralSwitch::lightOn:
            flag(row) = value;
            p.saveIsStartAppLightKey(value);
            break;
        case GeneralSwitch::lightOff:
            flag(row) = value;
            p.saveIsCloseAppToOffLightKey(value);
            break;
        case GeneralSwitch::tray:
            flag(row) = value;
            setSysTray(value);
            if (value) askCloseButtonChoice();
            break;
        case GeneralSwitch::gameLight:
            flag(row) = value;
            p.saveIsGiveLightToGameModeKey(value);
            break;
        case GeneralSwitch::videoLight:
            flag(row) = value;
            p.saveIsGiveLightToVideoModeKey(value);
            break;
    }
    showWhatIsStored();
    refreshIfMounted();
}

void GeneralPreferencesState::showWhatIsStored() {
    // A save that did not reach the disk (a read-only or full folder) is told by
    // the file notice; the switches then show the file, not the wish.
    if (!parts_.preferences.store().confirmSaved()) loadBehaviourSwitches();
}

bool GeneralPreferencesState::setSystemStart(bool on) {
    // The entry is what starts the program; the setting must always say the same.
    // The entry changes first, and only a change that happened is stored; a
    // setting that cannot be stored (a read-only or full folder) takes the
    // entry back. Only when that fails too do they differ, and the switch then
    // shows the entry, which is what happens at the next login.
    auto& preferences = parts_.preferences;
    std::string why;
    if (!parts_.startAtLogin.apply(on, parts_.programFolder, kStartAtLoginName, why)) {
        model::debugPrint("start at login not changed: " + why);
        if (parts_.notify) parts_.notify(language().translate("systemStartFailed"));
        return false;
    }
    preferences.saveIsSystemStartKey(on);
    if (preferences.store().confirmSaved()) {
        flag(GeneralSwitch::systemStart) = on;
        return true;
    }
    if (parts_.notify) parts_.notify(language().translate("systemStartFailed"));
    std::string undoWhy;
    if (parts_.startAtLogin.apply(!on, parts_.programFolder, kStartAtLoginName, undoWhy)) {
        flag(GeneralSwitch::systemStart) = !on;
        return false;
    }
    model::reportError(std::string("start at login ") + (on ? "switched on" : "switched off") +
                       " but the setting could not be stored, and the change could not be taken back: " + undoWhy);
    flag(GeneralSwitch::systemStart) = on;
    return false;
}

void GeneralPreferencesState::setSysTray(bool on) {
    parts_.preferences.saveIsSysTray(on);
    if (parts_.applyTrayVisibility) parts_.applyTrayVisibility(on);
}

void GeneralPreferencesState::askCloseButtonChoice() {
    auto& preferences = parts_.preferences;
    std::vector<shell::DialogButtonModel> buttons;
    buttons.push_back(shell::dialogButton(language().translate("minimizeTray"), shell::theme::kAccent,
                                          [&preferences, close = dialogs_.closer()] {
                                              preferences.setSysTrayHandleOption(true);
                                              close();
                                          }));
    buttons.push_back(shell::dialogButton(language().translate("exitApplication"), shell::theme::kFaintButton,
                                          [&preferences, close = dialogs_.closer()] {
                                              preferences.setSysTrayHandleOption(false);
                                              close();
                                          }));
    shell::DialogModel question = shell::dialogModel(language().translate("exit"), std::move(buttons));
    // The title is long: one line for it.
    question.width *= kQuestionWidthFactor;
    dialogs_.open(std::move(question));
}

void GeneralPreferencesState::resetPreferences() {
    flag(GeneralSwitch::tray) = true;
    setSysTray(true);
    // A start-at-login entry that cannot be removed keeps its switch; the rest
    // of the reset goes on.
    setSystemStart(false);
    auto& store = parts_.preferences;
    store.saveIsStartAppSyncKey(false);
    store.saveIsStartAppLightKey(false);
    store.saveIsCloseAppToOffLightKey(true);
    store.saveIsGiveLightToGameModeKey(false);
    store.saveIsGiveLightToVideoModeKey(false);
    store.setSysTrayHandleOption(true);
    loadBehaviourSwitches();
    refreshIfMounted();
}

}  // namespace luxa::pages
