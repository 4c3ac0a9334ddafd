#pragma once
// The QApplication of a widget test program, on the offscreen platform so that
// no display is needed. Made on the first call and never destroyed: Qt allows one
// per process, every test case of the program shares it, and widgets a case
// leaves for deletion later must not outlive it.

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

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

// Runs the event loop for `ms` (animations and delayed steps of real widgets).
inline void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The child of `root` named `name`; a test failure when there is none.
template <typename T = QAbstractButton>
T* child(QWidget& root, const char* name) {
    auto* found = root.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}  // namespace luxa::test
