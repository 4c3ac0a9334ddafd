// procwatch finding processes the test starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "WaitFor.h"
#include "TempDir.h"
#include "native/NativeLibrary.h"

namespace luxa {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Procwatch {
    // Opened anew for each Procwatch; both calls below look their function up by its exported
    // name, so the casts there must match the exported signatures.
    NativeLibrary lib = NativeLibrary::open("procwatch");

    // As the application does: the request in a zero-filled task-allocator
    // buffer, the answer freed with the task allocator.
    std::string find(const std::string& names) {
        // The extra byte stays zero and ends the string, because the memcpy copies just the
        // characters.
        char* request = static_cast<char*>(std::calloc(names.size() + 1, 1));
        std::memcpy(request, names.data(), names.size());
        char* answer = lib.function<char* (*)(const char*)>("findProcessExe")(request);
        std::free(request);
        // Keeps a null answer apart from an empty one: "" is what the library gives when no
        // requested name runs.
        if (answer == nullptr) return "<null>";
        std::string out(answer);
        std::free(answer);
        return out;
    }

    // Takes raw pointers, unlike find(), so that a test can pass a null executable. The returned
    // path belongs to the caller and is freed after it has been copied.
    std::string saveIcon(const char* exe, const char* folder) {
        char* path = lib.function<char* (*)(const char*, const char*)>("saveExeFileIcon")(exe, folder);
        if (path == nullptr) return "<null>";
        std::string out(path);
        std::free(path);
        return out;
    }
};

test::ChildProcess::Options shell(const std::string& command) {
    test::ChildProcess::Options options;
    options.arguments = {"-c", command};
    return options;
}

// In both commands exec replaces bash with the program in the same process, so kill() on the child
// hits the sleep itself and leaves no orphan behind.
TEST(Procwatch, FindsStartedProcessesByExecutableAndByArgumentZero) {
    test::TempDir dir;
    // A copy under a name of its own keeps other sleep processes on the machine from matching the
    // request.
    fs::copy_file("/bin/sleep", dir / "LuxaProbeGame.exe");
    // The executable's own file name, with argv[0] naming something else.
    test::ChildProcess byExe("/bin/bash", shell("exec -a other-name " + (dir / "LuxaProbeGame.exe").string() + " 30"));
    // A game through a compatibility layer: the loader runs, argv[0] is the game.
    test::ChildProcess byArgv0("/bin/bash", shell("exec -a 'C:\\Games\\Luxa Fake Game.exe' /bin/sleep 30"));

    Procwatch p;
    const std::string request = "missing.exe\\\\LuxaProbeGame.exe\\\\Luxa Fake Game.exe";
    std::string answer;
    // Polled, because each child is still bash until its exec has run. The expected answer follows
    // the order of the request with missing.exe left out; on a timeout the last answer seen is
    // printed.
    EXPECT_TRUE(test::waitUntil([&] {
        answer = p.find(request);
        return answer == "LuxaProbeGame.exe\\Luxa Fake Game.exe";
    }, 5s)) << answer;

    byExe.kill();
    byArgv0.kill();
    // Asked once without polling, so the test depends on kill() returning after the process has
    // gone from the list.
    EXPECT_EQ(p.find(request), "");
    EXPECT_EQ(p.find(""), "");
}

TEST(Procwatch, SavesAPlaceholderIconIntoAnExistingFolder) {
    test::TempDir dir;
    Procwatch p;
    const std::string path = p.saveIcon("C:\\Games\\Shooter.exe", dir.path().c_str());
    EXPECT_EQ(path, (dir / "Shooter.png").string());
    const std::string png = test::readFile(path);
    // Has to be an ASSERT: substr(1, 3) throws on an empty string. The PNG signature is 8 bytes
    // long, with the letters at offsets 1 to 3, so more than 8 bytes means that something follows
    // it.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    // A folder that does not exist gives null, as does a null executable; the first part of the
    // test covers the folder that is there.
    EXPECT_EQ(p.saveIcon("game.exe", (dir / "missing").c_str()), "<null>");
    EXPECT_EQ(p.saveIcon(nullptr, dir.path().c_str()), "<null>");
}

// Sets an environment variable for the lifetime of this object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string at once, since the setenv that follows may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) previous_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again rather than left empty, which a
        // program could read differently.
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> previous_;
};

TEST(Procwatch, SavesTheIconOfAnInstalledEntryThatLaunchesTheExecutable) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    const fs::path saved = dir / "activeExe";
    fs::create_directories(data / "applications");
    fs::create_directories(saved);
    // This folder is not created, so desktop entries of the user running the test cannot take
    // part. Both variables are set before the library is first called.
    ScopedEnv dataHome("XDG_DATA_HOME", (dir / "empty-home").string());
    ScopedEnv dataDirs("XDG_DATA_DIRS", data.string());
    const auto write = [](const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the library reads it.
        std::ofstream(path, std::ios::binary) << text;
    };
    // The space in the name makes the quotes in the Exec line below necessary.
    const fs::path game = dir / "games" / "Sky Racer";
    write(game, "#!/bin/sh\n");
    fs::permissions(game, fs::perms::owner_all);
    // The application's own icon: the first 24 bytes of a real PNG header are all the
    // library checks, the rest is this test's marker.
    const std::string icon = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40\x08\x06\0\0\0", 29) +
                             "sky racer icon";
    // The file name matches the entry's Icon value, and the 64x64 folder agrees with the width and
    // height of 0x40 in the header above.
    write(data / "icons" / "hicolor" / "64x64" / "apps" / "sky-racer.png", icon);
    write(data / "applications" / "sky-racer.desktop",
          "[Desktop Entry]\nType=Application\nName=Sky Racer\nExec=\"" + game.string() + "\" %U\nIcon=sky-racer\n");

    Procwatch p;
    EXPECT_EQ(p.saveIcon(game.c_str(), saved.c_str()), (saved / "Sky Racer.png").string());
    EXPECT_EQ(test::readFile(saved / "Sky Racer.png"), icon);

    // Another executable, and then a broken entry: the placeholder.
    const fs::path other = dir / "games" / "other";
    write(other, "#!/bin/sh\n");
    fs::permissions(other, fs::perms::owner_all);
    const std::string placeholderPath = p.saveIcon(other.c_str(), saved.c_str());
    const std::string placeholder = test::readFile(placeholderPath);
    EXPECT_EQ(placeholder.substr(1, 3), "PNG");
    EXPECT_NE(placeholder, icon);
    // The same entry without its closing quote after the path, so the Exec line no longer parses
    // to the executable.
    write(data / "applications" / "sky-racer.desktop",
          "[Desktop Entry]\nType=Application\nExec=\"" + game.string() + "\nIcon=sky-racer\n");
    p.saveIcon(game.c_str(), saved.c_str());
    // The file held the real icon from the first save, so this also shows that a later save
    // overwrites it.
    EXPECT_EQ(test::readFile(saved / "Sky Racer.png"), placeholder);
}

}  // namespace
}  // namespace luxa
