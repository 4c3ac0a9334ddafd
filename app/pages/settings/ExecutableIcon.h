#pragma once
// The saved icon of a game executable, through `saveExeFileIcon` of the outside
// library `procwatch`: the icon goes into the folder "activeExe" of the user
// folder and the library answers with the saved file's path.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace luxa {
class NativeLibrary;
}

namespace luxa::pages {

class IconLibrary {
public:
    virtual ~IconLibrary() = default;
    // Both texts NUL-terminated UTF-8 owned by the caller; the answer comes from
    // the task allocator and belongs to the caller; null on failure.
    virtual char* saveExeFileIcon(const char* exePath, const char* folder) = 0;
};

class NativeIconLibrary final : public IconLibrary {
public:
    NativeIconLibrary();  // throws NativeLibraryError
    ~NativeIconLibrary() override;
    char* saveExeFileIcon(const char* exePath, const char* folder) override;

private:
    std::unique_ptr<NativeLibrary> library_;
};

class ExecutableIconSaver {
public:
    using Opener = std::function<std::unique_ptr<IconLibrary>()>;
    // `userFolder`: the icons go to its "activeExe". Empty opener: the real library.
    explicit ExecutableIconSaver(std::filesystem::path userFolder, Opener opener = {});
    virtual ~ExecutableIconSaver() = default;

    // The saved icon's path ("" when the library saved none). Nothing, with the
    // reason in `why`, when the library or its export is missing, the answer is
    // null or not UTF-8, or the folder cannot be made.
    virtual std::optional<std::string> saveExecutableIcon(const std::string& exePath, std::string& why);

    std::filesystem::path activeExeFolder() const { return userFolder_ / "activeExe"; }

private:
    std::filesystem::path userFolder_;
    Opener opener_;
    std::unique_ptr<IconLibrary> library_;
};

}  // namespace luxa::pages
