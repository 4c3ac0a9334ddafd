/*
 * Turns each gesture into one xdotool command line, run as a child process on the session's
 * display. The public methods map widget positions to screen coordinates and build the arguments,
 * and `run` starts the tool and keeps the session going until it ends. Each gesture reports true
 * only if xdotool exited with 0; a null widget or missing window gives false without starting it.
 */
#include "PersonInput.h"

#include <QWidget>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "LuxaSession.h"

namespace luxa::test {

namespace {
constexpr const char* kXdotool = "/usr/bin/xdotool";
}

bool PersonInput::available() { return std::filesystem::exists(kXdotool); }

bool PersonInput::run(std::vector<std::string> arguments) {
    ChildProcess::Options options;
    options.arguments = std::move(arguments);
    options.environment = {{"DISPLAY", luxa_.displayName()}};
    ChildProcess tool(kXdotool, options);
    // The program runs meanwhile, as it does while a person's finger is down.
    luxa_.waitUntil([&] { return !tool.running(); }, std::chrono::seconds(10));
    // The wait's own result is dropped: the exit status, read here without waiting longer,
    // decides.
    return tool.waitForExit(std::chrono::milliseconds(0)) == std::optional<int>(0);
}

bool PersonInput::clickAt(QPoint screen, std::chrono::milliseconds held) {
    // xdotool's sleep takes seconds, so 120 ms becomes "0.120000".
    const std::string seconds = std::to_string(static_cast<double>(held.count()) / 1000.0);
    // One chained command presses and releases, so the hold is timed inside xdotool.
    return run({"mousemove", std::to_string(screen.x()), std::to_string(screen.y()), "mousedown", "1", "sleep", seconds,
                "mouseup", "1"});
}

bool PersonInput::click(const QWidget* widget, std::chrono::milliseconds held) {
    return widget != nullptr && click(widget, widget->rect().center(), held);
}

bool PersonInput::click(const QWidget* widget, QPoint local, std::chrono::milliseconds held) {
    return widget != nullptr && clickAt(onScreen(widget, local), held);
}

bool PersonInput::press(const QWidget* widget, QPoint local) {
    if (widget == nullptr) return false;
    const QPoint at = onScreen(widget, local);
    // The button stays down after xdotool exits, until `release` is called.
    return run({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "mousedown", "1"});
}

bool PersonInput::release() { return run({"mouseup", "1"}); }

bool PersonInput::restOnWindow() {
    const QWidget* window = luxa_.window();
    if (window == nullptr) return false;
    // Near a corner, away from the dialogs in the middle and the title bar's buttons.
    const QPoint corner = onScreen(window, QPoint(20, window->height() - 20));
    // In a window 720 high this is local point (20, 700).
    return run({"mousemove", std::to_string(corner.x()), std::to_string(corner.y())});
}

bool PersonInput::keys(const std::vector<std::string>& names) {
    if (!restOnWindow()) return false;
    std::vector<std::string> arguments{"key"};
    // All names follow a single "key" command, so they are sent in the order given.
    arguments.insert(arguments.end(), names.begin(), names.end());
    return run(std::move(arguments));
}

bool PersonInput::type(const std::string& text) { return restOnWindow() && run({"type", text}); }

QPoint onScreen(const QWidget* widget, QPoint local) { return widget->mapToGlobal(local); }

}  // namespace luxa::test
