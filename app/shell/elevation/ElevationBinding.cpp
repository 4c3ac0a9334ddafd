/*
 * Puts two exports of the native library behind a binding that opens the library on the first
 * question, keeps it for later ones and turns the returned byte into a bool. restartElevated
 * builds on it: it treats an exception like a refused start and schedules the exit only after a
 * launch.
 */
#include "shell/elevation/ElevationBinding.h"

#include <cstring>

#include "device/TimerGroup.h"
#include "engine/workers/OutsideLibraries.h"
#include "model/DebugPrint.h"
#include "native/NativeLibrary.h"

namespace luxa::shell {

struct NativeElevationLibrary::Handle {
    NativeLibrary library = NativeLibrary::open("elevcheck");
};

NativeElevationLibrary::NativeElevationLibrary() : handle_(std::make_unique<Handle>()) {}
NativeElevationLibrary::~NativeElevationLibrary() = default;

std::uint8_t NativeElevationLibrary::isUac() {
    return handle_->library.function<std::uint8_t (*)()>("isUac")();
}

std::uint8_t NativeElevationLibrary::windowsUac(const char* exePath) {
    return handle_->library.function<std::uint8_t (*)(const char*)>("windowsUac")(exePath);
}

ElevationBinding::ElevationBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeElevationLibrary>(); };
}

ElevationLibrary& ElevationBinding::library() {
    // If the opener throws, library_ stays empty and the next question tries to open it again.
    if (!library_) library_ = opener_();
    return *library_;
}

bool ElevationBinding::isElevated() { return library().isUac() != 0; }

bool ElevationBinding::startElevated(const std::filesystem::path& executable) {
    ElevationLibrary& lib = library();
    const std::string path = executable.string();
    // The export gets a zero-filled copy one byte longer than the path. The memcpy below leaves
    // that last byte alone, so it ends the string: a path of 12 bytes takes 13. The deleter also
    // frees the copy when the call throws.
    std::unique_ptr<char, decltype(&engine::taskFree)> text(engine::taskAllocZeroed(path.size() + 1), &engine::taskFree);
    std::memcpy(text.get(), path.data(), path.size());
    return lib.windowsUac(text.get()) != 0;
}

bool restartElevated(ElevationBinding& binding, const std::filesystem::path& executable, device::TimerGroup& timers,
                     std::function<void()> exitApp) {
    bool launched = false;
    try {
        launched = binding.startElevated(executable);
    } catch (const std::exception& e) {
        model::debugPrint(std::string("elevated restart failed: ") + e.what());
    }
    if (!launched) return false;
    // The exit is only scheduled here, so the caller gets true while the program still runs.
    timers.after(kRestartExitDelay, [exitApp = std::move(exitApp)] {
        if (exitApp) exitApp();
    });
    return true;
}

}  // namespace luxa::shell
