/*
 * Loads a shared library from a full path and hands out the addresses of its exports. The open
 * functions end in openPath, which wraps the loader's handle in an object that owns it. A null
 * handle means there is nothing to unload, and moves, close and keepLoaded all give up ownership
 * by setting it. Addresses from symbol stay usable only while the library is loaded, so the object
 * must outlive their use unless keepLoaded was called.
 */
#include "native/NativeLibrary.h"

#include "paths/Paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace luxa {

namespace fs = std::filesystem;

std::string NativeLibrary::fileName(const std::string& name) {
#ifdef _WIN32
    return name + ".dll";
#else
    return "lib" + name + ".so";
#endif
}

NativeLibrary NativeLibrary::open(const std::string& name) {
#ifdef _WIN32
    return openFrom(paths::executableDir() / "windows" / "dll", name);
#else
    return openFrom(paths::executableDir(), name);
#endif
}

NativeLibrary NativeLibrary::openFrom(const fs::path& folder, const std::string& name) {
    return openPath(folder / fileName(name), name);
}

NativeLibrary NativeLibrary::openPath(const fs::path& file, const std::string& name) {
    // An absolute path keeps the loader from searching anywhere else.
    const fs::path path = fs::absolute(file);
    if (!fs::exists(path)) {
        throw NativeLibraryError("native library '" + name + "' not found at " + path.string());
    }
#ifdef _WIN32
    // With this flag Windows looks for the library's own dependencies in the library's folder
    // first instead of the executable's. It needs the absolute path made above.
    HMODULE handle = LoadLibraryExW(path.wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr) {
        throw NativeLibraryError("cannot load native library '" + name + "' from " + path.string() +
                                 ": error " + std::to_string(GetLastError()));
    }
    return NativeLibrary(name, path, reinterpret_cast<void*>(handle));
#else
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the open
    // instead of a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        throw NativeLibraryError("cannot load native library '" + name + "' from " + path.string() +
                                 ": " + (reason != nullptr ? reason : "unknown error"));
    }
    return NativeLibrary(name, path, handle);
#endif
}

NativeLibrary::NativeLibrary(NativeLibrary&& other) noexcept
    : name_(std::move(other.name_)), path_(std::move(other.path_)), handle_(other.handle_) {
    // Without this both objects would unload the same handle.
    other.handle_ = nullptr;
}

NativeLibrary& NativeLibrary::operator=(NativeLibrary&& other) noexcept {
    if (this != &other) {
        // Unloads the library held so far, since its handle is about to be overwritten.
        close();
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

NativeLibrary::~NativeLibrary() { close(); }

void NativeLibrary::close() noexcept {
    if (handle_ == nullptr) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    handle_ = nullptr;
}

void* NativeLibrary::symbol(const char* exportName) const {
    void* address = nullptr;
    if (handle_ != nullptr) {
#ifdef _WIN32
        address = reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), exportName));
#else
        dlerror();
        address = dlsym(handle_, exportName);
#endif
    }
    // A null handle, as after a move or keepLoaded, ends up here too, so a caller never receives a
    // null address.
    if (address == nullptr) {
        throw NativeLibraryError("native library '" + name_ + "' has no export '" + exportName + "'");
    }
    return address;
}

}  // namespace luxa
