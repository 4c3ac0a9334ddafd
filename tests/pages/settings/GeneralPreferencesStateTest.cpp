// The general preferences on the fake scheduler: what each switch stores, the
// light-on follow-up of light syncs, the tray question, start at login that
// only counts when it happened, the reset, and the language menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <ostream>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/ErrorLog.h"
#include "model/FileNotices.h"
#include "model/PreferencesService.h"
#include "model/store/Json.h"
#include "pages/settings/GeneralPreferencesState.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Notes each call as one line, such as "on /opt/luxa LUXA", and answers with the current value of
// succeeds, which a test may flip between two switches. The reason is filled in for failures
// alone.
struct FakeStartAtLogin final : StartAtLogin {
    bool apply(bool on, const std::string& folder, const std::string& name, std::string& why) override {
        calls.push_back((on ? "on " : "off ") + folder + " " + name);
        if (!succeeds) why = "test refuses";
        return succeeds;
    }
    std::vector<std::string> calls;
    bool succeeds = true;
};

// Keeps the dialogs that are on screen now, not a history: a removed dialog leaves the list, so an
// empty list means that none was shown or that the last one was closed.
struct RecordingHost final : shell::DialogHost {
    void showDialog(Key key, const shell::DialogModel& model) override { shown.emplace_back(key, model); }
    void removeDialog(Key key) override {
        std::erase_if(shown, [key](const auto& entry) { return entry.first == key; });
    }
    std::vector<std::pair<Key, shell::DialogModel>> shown;
};

class GeneralPreferencesTest : public testing::Test {
protected:

    // Writes the config text before the store is created on it, so the page starts from these
    // values. Another call replaces the state, and a reference returned by an earlier call must
    // not be used after that.
    GeneralPreferencesState& open(const std::string& configText = "{}") {
        std::ofstream(dir / "config.json") << configText;
        store = std::make_unique<model::PreferencesStore>(dir / "config.json");
        preferences = std::make_unique<model::PreferencesService>(*store);
        GeneralPreferencesParts parts{
            .preferences = *preferences,
            .startAtLogin = startAtLogin,
            .programFolder = "/opt/luxa",
            .applyTrayVisibility = [this](bool visible) { trayCalls.push_back(visible); },
            .dialogs = &dialogs,
            .notify = [this](const std::string& message) { notices.push_back(message); },
            .replayListAnimation = {},
        };
        state = std::make_unique<GeneralPreferencesState>(context, std::move(parts));
        return *state;
    }
    // config.json as it reached the disk.
    model::Json saved() {
        // Waiting changes are flushed before the file is parsed, so a test sees the stored text
        // and not the values in memory.
        store->flush();
        std::ifstream in(dir / "config.json");
        return model::Json::parse(in);
    }

    // The order of the members matters: the dialog service is built from the clock and the host
    // above it, and the page state comes last so that it is destroyed before the objects it uses.
    luxa::test::TempDir dir;
    FakeScheduler clock;
    shell::LanguageState language{1};  // English
    shell::PageContext context{language, clock};
    RecordingHost host;
    shell::DialogService dialogs{clock, host};
    FakeStartAtLogin startAtLogin;
    std::vector<bool> trayCalls;
    std::vector<std::string> notices;
    std::unique_ptr<model::PreferencesStore> store;
    std::unique_ptr<model::PreferencesService> preferences;
    std::unique_ptr<GeneralPreferencesState> state;
};

