#pragma once
// The QApplication of a widget test program, on the offscreen platform so that
// no display is needed. Made on the first call and never destroyed: Qt allows one
// per process, every test case of the program shares it, and widgets a case
// leaves for deletion later must not outlive it.

#include <QApplication>

#include <cstdlib>

namespace luxa::test {

inline QApplication& offscreenApp() {
    static int argc = 1;
    static char name[] = "luxa_widget_tests";
    static char* argv[] = {name, nullptr};
    // A platform chosen by the caller's environment stays.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static auto* application = new QApplication(argc, argv);
    return *application;
}

}  // namespace luxa::test
