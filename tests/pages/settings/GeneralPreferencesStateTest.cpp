// The general preferences on the fake scheduler: what each switch stores, the
// light-on follow-up of light syncs, the tray question, start at login that
// only counts when it happened, the reset, and the language menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/FileNotices.h"
#include "model/PreferencesService.h"
#include "model/store/Json.h"
#include "pages/settings/GeneralPreferencesState.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

struct FakeStartAtLogin final : StartAtLogin {
    bool apply(bool on, const std::string& folder, const std::string& name, std::string& why) override {
        calls.push_back((on ? "on " : "off ") + folder + " " + name);
        if (!succeeds) why = "test refuses";
        return succeeds;
    }
    std::vector<std::string> calls;
    bool succeeds = true;
};

struct RecordingHost final : shell::DialogHost {
    void showDialog(Key key, const shell::DialogModel& model) override { shown.emplace_back(key, model); }
    void removeDialog(Key key) override {
        std::erase_if(shown, [key](const auto& entry) { return entry.first == key; });
    }
    std::vector<std::pair<Key, shell::DialogModel>> shown;
};

class GeneralPreferencesTest : public testing::Test {
protected:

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
        store->flush();
        std::ifstream in(dir / "config.json");
        return model::Json::parse(in);
    }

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
        EXPECT_EQ(saved().value(key, false), true) << key;
        page.toggle(row, false);
        EXPECT_FALSE(page.isOn(row)) << key;
        EXPECT_EQ(saved().value(key, true), false) << key;
    }
    EXPECT_EQ(startAtLogin.calls, (std::vector<std::string>{"on /opt/luxa LUXA", "off /opt/luxa LUXA"}));
    EXPECT_EQ(trayCalls, (std::vector<bool>{true, false}));
}

// A folder that takes no writes (read-only or full): the switch goes back to
// what the file holds, and the user hears of it once, not at every switch.
TEST_F(GeneralPreferencesTest, ASwitchWhoseSaveFailsShowsWhatIsStoredAndTheFailureIsToldOnce) {
    int told = 0;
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
    EXPECT_EQ(saved(), model::Json::parse(R"({"isCloseAppToOffLightKey":false,"isGiveLightToGameModeKey":false})"));
    EXPECT_EQ(told, 1);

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
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    auto& fresh = open("{}");
    EXPECT_TRUE(fresh.isOn(GeneralSwitch::tray)) << "the tray is on when the key is absent";
}

TEST_F(GeneralPreferencesTest, LightSyncsTurnsLightOnAHundredMillisecondsLater) {
    auto& page = open();
    page.toggle(GeneralSwitch::lightSyncs, true);
    clock.advance(99ms);
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightOn));
    EXPECT_EQ(saved().value("isStartAppLightKey", false), false);
    clock.advance(1ms);
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOn));
    EXPECT_EQ(saved().value("isStartAppSyncKey", false), true);
    EXPECT_EQ(saved().value("isStartAppLightKey", false), true);

    page.toggle(GeneralSwitch::lightOn, false);
    clock.advance(1s);
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightSyncs)) << "light on goes off on its own";
    EXPECT_EQ(saved().value("isStartAppLightKey", true), false);

    page.toggle(GeneralSwitch::lightSyncs, false);
    clock.advance(1s);
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightOn)) << "switching syncs off touches nothing else";
}

TEST_F(GeneralPreferencesTest, StartAtLoginThatFailsKeepsTheSwitchAndTellsTheUser) {
    auto& page = open();
    startAtLogin.succeeds = false;
    page.toggle(GeneralSwitch::systemStart, true);
    EXPECT_FALSE(page.isOn(GeneralSwitch::systemStart));
    EXPECT_FALSE(saved().contains("isSystemStartKey")) << "nothing stored for a change that did not happen";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], language.translate("systemStartFailed"));

    startAtLogin.succeeds = true;
    page.toggle(GeneralSwitch::systemStart, true);
    startAtLogin.succeeds = false;
    page.toggle(GeneralSwitch::systemStart, false);
    EXPECT_TRUE(page.isOn(GeneralSwitch::systemStart)) << "the entry is still there";
    EXPECT_EQ(saved().value("isSystemStartKey", false), true);
    EXPECT_EQ(notices.size(), 2u);
}

