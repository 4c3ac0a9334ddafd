/*
 * Forwards the installer's path to the outside library, which the binding opens once and then
 * keeps.
 */
#include "shell/update/InstallerLibrary.h"

#include <cstring>

#include "engine/workers/OutsideLibraries.h"
#include "native/NativeLibrary.h"

namespace luxa::shell {

// Defined here so that the header need not know NativeLibrary; the destructor is defaulted below,
// where this type is complete.
struct NativeInstallerLibrary::Handle {
    NativeLibrary library = NativeLibrary::open("setuprunner");
};

NativeInstallerLibrary::NativeInstallerLibrary() : handle_(std::make_unique<Handle>()) {}
NativeInstallerLibrary::~NativeInstallerLibrary() = default;

std::int32_t NativeInstallerLibrary::installExe(const char* path) {
    return handle_->library.function<std::int32_t (*)(const char*)>("installExe")(path);
}

InstallerBinding::InstallerBinding(Opener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeInstallerLibrary>(); };
}

std::int32_t InstallerBinding::installExe(const std::string& path) {
    // If the opener throws, library_ stays empty and the next call tries again.
    if (!library_) library_ = opener_();
    // The extra zeroed byte is the terminating NUL, as memcpy copies only the path's characters.
    std::unique_ptr<char, decltype(&engine::taskFree)> text(engine::taskAllocZeroed(path.size() + 1), &engine::taskFree);
    std::memcpy(text.get(), path.data(), path.size());
    return library_->installExe(text.get());
}

}  // namespace luxa::shell