TEST_F(GeneralPreferencesTest, EachSwitchStoresItsKeyAtOnce) {
    // The light sync switch is left out because it also changes a second switch after a delay; it
    // has a test of its own.
    const std::vector<std::pair<GeneralSwitch, std::string>> rows{
        {GeneralSwitch::lightOn, "isStartAppLightKey"},
        {GeneralSwitch::lightOff, "isCloseAppToOffLightKey"},
        {GeneralSwitch::gameLight, "isGiveLightToGameModeKey"},
        {GeneralSwitch::videoLight, "isGiveLightToVideoModeKey"},
        {GeneralSwitch::tray, "isSysTray"},
        {GeneralSwitch::systemStart, "isSystemStartKey"},
    };
    auto& page = open();
    for (const auto& [row, key] : rows) {
        page.toggle(row, true);
        EXPECT_TRUE(page.isOn(row)) << key;
        // The fallback is the opposite of the expected value, here and after switching off, so a
        // key missing from the file fails the check.
        EXPECT_EQ(saved().value(key, false), true) << key;
        page.toggle(row, false);
        EXPECT_FALSE(page.isOn(row)) << key;
        EXPECT_EQ(saved().value(key, true), false) << key;
    }
    // One call for each change of the start-at-login switch and none for the other rows; the same
    // goes for the tray calls below.
    EXPECT_EQ(startAtLogin.calls, (std::vector<std::string>{"on /opt/luxa LUXA", "off /opt/luxa LUXA"}));
    EXPECT_EQ(trayCalls, (std::vector<bool>{true, false}));
}

// A folder that takes no writes (read-only or full): the switch goes back to
// what the file holds, and the user hears of it once, not at every switch.
TEST_F(GeneralPreferencesTest, ASwitchWhoseSaveFailsShowsWhatIsStoredAndTheFailureIsToldOnce) {
    int told = 0;
    // The listener is set for the whole program and holds a reference to the local counter, so it
    // must be cleared before this test ends. The filter counts just the failed saves of
    // config.json.
    model::setFileNoticeListener([&told](const model::FileNotice& notice) {
        if (notice.fileName == "config.json" && notice.problem == model::FileProblem::NotSaved) ++told;
    });
    auto& s = open(R"({"isCloseAppToOffLightKey":false,"isGiveLightToGameModeKey":false})");
    // The temporary file every write goes through cannot be made.
    std::filesystem::create_directories(dir / "config.json.tmp" / "in the way");
    s.toggle(GeneralSwitch::lightOff, true);
    EXPECT_FALSE(s.isOn(GeneralSwitch::lightOff));
    s.toggle(GeneralSwitch::gameLight, true);
    EXPECT_FALSE(s.isOn(GeneralSwitch::gameLight));
    // Neither refused value reached the file. The first one must not travel along with the attempt
    // to save the second either.
    EXPECT_EQ(saved(), model::Json::parse(R"({"isCloseAppToOffLightKey":false,"isGiveLightToGameModeKey":false})"));
    // Two saves failed and one notice came: the first failure is told and the repeat is not.
    EXPECT_EQ(told, 1);

    // With the way free again the same switch must work, which shows that an earlier failure does
    // not block later saves.
    std::filesystem::remove_all(dir / "config.json.tmp");
    s.toggle(GeneralSwitch::lightOff, true);
    EXPECT_TRUE(s.isOn(GeneralSwitch::lightOff));
    EXPECT_EQ(saved()["isCloseAppToOffLightKey"], true);
    model::setFileNoticeListener({});
}

TEST_F(GeneralPreferencesTest, SwitchesReadTheirStoredValuesAndDefaults) {
    auto& page = open(R"({"isSysTray": false, "isCloseAppToOffLightKey": true})");
    EXPECT_FALSE(page.isOn(GeneralSwitch::tray));
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOff));
    // This key is absent from the text above, so the switch shows its default, which is off. The
    // tray has the opposite default, checked on the empty config below.
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    auto& fresh = open("{}");
    EXPECT_TRUE(fresh.isOn(GeneralSwitch::tray)) << "the tray is on when the key is absent";
}

TEST_F(GeneralPreferencesTest, LightSyncsTurnsLightOnAHundredMillisecondsLater) {
    auto& page = open();
    page.toggle(GeneralSwitch::lightSyncs, true);
    // One millisecond short of the delay nothing may have changed, neither the switch nor the
    // file. The next millisecond completes the 100 and brings the change.
    clock.advance(99ms);
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightOn));
    EXPECT_EQ(saved().value("isStartAppLightKey", false), false);
    clock.advance(1ms);
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOn));
    EXPECT_EQ(saved().value("isStartAppSyncKey", false), true);
    EXPECT_EQ(saved().value("isStartAppLightKey", false), true);

    page.toggle(GeneralSwitch::lightOn, false);
    // A full second, ten times the delay, gives any follow-up time to run before the check that
    // light sync is still on.
    clock.advance(1s);
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightSyncs)) << "light on goes off on its own";
    EXPECT_EQ(saved().value("isStartAppLightKey", true), false);

    page.toggle(GeneralSwitch::lightSyncs, false);
    clock.advance(1s);
    // Light on was switched off by hand just before, so a follow-up that also ran when syncs go
    // off would turn it on here.
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightOn)) << "switching syncs off touches nothing else";
}

