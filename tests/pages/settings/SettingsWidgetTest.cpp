// The settings home as widgets, offscreen, over temporary files: a click on a
// tab shows its page, a switch click lands in config.json, and a game added
// through the add button gets its row with working controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <fstream>
#include <set>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/i18n/TranslationTable.h"
#include "pages/settings/RegisterSettingsPages.h"
#include "pages/settings/widgets/GamePreferencesPage.h"
#include "pages/settings/widgets/GeneralPreferencesPage.h"
#include "pages/settings/widgets/SettingHomePage.h"
#include "shell/controls/ToggleSwitch.h"
#include "shell/dialogs/Toast.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Builds the settings widgets over stores in a temporary folder, works them with synthetic clicks
// and emitted signals, and reads the outcome back from the widgets, the states and the stores. The
// tests share one order of setup: application, screen size, JSON files, stores, page registration,
// context, and the home page last. The fake clock has to be advanced for delayed work, and Qt
// events processed for queued work. The first test follows one game row from adding to deletion,
// the second compares visible texts with the translation tables, and the third repeats the clicks
// over a file with one wrong field.
TEST(SettingsWidgets, TabsSwitchesAndAGameRowWorkByClicks) {
    // Qt allows no widget before the application object exists, so this comes first.
    luxa::test::offscreenApp();
    // The scale belongs to the thread. The window size is computed from the screen given here, so
    // the two calls keep this order, ahead of any widget.
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    luxa::test::TempDir dir;
    // An ofstream does not create missing folders; without these the writes below would fail
    // silently.
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "assets");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the stores are built.
    std::ofstream(dir / "user" / "config.json") << "{}";
    std::ofstream(dir / "assets" / "gameKeyConfig.json")
        << R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]},{"id":2,"name":"FPS","gameKeyModelList":[]}]})";
    model::ConfigStores stores(model::ConfigFolders{dir / "user", dir / "assets"});

    registerSettingsPages();
    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    // The services are plain pointers into stores, which is declared before home and so outlives
    // it.
    context.services.stores = &stores;
    context.services.preferences = &stores.preferences();

    SettingHomePage home(context);
    home.resize(1280, 720);
    home.show();
    home.showPage();
    // The first page is shown 100 ms after the home, so the clock has to reach that point.
    clock.advance(100ms);
    auto* stack = home.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 0);

    // A background-lighting switch, clicked.
    auto* general = dynamic_cast<GeneralPreferencesPage*>(home.tabPage(0));
    ASSERT_NE(general, nullptr);
    shell::ToggleSwitch* gameLight = general->switchOf(GeneralSwitch::gameLight);
    ASSERT_NE(gameLight, nullptr);
    // The empty config.json leaves this switch off, so one click turns it on. The widget and the
    // store are both checked, since either could change without the other.
    QTest::mouseClick(gameLight, Qt::LeftButton);
    EXPECT_TRUE(gameLight->isOn());
    EXPECT_TRUE(stores.preferences().isGiveLightToGameMode());

    // The game preferences tab, by a click on its tab.
    QTest::mouseClick(reinterpret_cast<QWidget*>(home.tabButton(1)), Qt::LeftButton);
    // The state and the visible stack hold the tab separately, and a click has to move both.
    EXPECT_EQ(home.homeState().currentTab(), 1);
    EXPECT_EQ(stack->currentIndex(), 1);
    auto* games = dynamic_cast<GamePreferencesPage*>(home.tabPage(1));
    ASSERT_NE(games, nullptr);

    // An add with a scripted file choice; the icon comes from the real procwatch.
    const std::string exe = (dir / "mygame.exe").string();
    std::ofstream(exe) << "#!/bin/sh\n";
    // Stands in for the file dialog, which would otherwise wait for a user. The path is captured
    // by value, so the callback does not depend on the local string.
    games->gameState().setChooseExecutable([exe] { return std::optional<ChosenFile>({exe, "mygame.exe"}); });
    QTest::mouseClick(games->findChild<QPushButton*>("addGame"), Qt::LeftButton);
    // Lets queued events run, so that the new row exists before its controls are looked up.
    QApplication::processEvents();
    ASSERT_EQ(games->gameState().entries().size(), 1u);
    // The entry's name is the file name without its extension: "mygame.exe" becomes "mygame".
    EXPECT_EQ(games->gameState().entries()[0].exeName, "mygame");
    EXPECT_TRUE(std::filesystem::exists(games->gameState().entries()[0].exeImgPath));

    // The lookup goes by object name and returns one match, which is enough while there is a
    // single row.
    auto* autoGame = games->findChild<shell::ToggleSwitch*>("autoGame");
    ASSERT_NE(autoGame, nullptr);
    QTest::mouseClick(autoGame, Qt::LeftButton);
    auto* dropdown = games->findChild<QComboBox*>("gameDropdown");
    ASSERT_NE(dropdown, nullptr);
    ASSERT_EQ(dropdown->count(), 2);
    // A combo box emits activated only for a user's choice, not when code sets the index, so the
    // signal is raised by hand.
    emit dropdown->activated(1);
    const auto stored = stores.gamePreferencesStore().parseGamePreferences();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].isAutoGame);
    // Dropdown index 1 is the second game of the assets file, whose id is 2. The id is stored, not
    // the index.
    EXPECT_EQ(stored[0].gameModeId, 2);

    QTest::mouseClick(games->findChild<QPushButton*>("deleteGame"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(stores.gamePreferencesStore().parseGamePreferences().empty());
    // Writes out what is still pending while the temporary folder is in scope.
    stores.gamePreferencesStore().flush();
    stores.preferencesStore().flush();
}

// Every tab of the settings home is built at once; a language switch relabels
// them all, also the tabs never opened yet. No label or button may keep an
// English text whose Polish text differs.
TEST(SettingsWidgets, ALanguageSwitchRelabelsEveryTabShownOrNot) {
    luxa::test::offscreenApp();
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    luxa::test::TempDir dir;
    std::filesystem::create_directories(dir / "user");
    std::filesystem::create_directories(dir / "assets");
    std::ofstream(dir / "user" / "config.json") << "{}";
    std::ofstream(dir / "assets" / "gameKeyConfig.json") << R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]}]})";
    // One saved game gives the games tab a row, so the texts of the row's controls are checked as
    // well.
    std::ofstream(dir / "user" / "gamePreferencesConfig.json")
        << R"({"gamePreferences":[{"exeName":"StarRacer","exeImgPath":"","isAutoGame":true,"speedRate":0.65,)"
           R"("gameModeId":1,"isMusicSync":false}]})";
    model::ConfigStores stores(model::ConfigFolders{dir / "user", dir / "assets"});
    registerSettingsPages();
    FakeScheduler clock;
    shell::LanguageState language{1};  // English
    shell::PageContext context{language, clock};
    context.services.stores = &stores;
    context.services.preferences = &stores.preferences();

    // The first round switches the language on a home that was never shown, the second after its
    // first tab was opened.
    for (bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "the first tab shown" : "nothing shown yet");
        // The round before ended in Polish. The home must be built in English, or there would be
        // nothing to relabel.
        language.setLanguageIndex(1);
        SettingHomePage home(context);
        home.resize(1280, 720);
        if (shownFirst) {
            home.show();
            home.showPage();
            clock.advance(100ms);
        }
        language.setLanguageIndex(0);  // Polish
        // Gives relabelling that was put on the scheduler time to run before the texts are read.
        clock.advance(100ms);

        const auto& table = model::TranslationTable::instance();
        const model::TranslationMap* english = table.find("en");
        const model::TranslationMap* polish = table.find("pl");
        ASSERT_NE(english, nullptr);
        ASSERT_NE(polish, nullptr);
        std::vector<QString> texts;
        // findChildren searches the whole tree and includes hidden widgets, so tabs behind the
        // current one are covered.
        for (auto* label : home.findChildren<QLabel*>()) texts.push_back(label->text());
        for (auto* button : home.findChildren<QAbstractButton*>()) texts.push_back(button->text());
        for (auto* tab : {home.tabPage(0), home.tabPage(1), home.tabPage(2), home.tabPage(3)}) {
            ASSERT_NE(tab, nullptr);
        }
        // An English text can also be the Polish text of another key. If one key were "Start" in
        // English and another "Start" in Polish, seeing "Start" would prove nothing, so such texts
        // are skipped.
        std::set<std::string> polishTexts;
        for (const std::string& key : polish->keys()) polishTexts.insert(std::string(*polish->find(key)));
        int checked = 0;
        for (const QString& text : texts) {
            // The product's own name is the same in every language.
            if (text.isEmpty() || text == "LUXA") continue;
            for (const std::string& key : english->keys()) {
                const auto en = english->find(key);
                const auto pl = polish->find(key);
                // A text both languages use (the product's name) says nothing.
                if (!en || !pl || *en == *pl || polishTexts.contains(std::string(*en))) continue;
                ++checked;
                // Only the English text is ruled out. Equality with a Polish text is not demanded,
                // because a label may show something outside the table, such as a game's name.
                EXPECT_NE(text.toStdString(), std::string(*en)) << "still English: " << key;
            }
        }
        // Guards against passing without a comparison, as would happen with no texts or an empty
        // table.
        EXPECT_GT(checked, 0);
    }
}

