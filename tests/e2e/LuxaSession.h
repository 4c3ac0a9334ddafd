#pragma once
// The real LUXA inside a test's process, driven like a person drives it.
//
// The session opens the program's own window (the host window that loads the
// application module from data/ beside the executable: the end-to-end tests are
// built into the program's folder) on a private X server, in a fresh working
// folder whose user/config.json holds the shipped preferences with the test's
// changes. Simulated devices are handed over as extra serial ports. The test finds
// widgets by their object names, clicks them with QTest and waits while the event
// loop runs; what the program sends shows up in the simulators' frames. Closing
// the session closes the window the way the title bar's close button does and
// waits for the program's exit sequence.
//
// The program keeps process-wide state, so a process holds one session: CTest
// runs every test in a process of its own (run the binary by hand with
// --gtest_filter naming one test).

#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "XvfbDisplay.h"

class QApplication;

namespace luxa::host {
class EngineHostWindow;
}

namespace luxa::test {

struct LuxaStart {
    LuxaStart(std::vector<std::string> ports = {},
              nlohmann::ordered_json preferenceChanges = nlohmann::ordered_json::object(),
              std::map<std::string, std::string> extraEnvironment = {})
        : serialPorts(std::move(ports)),
          preferences(std::move(preferenceChanges)),
          environment(std::move(extraEnvironment)) {}

    // Paths of simulated devices' ports.
    std::vector<std::string> serialPorts;
    // Keys laid over the shipped config.json before the start.
    nlohmann::ordered_json preferences;
    // Further environment of the program (e.g. a private sound server's), set last.
    std::map<std::string, std::string> environment;
    // Files put into the user folder before the start (name -> content), e.g. own games.
    std::vector<std::pair<std::string, std::string>> userFiles;
    // Called with the user folder once the files above are in it, before the
    // start: for files too large to hold in memory, written as a stream.
    std::function<void(const std::filesystem::path& userFolder)> prepareUserFolder;
    // An X server to show the window on (":N"); empty: a private one of the session's.
    std::string display;
};

class LuxaSession {
public:
    explicit LuxaSession(LuxaStart start);
    ~LuxaSession();
    LuxaSession(const LuxaSession&) = delete;
    LuxaSession& operator=(const LuxaSession&) = delete;

    // Whether the window is up; why not otherwise.
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    // The program's error log so far, for failure messages.
    std::string errorLog() const;

    const std::filesystem::path& workDir() const { return work_.path(); }
    std::filesystem::path userFile(const std::string& name) const { return work_ / "user" / name; }
    nlohmann::json savedPreferences() const;
    const std::string& displayName() const { return displayName_; }
    QWidget* window() const;

    // Runs the event loop until `done` holds or `timeout` passes; whether it held.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    void settle(std::chrono::milliseconds time);

    // A shown widget named `name` (the first found), or null.
    QWidget* find(const QString& name) const;
    template <class W>
    W* find(const QString& name) const {
        return qobject_cast<W*>(find(name));
    }
    // Every shown widget named `name`, in creation order.
    std::vector<QWidget*> findAll(const QString& name) const;
    // Waits for a shown widget named `name`.
    QWidget* waitFor(const QString& name, std::chrono::milliseconds timeout);
    // A left click in the middle of `widget`, as a person's.
    void click(QWidget* widget);
    // Finds, then clicks; false when no such widget showed within `timeout`.
    bool clickWhenShown(const QString& name, std::chrono::milliseconds timeout);

    // Closes the window as its close button does and waits for the exit sequence;
    // the program's exit code. Called by the destructor when the test did not.
    std::optional<int> close(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    std::unique_ptr<XvfbDisplay> ownDisplay_;
    std::string displayName_;
    TempDir work_;
    std::optional<ScopedCurrentDir> inWork_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<host::EngineHostWindow> window_;
    bool started_ = false;
    bool closed_ = false;
    std::string error_;
};

}  // namespace luxa::test