TEST_F(GeneralPreferencesTest, StartAtLoginThatFailsKeepsTheSwitchAndTellsTheUser) {
    auto& page = open();
    startAtLogin.succeeds = false;
    page.toggle(GeneralSwitch::systemStart, true);
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    // The key must be absent, not false: a failed change writes nothing at all.
    EXPECT_FALSE(saved().contains("isSystemStartKey")) << "nothing stored for a change that did not happen";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], language.translate("systemStartFailed"));

    // Gets the entry in place for the second half, where the failure hits the removal instead. The
    // switch must then stay on, because the entry was not removed.
    startAtLogin.succeeds = true;
    page.toggle(GeneralSwitch::systemStart, true);
    startAtLogin.succeeds = false;
    page.toggle(GeneralSwitch::systemStart, false);
    EXPECT_TRUE(page.isOn(GeneralSwitch::systemStart)) << "the entry is still there";
    EXPECT_EQ(saved().value("isSystemStartKey", false), true);
    // The count runs over the whole test: one notice for the failed switching on and one for the
    // failed switching off.
    EXPECT_EQ(notices.size(), 2u);
}

// The start-at-login entry and its setting agree whatever fails, in whichever
// order: the entry's write, the setting's save (a read-only or full user folder),
// and the taking back of the entry after it. The switch shows the entry.
struct StartFailure {
    // Also used as the name of the test case, so it has to be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    bool entryChanges;       // the first change of the entry succeeds
    bool settingSaves;       // config.json takes the write
    bool entryTakenBack;     // the undo of the entry succeeds
    bool switchMoves;        // the switch ends at the new value
    bool settingMoves;       // config.json ends at the new value
    bool errorReported;
};

// GoogleTest finds this function through the type's namespace and prints the name of the case;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const StartFailure& c, std::ostream* out) { *out << c.name; }

// The existing fixture is not a parameterized one, so the parameter interface is added beside it.
class SystemStartFailure : public GeneralPreferencesTest, public testing::WithParamInterface<StartFailure> {};

// An entry that is there or not; each change succeeds or fails as scripted.
struct ScriptedEntry final : StartAtLogin {
    // Takes one scripted result from the front for each call and succeeds when none is left. A
    // failed call leaves the entry as it was, so the field there shows what a real entry would be
    // after the same calls.
    bool apply(bool on, const std::string&, const std::string&, std::string& why) override {
        const bool ok = results.empty() || results.front();
        if (!results.empty()) results.pop_front();
        if (!ok) {
            why = "scripted failure";
            return false;
        }
        there = on;
        return true;
    }
    std::deque<bool> results;
    bool there = false;
};