TEST_F(GeneralPreferencesTest, TrayOnAsksTheCloseButtonQuestionEveryTime) {
    auto& page = open();
    page.toggle(GeneralSwitch::tray, false);
    clock.advance(200ms);
    EXPECT_TRUE(host.shown.empty()) << "switching the tray off asks nothing";

    page.toggle(GeneralSwitch::tray, true);
    clock.advance(100ms);
    ASSERT_EQ(host.shown.size(), 1u);
    const shell::DialogModel question = host.shown[0].second;
    EXPECT_EQ(question.title, language.translate("exit"));
    ASSERT_EQ(question.buttons.size(), 2u);
    EXPECT_EQ(question.buttons[0].text, language.translate("minimizeTray"));
    EXPECT_EQ(question.buttons[1].text, language.translate("exitApplication"));
    question.buttons[1].onTap();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(saved().value("sysTrayHandleOption", true), false);
    EXPECT_EQ(saved().value("isSysTray", false), true);

    page.toggle(GeneralSwitch::tray, true);
    clock.advance(100ms);
    ASSERT_EQ(host.shown.size(), 1u) << "asked again";
    host.shown[0].second.buttons[0].onTap();
    EXPECT_EQ(saved().value("sysTrayHandleOption", false), true);
}

TEST_F(GeneralPreferencesTest, ResetSetsTheFixedValuesAndKeepsTheLanguage) {
    auto& page = open(R"({"languageKey": 1, "isSysTray": false, "sysTrayHandleOption": false,
                          "isSystemStartKey": true, "isStartAppSyncKey": true, "isStartAppLightKey": true,
                          "isCloseAppToOffLightKey": false, "isGiveLightToGameModeKey": true,
                          "isGiveLightToVideoModeKey": true})");
    page.resetPreferences();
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
    EXPECT_EQ(startAtLogin.calls, std::vector<std::string>{"off /opt/luxa LUXA"});
    EXPECT_EQ(trayCalls, std::vector<bool>{true});
    EXPECT_TRUE(host.shown.empty()) << "the reset asks nothing";
    EXPECT_TRUE(notices.empty());
}

TEST_F(GeneralPreferencesTest, AResetWhoseStartAtLoginStepFailsStillDoesTheRest) {
    auto& page = open(R"({"isSystemStartKey": true, "isStartAppSyncKey": true, "isGiveLightToVideoModeKey": true})");
    startAtLogin.succeeds = false;
    page.resetPreferences();
    EXPECT_TRUE(page.isOn(GeneralSwitch::systemStart));
    EXPECT_FALSE(page.isOn(GeneralSwitch::lightSyncs));
    EXPECT_FALSE(page.isOn(GeneralSwitch::videoLight));
    EXPECT_TRUE(page.isOn(GeneralSwitch::lightOff));
    EXPECT_EQ(saved().value("isSystemStartKey", false), true);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(GeneralPreferencesTest, StoredLanguageSelectsItsItemAndAnythingElseFollowsTheSystem) {
    const std::vector<std::pair<std::string, int>> cases{
        {"{}", 1}, {R"({"languageKey": -1})", 0}, {R"({"languageKey": 0})", 1}, {R"({"languageKey": 1})", 2},
        {R"({"languageKey": 2})", 0}, {R"({"languageKey": 99})", 0}, {R"({"languageKey": -7})", 0},
        {R"({"languageKey": "en"})", 0},
    };
    for (const auto& [text, index] : cases) {
        auto& page = open(text);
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

    page.changeLanguage("Polish  (Polski)");
    EXPECT_EQ(language.languageIndex(), 0);
    EXPECT_EQ(saved()["languageKey"], 0);
    EXPECT_EQ(page.selectedLanguageIndex(), 1);

    page.buildLanguageItems();  // now in Polish
    page.changeLanguage(page.languageItems()[0]);
    EXPECT_EQ(language.languageIndex(), -1);
    EXPECT_EQ(saved()["languageKey"], -1);
    EXPECT_EQ(page.selectedLanguageIndex(), 0);
}

}  // namespace
}  // namespace luxa::pages
