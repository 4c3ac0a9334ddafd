// The tray on a real X server: without a tray host a close asked to go to the
// tray minimises instead of hiding the window beyond reach; with `trayer` as the
// host the icon shows, and the menu's "Exit App" runs the exit sequence to the
// window's end.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <cstdlib>
#include <fstream>

#include "ChildProcess.h"
#include "ShellFakes.h"
#include "WaitForEvents.h"
#include "XvfbDisplay.h"
#include "model/KeyedThrottle.h"
#include "services/QtTrayIcon.h"
#include "shell/titlebar/TitleBarActions.h"
#include "shell/titlebar/TrayService.h"

namespace luxa::shell::test {
namespace {

using namespace std::chrono_literals;
using luxa::test::waitFor;

// Searches the menus among the top-level widgets and returns the first action whose text matches
// exactly, or null if there is none. The texts depend on the language, so the caller must ask for
// those of the language it has set.
QAction* menuAction(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* action : menu->actions()) {
                if (action->text() == text) return action;
            }
        }
    }
    return nullptr;
}

TEST(Tray, WithoutAHostCloseMinimisesWithTrayerExitAppEndsTheProgram) {
    if (!std::filesystem::exists("/usr/bin/trayer")) GTEST_SKIP() << "trayer is not installed (scripts/setup.sh)";
    luxa::test::XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    luxa::test::TempDir work;
    // Qt chooses its platform and display when the application is constructed, so these variables
    // must be set before that.
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_RUNTIME_DIR", work.path().c_str(), 1);
    // QApplication keeps referring to argc and argv for its whole life, so they are static and the
    // name is a writable array.
    static int argc = 1;
    static char name[] = "shell_tray_tests";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    ShellHarness h;
    // The preferences ask for the tray from the start, so the change from minimise to hideToTray
    // below comes only from a host being there.
    h.stores.preferences().saveIsSysTray(true);
    h.stores.preferences().setSysTrayHandleOption(true);
    ServiceWindowActions window(&h.windowControl, h.window);
    LanguageState language(1);
    host::QtTrayIcon qtTray;
    TrayService tray(&qtTray, h.clock, window, language, LUXA_TRAY_ICON);
    model::KeyedThrottle keyed(h.clock);
    ActionThrottle throttle(keyed);
    TitleBarActions actions(h.stores.preferences(), &tray, window, throttle);

    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a bare X server has no tray";
    EXPECT_EQ(actions.closeDecision(), CloseAction::minimise);

    luxa::test::ChildProcess::Options options;
    options.environment = {{"DISPLAY", display.name()}};
    options.stderrFile = work / "trayer.err";
    luxa::test::ChildProcess trayer("/usr/bin/trayer", options);
    // The host is a separate process that starts in real time; if it never appears, its error
    // output is shown.
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10s)) << luxa::test::readFile(work / "trayer.err");

    tray.applyTrayVisibility(true);
    // Two clocks are at work: the menu delay runs on the fake one, while the icon's arrival in the
    // host needs real time and is waited for.
    h.clock.advance(TrayService::kMenuDelay);
    EXPECT_TRUE(waitFor([&] { return qtTray.isShown(); }, 5s));
    EXPECT_EQ(actions.closeDecision(), CloseAction::hideToTray);

    QAction* exit = menuAction("Exit App");
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(menuAction("Show App"), nullptr);
    // Times are in milliseconds. The window's end is expected exactly 600 after this moment, so it
    // is read just before the action is triggered.
    const long t0 = h.clock.elapsed().count();
    exit->trigger();
    h.clock.advance(600ms);
    EXPECT_EQ(h.windowControl.destroyedAt, std::vector<long>{t0 + 600}) << "the exit sequence ran to the window's end";
    tray.removeTrayIcon();
}

}  // namespace
}  // namespace luxa::shell::test
