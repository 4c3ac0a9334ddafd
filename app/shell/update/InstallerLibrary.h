#pragma once
// The outside library `setuprunner`, which starts a downloaded installer.
//
// The library is opened on first use from the executable's folder and its
// export looked up by name at every call. Tests hand the binding a fake.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace luxa::shell {

class InstallerLibrary {
public:
    virtual ~InstallerLibrary() = default;
    // `path`: NUL-terminated UTF-8 owned by the caller. 0 or more: the installer
    // was started (its process id here); below 0: it was not.
    virtual std::int32_t installExe(const char* path) = 0;
};

class NativeInstallerLibrary final : public InstallerLibrary {
public:
    NativeInstallerLibrary();  // throws NativeLibraryError
    ~NativeInstallerLibrary() override;
    std::int32_t installExe(const char* path) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

class InstallerBinding {
public:
    using Opener = std::function<std::unique_ptr<InstallerLibrary>()>;
    explicit InstallerBinding(Opener opener = {});  // empty: the real library

    // Hands `path` over in a buffer of the task allocator that is freed after
    // the call. Throws when the library or its export is missing.
    std::int32_t installExe(const std::string& path);

private:
    Opener opener_;
    std::unique_ptr<InstallerLibrary> library_;
};

}  // namespace luxa::shell
