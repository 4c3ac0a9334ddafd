#pragma once
// A person's mouse and keyboard on the session's X server: xdotool sends them
// through XTEST, so they reach the program as a person's do, through the X server,
// its pointer and its keyboard focus (not straight to a widget as QTest's do).
// Places are taken from where a widget is drawn, mapped to the screen.

#include <QPoint>

#include <chrono>
#include <string>
#include <vector>

class QWidget;

namespace luxa::test {

class LuxaSession;

class PersonInput {
public:
    explicit PersonInput(LuxaSession& luxa) : luxa_(luxa) {}

    // Whether xdotool is there to be used.
    static bool available();

    // A left click at a point of the screen, the button held down as long as a
    // person's finger holds it (the program runs meanwhile).
    static constexpr std::chrono::milliseconds kHeld{120};
    bool clickAt(QPoint screen, std::chrono::milliseconds held = kHeld);
    // A left click at `local` in `widget` (its middle by default).
    bool click(const QWidget* widget, std::chrono::milliseconds held = kHeld);
    bool click(const QWidget* widget, QPoint local, std::chrono::milliseconds held = kHeld);
    // The left button pressed at `local` of `widget`, and let go (wherever the
    // pointer is), for a click the test holds while something happens.
    bool press(const QWidget* widget, QPoint local);
    bool release();
    // Keys (xdotool names: "Escape", "Return", "ctrl+a") and text, typed with the
    // pointer resting on the window as a person's would: an X server without a
    // window manager gives the keyboard to the window under the pointer.
    bool keys(const std::vector<std::string>& names);
    bool type(const std::string& text);

private:
    bool restOnWindow();
    bool run(std::vector<std::string> arguments);

    LuxaSession& luxa_;
};

// Where `local` of `widget` is on the screen.
QPoint onScreen(const QWidget* widget, QPoint local);

}  // namespace luxa::test
