// The title bar of the real program's window under a real pointer (XTEST through
// xdotool), with and without a window manager: a drag from the bar's empty middle
// moves the window, and a page control lying under the bar still takes its click.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "LuxaSession.h"
#include "TempDir.h"
#include "XvfbDisplay.h"
// Last: Xlib's macros clash with names in the headers above.
#include "X11Windows.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWindowManager = "/usr/bin/openbox";
constexpr const char* kXdotool = "/usr/bin/xdotool";

class TitleBarOnScreen {
public:
    explicit TitleBarOnScreen(bool withWindowManager) {
        if (!display_.ok()) {
            error_ = display_.error();
            return;
        }
        windows_ = std::make_unique<X11Windows>(display_.name());
        if (withWindowManager && !startWindowManager()) return;
        LuxaStart start;
        start.display = display_.name();
        luxa_ = std::make_unique<LuxaSession>(start);
        if (!luxa_->started()) error_ = luxa_->error();
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    LuxaSession& luxa() { return *luxa_; }

    // Where the window's top-left corner is on the screen, as the X server has it.
    std::optional<std::pair<int, int>> windowOnScreen() {
        return windows_->rootPosition(static_cast<Window>(luxa_->window()->winId()));
    }
    // A point of the window on the screen.
    std::pair<int, int> onScreen(QPoint inWindow) {
        const auto corner = windowOnScreen().value_or(std::make_pair(0, 0));
        return {corner.first + inWindow.x(), corner.second + inWindow.y()};
    }

    // The pointer as a person moves it; the program's event loop runs between steps.
    void pointer(std::vector<std::string> arguments, std::chrono::milliseconds settle = 150ms) {
        ChildProcess::Options options;
        options.arguments = std::move(arguments);
        options.environment = {{"DISPLAY", display_.name()}};
        ChildProcess tool(kXdotool, options);
        EXPECT_EQ(tool.waitForExit(10s), std::optional<int>(0));
        luxa_->settle(settle);
    }
    void moveTo(std::pair<int, int> at, std::chrono::milliseconds settle = 150ms) {
        pointer({"mousemove", std::to_string(at.first), std::to_string(at.second)}, settle);
    }

private:
    bool startWindowManager() {
        if (!std::filesystem::exists(kWindowManager)) {
            error_ = "openbox is not installed (scripts/setup.sh)";
            return false;
        }
        ChildProcess::Options options;
        options.arguments = {"--sm-disable"};
        options.environment = {{"DISPLAY", display_.name()}, {"HOME", home_.path().string()},
                               {"XDG_CONFIG_HOME", (home_ / "config").string()}};
        options.stderrFile = home_ / "openbox.err";
        windowManager_ = std::make_unique<ChildProcess>(kWindowManager, options);
        // Up once it names what it supports on the root window; the program reads
        // that when it connects.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (windows_->property32(windows_->root(), "_NET_SUPPORTED").empty()) {
            if (std::chrono::steady_clock::now() > deadline || !windowManager_->running()) {
                error_ = "the window manager did not start: " + readFile(home_ / "openbox.err");
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    XvfbDisplay display_;
    TempDir home_;
    std::unique_ptr<X11Windows> windows_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<LuxaSession> luxa_;
    std::string error_;
};

// The middle of the bar's empty stretch between the last tab and minimise.
std::optional<QPoint> emptyMiddleOfTheBar(LuxaSession& luxa) {
    QWidget* window = luxa.window();
    QWidget* minimise = luxa.find("MinimiseButton");
    const std::vector<QWidget*> tabs = luxa.findAll("Tab-SettingHomePage");
    if (minimise == nullptr || tabs.empty()) return std::nullopt;
    const QRect lastTab(tabs.back()->mapTo(window, QPoint(0, 0)), tabs.back()->size());
    const QPoint minimiseAt = minimise->mapTo(window, QPoint(0, 0));
    return QPoint((lastTab.right() + minimiseAt.x()) / 2, lastTab.center().y());
}

void dragTheBarAndClickUnderIt(bool withWindowManager) {
    if (!std::filesystem::exists(kXdotool)) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
    TitleBarOnScreen screen(withWindowManager);
    ASSERT_TRUE(screen.ok()) << screen.error();
    LuxaSession& luxa = screen.luxa();
    // The splash goes after its 1.5 s; then the bar is the top of the window.
    ASSERT_TRUE(luxa.waitUntil([&] { return luxa.find("MainPage") == nullptr && luxa.find("MinimiseButton"); }, 20s))
        << luxa.errorLog();
    const std::optional<QPoint> middle = emptyMiddleOfTheBar(luxa);
    ASSERT_TRUE(middle.has_value());
    QWidget* beneath = luxa.window()->childAt(*middle);
    ASSERT_NE(beneath, nullptr);
    ASSERT_EQ(qobject_cast<QAbstractButton*>(beneath), nullptr) << "no control beneath the empty middle";
    ASSERT_NE(beneath->objectName(), "TitleBar") << "the bar leaves its empty stretches to the page";

    // Where the window rests once the window manager has placed it.
    std::optional<std::pair<int, int>> before;
    ASSERT_TRUE(luxa.waitUntil(
        [&] {
            const auto now = screen.windowOnScreen();
            luxa.settle(200ms);
            before = screen.windowOnScreen();
            return now.has_value() && now == before;
        },
        10s));
    const std::pair<int, int> from = screen.onScreen(*middle);
    constexpr int kDx = 150, kDy = 90;
    screen.moveTo(from);
    screen.pointer({"mousedown", "1"}, 300ms);
    // One step at a time, each handled before the next: a loaded machine must
    // not pile them up.
    for (int step = 1; step <= 6; ++step) {
        screen.moveTo({from.first + kDx * step / 6, from.second + kDy * step / 6}, 250ms);
    }
    screen.pointer({"mouseup", "1"}, 300ms);
    const std::pair<int, int> expected{before->first + kDx, before->second + kDy};
    EXPECT_TRUE(luxa.waitUntil([&] { return screen.windowOnScreen() == expected; }, 5s))
        << "the window went from " << before->first << "," << before->second << " to "
        << screen.windowOnScreen().value_or(std::make_pair(-1, -1)).first << ","
        << screen.windowOnScreen().value_or(std::make_pair(-1, -1)).second << ", not by " << kDx << "," << kDy;

    // A page control under the bar at that very place takes the click, and the
    // window stays where it is.
    QWidget* page = luxa.window()->childAt(*middle);
    ASSERT_NE(page, nullptr);
    auto* control = new QPushButton("page control", page);
    control->setGeometry(QRect(page->mapFrom(luxa.window(), *middle) - QPoint(30, 30), QSize(60, 60)));
    control->show();
    control->raise();
    int clicks = 0;
    QObject::connect(control, &QPushButton::clicked, [&] { ++clicks; });
    luxa.settle(200ms);
    const auto resting = screen.windowOnScreen();
    screen.moveTo(screen.onScreen(*middle));
    screen.pointer({"click", "1"}, 300ms);
    EXPECT_TRUE(luxa.waitUntil([&] { return clicks == 1; }, 5s)) << "the page control under the bar took no click";
    EXPECT_EQ(screen.windowOnScreen(), resting);
    delete control;
}

TEST(TitleBarEndToEnd, ADragFromTheEmptyMiddleMovesTheWindowWithoutAWindowManager) {
    dragTheBarAndClickUnderIt(false);
}

TEST(TitleBarEndToEnd, ADragFromTheEmptyMiddleMovesTheWindowUnderAWindowManager) {
    dragTheBarAndClickUnderIt(true);
}

}  // namespace
}  // namespace luxa::test
