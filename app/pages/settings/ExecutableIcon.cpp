/*
 * Asks a native library to save an executable's icon and returns the resulting path, turning
 * failures into a reason text instead of an exception. The library is opened at the first request
 * and kept for later ones; the opener can be replaced to supply another IconLibrary.
 */
#include "pages/settings/ExecutableIcon.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

#include "engine/workers/ProcessWatchBinding.h"
#include "native/NativeLibrary.h"

namespace luxa::pages {

NativeIconLibrary::NativeIconLibrary()
    : library_(std::make_unique<NativeLibrary>(NativeLibrary::open("procwatch"))) {}

// Defined here because the header only declares NativeLibrary, and the unique_ptr needs the
// complete type to delete it.
NativeIconLibrary::~NativeIconLibrary() = default;

char* NativeIconLibrary::saveExeFileIcon(const char* exePath, const char* folder) {
    return library_->function<char* (*)(const char*, const char*)>("saveExeFileIcon")(exePath, folder);
}

ExecutableIconSaver::ExecutableIconSaver(std::filesystem::path userFolder, Opener opener)
    : userFolder_(std::move(userFolder)), opener_(std::move(opener)) {
    if (!opener_) opener_ = [] { return std::make_unique<NativeIconLibrary>(); };
}

std::optional<std::string> ExecutableIconSaver::saveExecutableIcon(const std::string& exePath, std::string& why) {
    try {
        // An opener that throws leaves library_ empty, so the next request tries to open it again.
        if (!library_) library_ = opener_();
        const std::filesystem::path folder = activeExeFolder();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            why = "cannot make " + folder.string() + ": " + ec.message();
            return std::nullopt;
        }
        const std::string folderText = folder.string();
        char* answer = library_->saveExeFileIcon(exePath.c_str(), folderText.c_str());
        // Tested before the copy, as a std::string must not be built from null.
        if (answer == nullptr) {
            why = "procwatch saved no icon for " + exePath;
            return std::nullopt;
        }
        std::string text(answer);
        std::free(answer);
        if (!engine::isValidUtf8(text)) {
            why = "procwatch answered with malformed UTF-8";
            return std::nullopt;
        }
        return text;
    } catch (const std::exception& error) {
        why = error.what();
        return std::nullopt;
    }
}

}  // namespace luxa::pages
