// LUXA: the program the user starts. It allows one running copy, opens the window,
// starts the application module in it and runs the event loop until the window is
// closed.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "EngineHostWindow.h"
#include "EngineProject.h"
#include "diagnostics/LogText.h"
#include "instance/SingleInstance.h"
#include "instance/UserFolderLock.h"
#include "paths/Paths.h"

namespace {

constexpr auto kStartDelay = std::chrono::milliseconds(1000);
constexpr char kAlreadyRunning[] = "You have already opened the software.";
constexpr char kTitle[] = "LUXA";

// Arguments after the program name, as UTF-8 (Linux hands them over as bytes).
std::vector<std::string> commandLineArgumentsUtf8(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// Why this copy does not start goes to the error stream, and, unless the
// environment asks for the stream only (scripts and tests), to a message box.
void tellWhyNotStarting(const std::string& message) {
    std::fprintf(stderr, "%s\n", luxa::diagnostics::escapeControlCharacters(message).c_str());
    const char* notice = std::getenv("LUXA_SECOND_INSTANCE_NOTICE");
    if (notice != nullptr && std::string(notice) == "stderr") return;
    QMessageBox box(QMessageBox::NoIcon, kTitle, QString::fromStdString(message), QMessageBox::Ok);
    box.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Gives a copy that is restarting (for example after an update) time to end.
    std::this_thread::sleep_for(kStartDelay);

    luxa::instance::SingleInstance instance;
    const luxa::instance::LockOutcome lock = instance.acquire();

    QApplication app(argc, argv);
    QApplication::setApplicationName(kTitle);
    QApplication::setQuitOnLastWindowClosed(false);

    if (lock == luxa::instance::LockOutcome::HeldByAnotherCopy) {
        tellWhyNotStarting(kAlreadyRunning);
        instance.requestRaise();
        return 1;
    }
    if (lock == luxa::instance::LockOutcome::Failed) {
        // Not knowing whether another copy runs, this one does not start: two copies
        // would fight over the same lights and files.
        tellWhyNotStarting(std::string("LUXA cannot start: ") + instance.lockError());
        return 1;
    }

    // The instance lock lives in the runtime folder; copies started with
    // different ones would still share the user folder, so it is locked too.
    // Taking it creates the user folder, so one that cannot be made is told here.
    std::filesystem::path userFolder;
    try {
        userFolder = luxa::paths::userDir();
    } catch (const std::exception& e) {
        tellWhyNotStarting(std::string("LUXA cannot start: the working folder is unusable: ") + e.what());
        return 1;
    }
    luxa::instance::UserFolderLock folderLock(userFolder);
    switch (folderLock.acquire()) {
        case luxa::instance::LockOutcome::Acquired:
            break;
        case luxa::instance::LockOutcome::HeldByAnotherCopy:
            tellWhyNotStarting(kAlreadyRunning);
            return 1;
        case luxa::instance::LockOutcome::Failed:
            tellWhyNotStarting(std::string("LUXA cannot start: ") + folderLock.error());
            return 1;
    }

    const auto project = luxa::host::EngineProject::fromDataDir(luxa::paths::dataDir(), commandLineArgumentsUtf8(argc, argv));
    luxa::host::EngineHostWindow window(project);
    if (!window.createWindow(kTitle, QPoint(10, 10), QSize(1280, 720))) return 1;

    instance.listen([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.setQuitOnClose(true);
    return QApplication::exec();
}
