// SIGTERM, SIGINT and SIGHUP reach the program as calls on its event loop, in
// the order they came, instead of ending it; the handlers that were there before
// come back when the watcher goes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <system_error>
#include <vector>

#include "process/ExitSignals.h"

namespace luxa::process {
namespace {

void (*handlerOf(int signal))(int) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

TEST(ExitSignals, EachSignalBecomesACallOnTheEventLoopAndTheProcessLivesOn) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const std::vector<int> sent{SIGTERM, SIGINT, SIGHUP, SIGTERM};
    std::vector<void (*)(int)> before;
    for (const int signal : ExitSignalWatcher::kSignals) before.push_back(handlerOf(signal));

    std::vector<int> heard;
    {
        ExitSignalWatcher watcher([&](int signal) {
            heard.push_back(signal);
            if (heard.size() == sent.size()) QCoreApplication::quit();
        });
        EXPECT_THROW(ExitSignalWatcher([](int) {}), std::system_error) << "one watcher at a time";

        for (const int signal : sent) ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(heard.empty()) << "nothing but the pipe write happens in the handler";
        QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); });  // safety net
        ASSERT_EQ(QCoreApplication::exec(), 0);
        EXPECT_EQ(heard, sent);
    }
    for (std::size_t i = 0; i < ExitSignalWatcher::kSignals.size(); ++i) {
        EXPECT_EQ(handlerOf(ExitSignalWatcher::kSignals[i]), before[i]) << "signal " << ExitSignalWatcher::kSignals[i];
    }
}

}  // namespace
}  // namespace luxa::process
