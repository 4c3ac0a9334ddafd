#pragma once
// The outside library `elevcheck`: whether the program runs with administrator
// rights, and a restart with them.
//
// The library is opened on first use from the executable's folder and each
// export looked up by name at every call; nothing is cached, so a changed answer
// shows at the next question. Tests hand the binding a fake.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "time/Scheduler.h"

namespace luxa::device {
class TimerGroup;
}

namespace luxa::shell {

class ElevationLibrary {
public:
    virtual ~ElevationLibrary() = default;
    virtual std::uint8_t isUac() = 0;
    // `exePath`: NUL-terminated UTF-8 owned by the caller.
    virtual std::uint8_t windowsUac(const char* exePath) = 0;
};

class NativeElevationLibrary final : public ElevationLibrary {
public:
    NativeElevationLibrary();  // throws NativeLibraryError
    ~NativeElevationLibrary() override;
    std::uint8_t isUac() override;
    std::uint8_t windowsUac(const char* exePath) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

class ElevationBinding {
public:
    using Opener = std::function<std::unique_ptr<ElevationLibrary>()>;
    explicit ElevationBinding(Opener opener = {});  // empty: the real library

    // Throw when the library or the export is missing.
    bool isElevated();
    bool startElevated(const std::filesystem::path& executable);

private:
    ElevationLibrary& library();
    Opener opener_;
    std::unique_ptr<ElevationLibrary> library_;
};

inline constexpr Millis kRestartExitDelay{300};

// Asks for an elevated start of `executable` (the running program's own file)
// and, only when it was launched, runs `exitApp` 300 ms later on `timers`. False
// when no elevated start was launched (refused, not offered on this platform, or
// the library failing): the program stays open.
bool restartElevated(ElevationBinding& binding, const std::filesystem::path& executable, device::TimerGroup& timers,
                     std::function<void()> exitApp);

}  // namespace luxa::shell
