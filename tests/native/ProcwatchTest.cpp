// procwatch finding processes the test starts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
    NativeLibrary lib = NativeLibrary::open("procwatch");

    // As the application does: the request in a zero-filled task-allocator
    // buffer, the answer freed with the task allocator.
    std::string find(const std::string& names) {
        char* request = static_cast<char*>(std::calloc(names.size() + 1, 1));
        std::memcpy(request, names.data(), names.size());
        char* answer = lib.function<char* (*)(const char*)>("findProcessExe")(request);
        std::free(request);
        if (answer == nullptr) return "<null>";
        std::string out(answer);
        std::free(answer);
        return out;
    }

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

TEST(Procwatch, FindsStartedProcessesByExecutableAndByArgumentZero) {
    test::TempDir dir;
    fs::copy_file("/bin/sleep", dir / "LuxaProbeGame.exe");
    // The executable's own file name, with argv[0] naming something else.
    test::ChildProcess byExe("/bin/bash", shell("exec -a other-name " + (dir / "LuxaProbeGame.exe").string() + " 30"));
    // A game through a compatibility layer: the loader runs, argv[0] is the game.
    test::ChildProcess byArgv0("/bin/bash", shell("exec -a 'C:\\Games\\Luxa Fake Game.exe' /bin/sleep 30"));

    Procwatch p;
    const std::string request = "missing.exe\\\\LuxaProbeGame.exe\\\\Luxa Fake Game.exe";
    std::string answer;
    EXPECT_TRUE(test::waitUntil([&] {
        answer = p.find(request);
        return answer == "LuxaProbeGame.exe\\Luxa Fake Game.exe";
    }, 5s)) << answer;

    byExe.kill();
    byArgv0.kill();
    EXPECT_EQ(p.find(request), "");
    EXPECT_EQ(p.find(""), "");
}

TEST(Procwatch, SavesAPlaceholderIconIntoAnExistingFolder) {
    test::TempDir dir;
    Procwatch p;
    const std::string path = p.saveIcon("C:\\Games\\Shooter.exe", dir.path().c_str());
    EXPECT_EQ(path, (dir / "Shooter.png").string());
    const std::string png = test::readFile(path);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");

    EXPECT_EQ(p.saveIcon("game.exe", (dir / "missing").c_str()), "<null>");
    EXPECT_EQ(p.saveIcon(nullptr, dir.path().c_str()), "<null>");
}

}  // namespace
}  // namespace luxa