TEST_P(SystemStartFailure, TheSwitchShowsTheEntryAndTheSettingAgreesWithIt) {
    const StartFailure& c = GetParam();
    // Each case runs in both directions, since taking back a new entry and restoring a removed one
    // are different changes.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switching on" : "switching off");
        ScriptedEntry entry;
        // The entry and the config text below both start opposite to the wanted value, so they
        // agree before the switch is touched.
        entry.there = !on;
        std::vector<std::string> errors;
        // The hook applies to the whole program and points at a list local to this pass, so the
        // previous one is kept and put back after the switch.
        const model::ErrorHook previous = model::setErrorHook(
            [&errors](const model::ErrorReport& report) {
                // A failed save may report errors of its own. Those about start at login are what
                // the case counts.
                if (report.error.find("start at login") != std::string::npos) errors.push_back(report.error);
            });
        std::ofstream(dir / "config.json", std::ios::trunc)
            << (on ? R"({"isSystemStartKey":false})" : R"({"isSystemStartKey":true})");
        store = std::make_unique<model::PreferencesStore>(dir / "config.json");
        preferences = std::make_unique<model::PreferencesService>(*store);
        notices.clear();
        GeneralPreferencesParts parts{.preferences = *preferences, .startAtLogin = entry, .programFolder = "/opt/luxa",
                                      .applyTrayVisibility = {}, .dialogs = &dialogs,
                                      .notify = [this](const std::string& m) { notices.push_back(m); },
                                      .replayListAnimation = {}};
        // Built here and not through open(), because it needs this pass's scripted entry. It is
        // declared after that entry and so destroyed before it.
        GeneralPreferencesState page(context, std::move(parts));
        ASSERT_EQ(page.isOn(GeneralSwitch::systemStart), !on);

        // Scripted after the page exists, so that building it cannot use up a result. The first is
        // for the change itself, the second for taking it back; when nothing has to be taken back
        // the second stays unused.
        entry.results = {c.entryChanges, c.entryTakenBack};
        // Put in the way after the store has read the file, so the save fails and the loading does
        // not.
        if (!c.settingSaves) std::filesystem::create_directories(dir / "config.json.tmp" / "in the way");
        page.toggle(GeneralSwitch::systemStart, on);
        // Cleared before saved() flushes the store. If a refused value were still waiting there,
        // it could now reach the file, and the check of the setting would show it.
        std::filesystem::remove_all(dir / "config.json.tmp");
        model::setErrorHook(previous);

        EXPECT_EQ(page.isOn(GeneralSwitch::systemStart), c.switchMoves ? on : !on);
        EXPECT_EQ(entry.there, page.isOn(GeneralSwitch::systemStart)) << "the switch shows the entry";
        EXPECT_EQ(saved()["isSystemStartKey"], c.settingMoves ? on : !on);
        // Where both the save and the undo failed, the setting and the switch are known to differ,
        // so that case is left out here.
        if (!c.errorReported) {
            EXPECT_EQ(preferences->getIsSystemStartKey(), page.isOn(GeneralSwitch::systemStart))
                << "the setting in memory, which the next save of any setting stores, shows the switch";
        }
        // With a failed save and a working undo both flags are false, which counts as agreement:
        // nothing moved. When the undo fails too, the switch has moved and the file has not, and
        // that must be reported as an error.
        const bool agree = c.settingMoves == c.switchMoves;
        EXPECT_EQ(agree, !c.errorReported) << "they differ only when both the save and the undo failed";
        EXPECT_EQ(!errors.empty(), c.errorReported);
        // A failed undo comes on top of a failed save, yet the user still gets a single notice.
        // None is shown when both the switch and the file have moved.
        EXPECT_EQ(notices.size(), c.switchMoves && c.settingMoves ? 0u : 1u) << "the user hears of a failure once";
    }
}

// Switching on in the last case goes like this: the entry is created, config.json refuses the
// write, and removing the entry fails as well. The entry and the switch stay on, the file still
// says off, and an error is reported. In the case before it the removal works, so all three end at
// off.
INSTANTIATE_TEST_SUITE_P(
    Orders, SystemStartFailure,
    testing::Values(StartFailure{"AllSucceeds", true, true, true, true, true, false},
                    StartFailure{"TheEntryCannotBeChanged", false, true, true, false, false, false},
                    StartFailure{"TheSettingCannotBeSavedAndTheEntryIsTakenBack", true, false, true, false, false, false},
                    StartFailure{"NeitherTheSaveNorTheUndoWorks", true, false, false, true, false, true}),
    [](const testing::TestParamInfo<StartFailure>& info) { return std::string(info.param.name); });

