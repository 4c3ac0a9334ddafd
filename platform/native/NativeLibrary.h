#pragma once
// A native library opened from the executable's own folder.
//
// Libraries are never searched for in the current directory or on the loader's
// path: a library of the same name planted elsewhere must not be picked up. On
// Linux the file is lib<name>.so, opened with local symbol binding so two
// libraries cannot take each other's symbols; on Windows windows\dll\<name>.dll.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace luxa {

class NativeLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NativeLibrary {
public:
    // Opens `name` from the executable's folder. Throws NativeLibraryError with the
    // full path and the loader's reason when the file is missing or unusable.
    static NativeLibrary open(const std::string& name);
    // Opens `name` from `folder` (tests and tools that keep libraries elsewhere).
    static NativeLibrary openFrom(const std::filesystem::path& folder, const std::string& name);
    // Opens the library file at `path`, called `name` in error messages.
    static NativeLibrary openPath(const std::filesystem::path& path, const std::string& name);
    // The file name of a library on this platform: "libpixgrab.so", "pixgrab.dll".
    static std::string fileName(const std::string& name);

    NativeLibrary(NativeLibrary&& other) noexcept;
    NativeLibrary& operator=(NativeLibrary&& other) noexcept;
    NativeLibrary(const NativeLibrary&) = delete;
    NativeLibrary& operator=(const NativeLibrary&) = delete;
    ~NativeLibrary();

    // Looks an export up by name. Throws NativeLibraryError naming the library and
    // the export when it is missing.
    void* symbol(const char* exportName) const;

    template <typename Fn>
    Fn function(const char* exportName) const {
        return reinterpret_cast<Fn>(symbol(exportName));
    }

    // Keeps the library loaded for the rest of the process (for a module whose code
    // may still run from objects that outlive this handle).
    void keepLoaded() noexcept { handle_ = nullptr; }

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

private:
    NativeLibrary(std::string name, std::filesystem::path path, void* handle)
        : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}
    void close() noexcept;

    std::string name_;
    std::filesystem::path path_;
    void* handle_ = nullptr;
};

}  // namespace luxa
