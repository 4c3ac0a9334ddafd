// The title bar's decisions (lit tab, logo block, drag, close) and the tray icon's
// life and menu, on fakes and the fake scheduler.

#include <gtest/gtest.h>

#include <fstream>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/KeyedThrottle.h"
#include "model/PreferencesService.h"
#include "shell/titlebar/TitleBarActions.h"
#include "shell/titlebar/TitleBarRules.h"
#include "shell/titlebar/TrayService.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Tabs are counted without the hidden home tab, pages with it. With 2 of 3 tabs shown, page 2
// lights tab 1, while page 0 still lights tab 0. A page outside the range, such as 5 or -2, lights
// none and gives -1.
TEST(TitleBar, LitTabFollowsTheSelectedPageAcrossAHiddenHomeTab) {
    struct Case {
        int shown, all, selected, lit;
    };
    const Case cases[] = {
        {3, 3, 2, 2}, {2, 3, 2, 1}, {3, 3, 0, 0}, {2, 3, 0, 0}, {3, 3, 1, 1}, {2, 3, 5, -1}, {3, 3, -2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(litTabIndex(c.shown, c.all, c.selected), c.lit) << c.shown << " tabs, page " << c.selected;
    }
}

TEST(TitleBar, LogoBlockShowsTheLinkOrTheModelNameOrTheLogoAlone) {
    EXPECT_EQ(logoBlockFor(true, 2).kind, LogoBlockKind::linked) << "linked wins over a current product";
    EXPECT_EQ(logoBlockFor(false, std::nullopt).kind, LogoBlockKind::logoAlone);
    // An unknown type ends like no product at all, so the block never shows an empty name.
    EXPECT_EQ(logoBlockFor(false, 12345).kind, LogoBlockKind::logoAlone) << "a type without a model name";
    const LogoBlock named = logoBlockFor(false, 2);
    EXPECT_EQ(named.kind, LogoBlockKind::logoWithName);
    // Checks only that there is a name, which keeps the test free of the model table's wording.
    EXPECT_FALSE(named.modelName.empty());
}

// The new position is the window's position plus the pointer's distance from the grab point: 500 +
// (110 - 100) = 510 and 300 + (25 - 20) = 305.
TEST(TitleBar, DragMovesTheWindowByThePointersOffsetFromTheGrabPoint) {
    WindowDrag drag;
    drag.start({100, 20}, {500, 300});
    const desktop::Point first = drag.moveTo({110, 25});
    EXPECT_DOUBLE_EQ(first.x, 510);
    EXPECT_DOUBLE_EQ(first.y, 305);
    // Tells the drag where the window now is. The next step starts from 510, 305 and gives 510 + 3
    // = 513 and 305 + 0 = 305; from the old position it would give 503, 300.
    drag.windowMoved(first);
    // The window moved under the pointer, so the pointer is back near the grab point.
    const desktop::Point second = drag.moveTo({103, 20});
    EXPECT_DOUBLE_EQ(second.x, 513);
    EXPECT_DOUBLE_EQ(second.y, 305);
}

// Logs the actions the tests compare, in call order; moves and position queries leave no entry.
struct RecordingWindow final : WindowActions {
    void hideWindow() override { log.push_back("hide"); }
    void minimiseWindow() override { log.push_back("minimise"); }
    void showMainWindow() override { log.push_back("show"); }
    desktop::Point windowPosition() override { return {}; }
    void moveWindow(double, double) override {}
    void exitApp() override { log.push_back("exit"); }
    std::vector<std::string> log;
};

// Keeps a log of calls for checking order and counts, and the last menu and listener so that a
// test can play the user. The shown flag follows setIcon and remove, while available is the test's
// to set.
struct FakeTray final : desktop::TrayIconService {
    void setIcon(const std::string& path) override {
        log.push_back("icon " + path);
        shown = true;
    }
    void setToolTip(const std::string& text) override { log.push_back("tooltip " + text); }
    void setContextMenu(const std::vector<desktop::TrayMenuItem>& items) override {
        std::string line = "menu";
        // One line for the whole menu, for example "menu [1:Show App] [-] [2:Exit App]", so a
        // single comparison covers ids, labels and order.
        for (const auto& i : items) line += " [" + (i.separator ? std::string("-") : i.key + ":" + i.label) + "]";
        log.push_back(line);
        menu = items;
    }
    void popUpContextMenu() override { log.push_back("popup"); }
    void setListener(std::function<void(desktop::TrayEvent, const std::string&)> l) override { listener = std::move(l); }
    void remove() override {
        log.push_back("remove");
        shown = false;
    }
    bool isShown() const override { return shown; }
    bool isAvailable() const override { return available; }

    std::vector<std::string> log;
    std::vector<desktop::TrayMenuItem> menu;
    std::function<void(desktop::TrayEvent, const std::string&)> listener;
    bool shown = false;
    bool available = true;
};

TEST(Tray, IconOnceMenuAfter50MsRelabelledOnALanguageChange) {
    FakeScheduler clock;
    FakeTray tray;
    RecordingWindow window;
    LanguageState language(1);
    TrayService service(&tray, clock, window, language, "/data/assets/images/icon_LUXA.ico");

    service.applyTrayVisibility(true);
    EXPECT_EQ(tray.log, (std::vector<std::string>{"icon /data/assets/images/icon_LUXA.ico"}));
    // The menu and then the tooltip arrive at 50 ms, which makes three entries with the icon.
    clock.advance(50ms);
    EXPECT_EQ(tray.log.back(), "tooltip LUXA");
    EXPECT_EQ(tray.log[1], "menu [1:Show App] [-] [2:Exit App]");

    // Every main page build applies the setting again: nothing is re-created.
    service.applyTrayVisibility(true);
    clock.advance(100ms);
    EXPECT_EQ(tray.log.size(), 3u);

    // Exactly one entry is added, and without advancing the clock: the relabelled menu is set at
    // once, with no new icon or tooltip.
    language.setLanguageIndex(0);
    EXPECT_EQ(tray.log.size(), 4u);
    // rfind with position 0 is a prefix test, so the id is fixed while the label may be anything.
    EXPECT_EQ(tray.log.back().rfind("menu [1:", 0), 0u) << "same ids, new labels: " << tray.log.back();
    EXPECT_NE(tray.log.back(), tray.log[1]);

    service.applyTrayVisibility(false);
    EXPECT_EQ(tray.log.back(), "remove");
    // The service still hears language changes after the removal, so it has to hold back the menu
    // itself.
    language.setLanguageIndex(1);
    EXPECT_EQ(tray.log.back(), "remove") << "no menu for a removed icon";
}

TEST(Tray, EventsShowTheWindowOrExitAndUnknownItemsAreIgnored) {
    FakeScheduler clock;
    FakeTray tray;
    RecordingWindow window;
    LanguageState language(1);
    TrayService service(&tray, clock, window, language, "icon.ico");
    service.setTrayIcon();
    // The menu must have been set before its keys are read below.
    clock.advance(50ms);

    tray.listener(desktop::TrayEvent::leftClick, "");
    tray.listener(desktop::TrayEvent::rightClick, "");
    tray.listener(desktop::TrayEvent::menuItemClick, "42");
    tray.listener(desktop::TrayEvent::menuItemClick, tray.menu[0].key);
    // Index 2, because the separator takes index 1. The right click and the unknown "42" add
    // nothing to the window log, which leaves show, show, exit.
    tray.listener(desktop::TrayEvent::menuItemClick, tray.menu[2].key);
    EXPECT_EQ(window.log, (std::vector<std::string>{"show", "show", "exit"}));
    EXPECT_EQ(tray.log.back(), "popup");
}

TEST(TitleBar, CloseHidesToATrayThatIsThereElseMinimisesOrExits) {
    struct Case {
        const char* sysTray;  // JSON text of "isSysTray"
        bool handleOption;
        bool trayAvailable;
        const char* action;
    };
    const Case cases[] = {
        {"true", true, true, "hide"},
        {"true", false, true, "exit"},
        {"false", true, true, "exit"},
        {"true", true, false, "minimise"},  // asked for a tray, none on this desktop
        {"\"yes\"", true, true, "hide"},    // not a boolean: the default, true
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sysTray) + (c.handleOption ? " handle" : "") + (c.trayAvailable ? " tray" : ""));
        luxa::test::TempDir dir;
        {
            // The inner block closes the stream, so the text is in the file before the store opens
            // it.
            std::ofstream(dir / "config.json") << "{\"isSysTray\": " << c.sysTray
                                               << ", \"sysTrayHandleOption\": " << (c.handleOption ? "true" : "false") << "}";
        }
        model::PreferencesStore store(dir / "config.json");
        model::PreferencesService preferences(store);
        FakeScheduler clock;
        FakeTray tray;
        // Set before the service first applies the visibility, so the service meets the desktop
        // the case describes.
        tray.available = c.trayAvailable;
        RecordingWindow window;
        LanguageState language(1);
        TrayService service(&tray, clock, window, language, "icon.ico");
        // Uses the stored preference and not the case's text, so the "yes" row also goes through
        // the fallback to the default.
        service.applyTrayVisibility(preferences.getIsSysTray());
        model::KeyedThrottle keyed(clock);
        ActionThrottle throttle(keyed);
        TitleBarActions actions(preferences, &service, window, throttle);

        actions.close();
        actions.close();  // a double tap acts once
        // One entry after two calls: the second fell inside the throttle's interval.
        EXPECT_EQ(window.log, std::vector<std::string>{c.action});
        // After 350 ms a close counts again, so the log grows from one entry to two.
        clock.advance(350ms);
        actions.close();
        EXPECT_EQ(window.log.size(), 2u);
    }
}

}  // namespace
}  // namespace luxa::shell