// The real entry, on a user folder that takes no writes: no entry is left, the
// switch stays off, and so does the file.
TEST_F(GeneralPreferencesTest, OnAFolderThatTakesNoWritesTheRealEntryIsTakenBack) {
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    // XDG_CONFIG_HOME points into the temporary folder by now, so the desktop file is made there
    // and not in the autostart folder of the user who runs the tests.
    BootEntryStartAtLogin real;
    std::ofstream(dir / "config.json") << "{}";
    store = std::make_unique<model::PreferencesStore>(dir / "config.json");
    preferences = std::make_unique<model::PreferencesService>(*store);
    GeneralPreferencesParts parts{.preferences = *preferences, .startAtLogin = real,
                                  .programFolder = dir.path().string(), .applyTrayVisibility = {},
                                  .dialogs = &dialogs, .notify = [this](const std::string& m) { notices.push_back(m); },
                                  .replayListAnimation = {}};
    GeneralPreferencesState page(context, std::move(parts));
    // Created after the store has read its file, so just the save of the setting fails while the
    // autostart folder can still be written.
    std::filesystem::create_directories(dir / "config.json.tmp" / "in the way");

    page.toggle(GeneralSwitch::systemStart, true);
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    // Checked on the disk, because a switch that shows off would not reveal a desktop file left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "xdg" / "autostart" / "LUXA.desktop"));
    EXPECT_EQ(saved().value("isSystemStartKey", false), false);
    EXPECT_EQ(notices.size(), 1u);

    // The same switch with the way free: the file appears and stays, so its absence above came
    // from the undo and not from an entry that could not be written.
    std::filesystem::remove_all(dir / "config.json.tmp");
    page.toggle(GeneralSwitch::systemStart, true);
    EXPECT_TRUE(page.isOn(GeneralSwitch::systemStart));
    EXPECT_TRUE(std::filesystem::exists(dir / "xdg" / "autostart" / "LUXA.desktop"));
    EXPECT_EQ(saved().value("isSystemStartKey", false), true);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(GeneralPreferencesTest, TrayOnAsksTheCloseButtonQuestionEveryTime) {
    auto& page = open();
    // The tray is on when its key is absent, so it is switched off first to make the next step a
    // real change.
    page.toggle(GeneralSwitch::tray, false);
    // Twice the 100 ms that the checks below allow for the question to appear.
    clock.advance(200ms);
    EXPECT_TRUE(host.shown.empty()) << "switching the tray off asks nothing";

    page.toggle(GeneralSwitch::tray, true);
    clock.advance(100ms);
    ASSERT_EQ(host.shown.size(), 1u);
    // A copy, because tapping a button removes the dialog from the host's list, and a reference
    // into that list would be left dangling.
    const shell::DialogModel question = host.shown[0].second;
    EXPECT_EQ(question.title, language.translate("exit"));
    ASSERT_EQ(question.buttons.size(), 2u);
    EXPECT_EQ(question.buttons[0].text, language.translate("minimizeTray"));
    EXPECT_EQ(question.buttons[1].text, language.translate("exitApplication"));
    question.buttons[1].onTap();
    EXPECT_TRUE(host.shown.empty());
    // The exit button stores false and the minimize button further down stores true. Both checks
    // use the opposite as fallback, so a missing key fails.
    EXPECT_EQ(saved().value("sysTrayHandleOption", true), false);
    EXPECT_EQ(saved().value("isSysTray", false), true);

    // The tray is already on at this point and an answer is stored. Neither may keep the question
    // from coming back.
    page.toggle(GeneralSwitch::tray, true);
    clock.advance(100ms);
    ASSERT_EQ(host.shown.size(), 1u) << "asked again";
    host.shown[0].second.buttons[0].onTap();
    EXPECT_EQ(saved().value("sysTrayHandleOption", false), true);
}

TEST_F(GeneralPreferencesTest, ResetSetsTheFixedValuesAndKeepsTheLanguage) {
    // Apart from the language, the values are the opposite of what the reset sets, so each check
    // below sees a real change and not a value that was already right.
    auto& page = open(R"({"languageKey": 1, "isSysTray": false, "sysTrayHandleOption": false,
                          "isSystemStartKey": true, "isStartAppSyncKey": true, "isStartAppLightKey": true,
                          "isCloseAppToOffLightKey": false, "isGiveLightToGameModeKey": true,
                          "isGiveLightToVideoModeKey": true})");
    page.resetPreferences();
    // Lets delayed steps run: neither the light-on follow-up nor the tray question, both of which
    // come from a switch by hand, may appear after a reset.
    clock.advance(1s);
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightSyncs));
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightOn));
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOff));
    EXPECT_TRUE(page.isOn(GeneralSwitch::tray));
    EXPECT_FALSE(page.isOn(GeneralSwitch::gameLight));
    EXPECT_FALSE(page.isOn(GeneralSwitch::videoLight));
    const auto file = saved();
    EXPECT_EQ(file["languageKey"], 1);
    EXPECT_EQ(file["isCloseAppToOffLightKey"], true);
    EXPECT_EQ(file["sysTrayHandleOption"], true);
    EXPECT_EQ(file["isSystemStartKey"], false);
    EXPECT_EQ(language.languageIndex(), 1);
    // The entry is removed with a single call, and the tray is likewise set once.
    EXPECT_EQ(startAtLogin.calls, std::vector<std::string>{"off /opt/luxa LUXA"});
    EXPECT_EQ(trayCalls, std::vector<bool>{true});
    EXPECT_TRUE(host.shown.empty()) << "the reset asks nothing";
    EXPECT_TRUE(notices.empty());
}

