#pragma once
// The once-per-run warning that the program runs from a folder it cannot write
// without administrator rights.
//
// On Windows those are the system folders below; the test is a case-sensitive
// substring match on the current directory, as the installer writes them. On
// this platform the tip shows when the user folder (or, before it exists, the
// current directory that will hold it) cannot be written: that is the harm the
// tip is about, whatever the folder is called.

#include <filesystem>
#include <functional>
#include <string_view>

#include "device/TimerGroup.h"
#include "shell/elevation/ElevationBinding.h"
#include "shell/elevation/ElevationPrompts.h"

namespace luxa::shell {

bool isProtectedWindowsFolder(std::string_view currentDir);

// This platform's rule for `currentDir`.
bool isProtectedLocation(const std::filesystem::path& currentDir);

class AdminLocationCheck {
public:
    struct Parts {
        ElevationBinding& elevation;
        ElevationPrompts& prompts;
        device::TimerGroup& timers;
        std::function<std::string(std::string_view key)> translate;
        std::function<void()> exitApp;
        std::filesystem::path executable;           // the running program's own file
        std::function<bool()> isProtectedLocation;  // asked at each check until the tip shows
    };
    explicit AdminLocationCheck(Parts parts) : parts_(std::move(parts)) {}

    // Shows the tip when the location is protected and the program is not
    // elevated; never a second time in a run.
    void checkAdminLocation();
    void showAdminTip();
    // The tip's and the game page's restart: when no elevated start was
    // launched, a notice says so and the program stays open.
    void restartElevated();
    bool shown() const { return shown_; }

private:
    Parts parts_;
    bool shown_ = false;
};

}  // namespace luxa::shell
