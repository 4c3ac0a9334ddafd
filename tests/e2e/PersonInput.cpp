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
    // The program's event loop does not run meanwhile: the X server keeps the
    // events for it, as it does for a busy program.
    return tool.waitForExit(std::chrono::seconds(10)) == std::optional<int>(0);
}

bool PersonInput::clickAt(QPoint screen) {
    return run({"mousemove", std::to_string(screen.x()), std::to_string(screen.y()), "click", "1"});
}

bool PersonInput::click(const QWidget* widget) { return widget != nullptr && click(widget, widget->rect().center()); }

bool PersonInput::click(const QWidget* widget, QPoint local) {
    return widget != nullptr && clickAt(onScreen(widget, local));
}

bool PersonInput::restOnWindow() {
    const QWidget* window = luxa_.window();
    if (window == nullptr) return false;
    // Near a corner, away from the dialogs in the middle and the title bar's buttons.
    const QPoint corner = onScreen(window, QPoint(20, window->height() - 20));
    return run({"mousemove", std::to_string(corner.x()), std::to_string(corner.y())});
}

bool PersonInput::keys(const std::vector<std::string>& names) {
    if (!restOnWindow()) return false;
    std::vector<std::string> arguments{"key"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    return run(std::move(arguments));
}

bool PersonInput::type(const std::string& text) { return restOnWindow() && run({"type", text}); }

QPoint onScreen(const QWidget* widget, QPoint local) { return widget->mapToGlobal(local); }

}  // namespace luxa::test
