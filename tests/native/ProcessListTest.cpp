/*
 * Checks the string and path helpers of procwatch with fixed inputs, then asks the running system
 * for its process names and looks for the test binary itself among them.
 */
#include <gtest/gtest.h>

#include "ProcessList.h"

namespace procwatch {
namespace {

// Backslashes are escaped here: four in a request literal are the two that separate names, two in
// an answer are the one that joins them. Matching ignores case, empty pieces drop out, and a name
// asked for twice is answered twice.
TEST(ProcessList, RequestedNamesThatRunAreReturnedAsSpelled) {
    const std::set<std::string> running{"game.exe", "other.exe", "steam"};
    const struct {
        const char* request;
        const char* expected;
    } cases[] = {
        {"Game.exe\\\\missing.exe\\\\other.exe", "Game.exe\\other.exe"},
        {"missing.exe", ""},
        {"", ""},
        {"\\\\\\\\game.exe\\\\", "game.exe"},
        {"game.exe\\\\game.exe", "game.exe\\game.exe"},
        {"steam.exe", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(findRequested(c.request, running), c.expected) << c.request;
}

TEST(ProcessList, BaseNamesAndIconPaths) {
    EXPECT_EQ(baseName("C:\\Games\\Fake Game.exe"), "Fake Game.exe");
    EXPECT_EQ(baseName("/usr/bin/sleep"), "sleep");
    EXPECT_EQ(baseName("plain"), "plain");
    EXPECT_EQ(baseName("dir/"), "");
    EXPECT_EQ(iconPathFor("C:\\Games\\Game.exe", "/tmp/icons"), std::filesystem::path("/tmp/icons/Game.png"));
    EXPECT_EQ(iconPathFor("/games/run", "/f"), std::filesystem::path("/f/run.png"));
    EXPECT_EQ(iconPathFor("/games/..", "/f"), std::filesystem::path("/f/exe.png"));
    EXPECT_EQ(iconPathFor("", "/f"), std::filesystem::path("/f/exe.png"));
}

TEST(ProcessList, ThisProcessIsRunning) {
    const auto names = runningExeNames();
    // Ties the test to the name of its own executable; renaming that target fails it.
    EXPECT_TRUE(names.contains("native_core_tests"));
}

}  // namespace
}  // namespace procwatch
