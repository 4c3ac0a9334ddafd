/*
 * Starts the program inside the test process, drives its widgets and ends it. The constructor
 * prepares display, environment and user folder before it creates the application and its window,
 * because both start from that state. Lookups walk the window's widget tree, and the waiting
 * methods come down to `waitUntil`, which keeps events running between checks. `close` runs the
 * application's main loop until an exit code arrives, and the destructor calls it for a started
 * session still open.
 */
#include "LuxaSession.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>
#include <fstream>

#include "ChildProcess.h"
#include "WaitForEvents.h"
#include "EngineHostWindow.h"
#include "EngineProject.h"
#include "paths/Paths.h"

namespace luxa::test {

namespace {

namespace fs = std::filesystem;

// Once per process: the program's runtime lives as long as the process.
bool sessionStartedBefore = false;

// QApplication keeps references to these for its whole life, so they stand at namespace scope and
// not in the constructor.
int argc = 1;
char arg0[] = "LUXA";
char* argv[] = {arg0, nullptr};

// Puts a colon between paths: "/a" and "/b" give "/a:/b", an empty list gives an empty string.
std::string joined(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& path : paths) out += (out.empty() ? "" : ":") + path;
    return out;
}

// Replaces whole top-level values: a nested object in `changes` is not merged with the shipped
// one. Also creates the user folder that the later writes need.
void writePreferences(const fs::path& userDir, const nlohmann::ordered_json& changes) {
    auto preferences = nlohmann::ordered_json::parse(readFile(paths::assetDir() / "config" / "config.json"));
    for (const auto& [key, value] : changes.items()) preferences[key] = value;
    fs::create_directories(userDir);
    std::ofstream(userDir / "config.json", std::ios::binary | std::ios::trunc) << preferences.dump(2);
}

}  // namespace

// A failed step sets `error_` and returns with `started_` still false, so a test must check
// `started()` first.
LuxaSession::LuxaSession(LuxaStart start) {
    if (start.display.empty()) {
        ownDisplay_ = std::make_unique<XvfbDisplay>();
        if (!ownDisplay_->ok()) {
            error_ = ownDisplay_->error();
            return;
        }
        displayName_ = ownDisplay_->name();
    } else {
        displayName_ = start.display;
    }
    if (sessionStartedBefore) {
        error_ = "one program per process: run a single test (--gtest_filter)";
        return;
    }
    // Set before the remaining steps, so a start that fails further down also uses up the
    // process's one session.
    sessionStartedBefore = true;

    fs::create_directory(work_ / "runtime");
    // Replaces the mode with 0700: a runtime directory must be open to its owner alone.
    fs::permissions(work_ / "runtime", fs::perms::owner_all);
    // Qt picks its platform and display while QApplication is constructed, so these must be set
    // before it.
    setenv("DISPLAY", displayName_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_RUNTIME_DIR", (work_ / "runtime").c_str(), 1);
    setenv("LUXA_EXTRA_SERIAL_PORTS", joined(start.serialPorts).c_str(), 1);
    for (const auto& [name, value] : start.environment) setenv(name.c_str(), value.c_str(), 1);
    writePreferences(work_ / "user", start.preferences);
    // Written after the preferences, so an entry named config.json replaces them.
    for (const auto& [name, content] : start.userFiles) {
        std::ofstream(work_ / "user" / name, std::ios::binary | std::ios::trunc) << content;
    }
    if (start.prepareUserFolder) start.prepareUserFolder(work_ / "user");
    inWork_.emplace(work_.path());

    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("LUXA");
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = std::make_unique<host::EngineHostWindow>(host::EngineProject::fromDataDir(paths::dataDir(), {}));
    if (!window_->createWindow("LUXA", QPoint(10, 10), QSize(1280, 720))) {
        error_ = "the application module did not start: " + errorLog();
        return;
    }
    window_->setQuitOnClose(true);
    started_ = waitUntil([this] { return window_->isVisible(); }, std::chrono::seconds(20));
    if (!started_) error_ = "the window never showed: " + errorLog();
}

LuxaSession::~LuxaSession() {
    if (started_ && !closed_) close();
    // As the program's own main ends: the window, then the application, while the
    // X server still runs.
    window_.reset();
    app_.reset();
}

std::string LuxaSession::errorLog() const { return readFile(work_ / "user" / "error_log.txt"); }

// Parses without exceptions: a file caught half written yields a discarded value, and a polling
// test can try again.
nlohmann::json LuxaSession::savedPreferences() const {
    return nlohmann::json::parse(readFile(userFile("config.json")), nullptr, false);
}

QWidget* LuxaSession::window() const { return window_.get(); }

bool LuxaSession::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Qualified, since the member `waitFor` hides the free function of that name.
    return luxa::test::waitFor(done, timeout);
}

void LuxaSession::settle(std::chrono::milliseconds time) {
    // The condition never holds, so the full time passes while events are handled.
    waitUntil([] { return false; }, time);
}

std::vector<QWidget*> LuxaSession::findAll(const QString& name) const {
    std::vector<QWidget*> found;
    if (!window_) return found;
    for (QWidget* widget : window_->findChildren<QWidget*>(name)) {
        // Hidden pages may hold widgets of the same name; only those on show count.
        if (widget->isVisible()) found.push_back(widget);
    }
    return found;
}

QWidget* LuxaSession::find(const QString& name) const {
    const auto found = findAll(name);
    return found.empty() ? nullptr : found.front();
}

QWidget* LuxaSession::waitFor(const QString& name, std::chrono::milliseconds timeout) {
    QWidget* found = nullptr;
    // Each check looks the name up afresh, so a widget created during the wait is found and a
    // timeout leaves null.
    waitUntil([&] { return (found = find(name)) != nullptr; }, timeout);
    return found;
}

void LuxaSession::click(QWidget* widget) {
    if (widget == nullptr) return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

bool LuxaSession::clickWhenShown(const QString& name, std::chrono::milliseconds timeout) {
    QWidget* widget = waitFor(name, timeout);
    if (widget == nullptr) return false;
    click(widget);
    return true;
}

// Gives no value when the session never started, was already closed, or ran past `timeout`.
std::optional<int> LuxaSession::close(std::chrono::milliseconds timeout) {
    if (!started_ || closed_) return std::nullopt;
    closed_ = true;
    // A program that never ends (a thread that cannot be joined) would hold the
    // test until CTest's time-out; this ends the process with a message instead.
    // The test's process ends soon after the close in every other case.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(90));
        std::fprintf(stderr, "the program did not end within 90 s of its window's close\n");
        // Straight to the kernel: the sanitizers' exit hooks may wait on the very
        // lock a stuck thread holds.
        syscall(SYS_exit_group, 124);
    }).detach();
    constexpr int kTimedOut = -1000;
    // Queued to run inside `exec`: an exit requested before the loop runs would have no effect,
    // and the loop would go on until the timeout.
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    QTimer::singleShot(timeout, app_.get(), [] { QCoreApplication::exit(kTimedOut); });
    const int code = QApplication::exec();
    if (code == kTimedOut) return std::nullopt;
    return code;
}

}  // namespace luxa::test