// The game preferences file damaged one field at a time (a value of the wrong
// type): the tab is opened and its switches, its game choice, its add and its
// delete are tapped. Nothing ends the program; what went wrong is in the error
// log and the user is told with a notice.
TEST(SettingsWidgets, ADamagedGamePreferencesFileNeverEndsTheProgramFromATap) {
    luxa::test::offscreenApp();
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    struct Damage {
        const char* field;
        const char* value;
    };
    // Each value is valid JSON of the wrong type, so the file as a whole still parses and only the
    // one field is bad.
    const std::vector<Damage> damages{{"exeName", "7"},      {"exeImgPath", "[1]"},   {"isAutoGame", "\"yes\""},
                                      {"speedRate", "\"x\""}, {"gameModeId", "{}"},    {"isMusicSync", "3.5"}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.field);
        // A new folder for each round keeps the damage and the saved changes of one field out of
        // the next.
        luxa::test::TempDir dir;
        std::filesystem::create_directories(dir / "user");
        std::filesystem::create_directories(dir / "assets");
        std::ofstream(dir / "user" / "config.json") << "{}";
        std::ofstream(dir / "assets" / "gameKeyConfig.json")
            << R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]},{"id":2,"name":"FPS","gameKeyModelList":[]}]})";
        std::string entry = R"({"exeName":"StarRacer","exeImgPath":"","isAutoGame":true,"speedRate":0.65,)"
                            R"("gameModeId":1,"isMusicSync":false})";
        // Includes the quotes and the colon, so the match ends exactly where the value begins.
        const std::string quoted = std::string("\"") + damage.field + "\":";
        const auto at = entry.find(quoted);
        ASSERT_NE(at, std::string::npos);
        // The value ends at the next comma, or at the brace for the last field. This holds because
        // no original value contains either. For speedRate, the four characters 0.65 are replaced
        // by "x" in quotes.
        const auto end = entry.find_first_of(",}", at + quoted.size());
        entry.replace(at + quoted.size(), end - at - quoted.size(), damage.value);
        std::ofstream(dir / "user" / "gamePreferencesConfig.json") << R"({"gamePreferences":[)" << entry << "]}";
        std::vector<std::string> logged;
        // Set before the stores are built, so that errors from reading the file are caught along
        // with those from the clicks.
        model::setErrorHook([&](const model::ErrorReport& report) { logged.push_back(report.error); });

        model::ConfigStores stores(model::ConfigFolders{dir / "user", dir / "assets"});
        registerSettingsPages();
        FakeScheduler clock;
        shell::LanguageState language{1};
        shell::PageContext context{language, clock};
        context.services.stores = &stores;
        context.services.preferences = &stores.preferences();
        QWidget window;
        window.resize(1280, 720);
        // The window is the Qt parent and deletes the home at the end of the round. It is also the
        // root in which the notice is looked for below.
        auto* home = new SettingHomePage(context, &window);
        home->resize(1280, 720);
        window.show();
        home->showPage();
        clock.advance(100ms);
        QTest::mouseClick(reinterpret_cast<QWidget*>(home->tabButton(1)), Qt::LeftButton);
        clock.advance(100ms);
        auto* games = dynamic_cast<GamePreferencesPage*>(home->tabPage(1));
        ASSERT_NE(games, nullptr);
        const std::string exe = (dir / "mygame.exe").string();
        std::ofstream(exe) << "#!/bin/sh\n";
        games->gameState().setChooseExecutable([exe] { return std::optional<ChosenFile>({exe, "mygame.exe"}); });
        QTest::mouseClick(games->findChild<QPushButton*>("addGame"), Qt::LeftButton);
        QApplication::processEvents();
        for (auto* toggle : games->findChildren<shell::ToggleSwitch*>()) QTest::mouseClick(toggle, Qt::LeftButton);
        for (auto* dropdown : games->findChildren<QComboBox*>()) {
            // Index 1 exists only with at least two choices, so shorter dropdowns are left alone.
            if (dropdown->count() > 1) emit dropdown->activated(1);
        }
        for (auto* remove : games->findChildren<QPushButton*>("deleteGame")) QTest::mouseClick(remove, Qt::LeftButton);
        QApplication::processEvents();
        // Runs work that the clicks scheduled for later, so its errors still reach the log.
        clock.advance(1s);

        // The hook refers to the local vector, so it is removed before that vector goes out of
        // scope.
        model::setErrorHook({});
        ASSERT_FALSE(logged.empty()) << "the damage is reported";
        bool named = false, fromInput = false;
        for (const std::string& line : logged) {
            named = named || line.find(damage.field) != std::string::npos;
            // With start position 0, rfind matches only at the beginning, so this asks whether the
            // line starts with "input".
            fromInput = fromInput || line.rfind("input", 0) == 0;
        }
        EXPECT_TRUE(named) << "the log names the damaged field: " << logged.front();
        // A notice is demanded only if some error was logged as coming from input. Damage reported
        // in another way needs just the log entry.
        if (fromInput) {
            EXPECT_NE(window.findChild<QWidget*>("Toast"), nullptr) << "the user is told";
        }
        stores.gamePreferencesStore().flush();
        stores.preferencesStore().flush();
    }
}

}  // namespace
}  // namespace luxa::pages