TEST_F(GeneralPreferencesTest, AResetWhoseStartAtLoginStepFailsStillDoesTheRest) {
    auto& page = open(R"({"isSystemStartKey": true, "isStartAppSyncKey": true, "isGiveLightToVideoModeKey": true})");
    startAtLogin.succeeds = false;
    page.resetPreferences();
    // The entry could not be removed, so the switch and the file keep it as on, and one notice
    // tells of it. The checks around this one show that the other settings are reset all the same.
    EXPECT_TRUE(page.isOn(GeneralSwitch::systemStart));
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightSyncs));
    EXPECT_FALSE(page.isOn(GeneralSwitch::videoLight));
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOff));
    EXPECT_EQ(saved().value("isSystemStartKey", false), true);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(GeneralPreferencesTest, StoredLanguageSelectsItsItemAndAnythingElseFollowsTheSystem) {
    // The menu index is the stored index plus one, because item 0 follows the system: -1 gives 0,
    // 0 gives 1 and 1 gives 2. Numbers outside that range and a text value fall back to item 0,
    // but an absent key gives item 1, just as a stored 0 does.
    const std::vector<std::pair<std::string, int>> cases{
        {"{}", 1}, {R"({"languageKey": -1})", 0}, {R"({"languageKey": 0})", 1}, {R"({"languageKey": 1})", 2},
        {R"({"languageKey": 2})", 0}, {R"({"languageKey": 99})", 0}, {R"({"languageKey": -7})", 0},
        {R"({"languageKey": "en"})", 0},
    };
    for (const auto& [text, index] : cases) {
        auto& page = open(text);
        // The items are built before the selection is read, in this test and the next.
        page.buildLanguageItems();
        EXPECT_EQ(page.selectedLanguageIndex(), index) << text;
        EXPECT_EQ(page.shownLanguageItem(), page.languageItems().at(static_cast<std::size_t>(index))) << text;
    }
}

TEST_F(GeneralPreferencesTest, LanguageChoicesStoreTheirIndex) {
    auto& page = open();
    page.buildLanguageItems();
    EXPECT_EQ(page.languageItems(),
              (std::vector<std::string>{"Follow System Language", "Polish  (Polski)", "English  (English)"}));

    // A choice is made by the text shown. This text is item 1, and the value stored for it is 0.
    page.changeLanguage("Polish  (Polski)");
    EXPECT_EQ(language.languageIndex(), 0);
    EXPECT_EQ(saved()["languageKey"], 0);
    EXPECT_EQ(page.selectedLanguageIndex(), 1);

    page.buildLanguageItems();  // now in Polish
    // The first item is taken from the rebuilt list, because its text is translated and the
    // English wording would no longer match.
    page.changeLanguage(page.languageItems()[0]);
    // Following the system is kept as -1, both in the language state and in the file, and not as
    // the language that happens to result from it.
    EXPECT_EQ(language.languageIndex(), -1);
    EXPECT_EQ(saved()["languageKey"], -1);
    EXPECT_EQ(page.selectedLanguageIndex(), 0);
}

}  // namespace
}  // namespace luxa::pages
