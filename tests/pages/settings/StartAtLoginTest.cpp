// Start at login: the `bootentry` library as the program loads it, against a
// temporary XDG_CONFIG_HOME, and the binding that checks the entry it leaves.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DesktopEntry.h"
#include "TempDir.h"
#include "native/NativeLibrary.h"
#include "pages/settings/StartAtLogin.h"

namespace luxa::pages {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an exception, so a missing entry shows up
// as a failed text check.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Linux keeps /proc/self/exe as a link to the binary of the calling process. Here that is the test
// program, which is therefore what the entry has to name.
std::string runningExecutable() { return fs::read_symlink("/proc/self/exe").string(); }

class StartAtLoginTest : public testing::Test {
protected:
    // The base folder exists by the time this body runs, because members are built before it. The
    // destructor body clears the variable before the folder member is destroyed, so the variable
    // never points to a removed folder.
    StartAtLoginTest() { ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1); }
    ~StartAtLoginTest() override { ::unsetenv("XDG_CONFIG_HOME"); }
    fs::path entry() const { return dir / "autostart" / "LUXA.desktop"; }

    luxa::test::TempDir dir;
};

TEST_F(StartAtLoginTest, TheLibraryWritesTheEntryForTheRunningExecutableAndRemovesIt) {
    NativeLibrary lib = NativeLibrary::open("bootentry");
    // The caller supplies the signature, so it must match the exported function. It returns
    // nothing, which is why the test judges the outcome by what is on disk.
    lib.function<void (*)(const char*, const char*)>("newShortcuts")("/home/user/LUXA data", "LUXA");
    ASSERT_TRUE(fs::exists(entry()));
    const std::string text = readText(entry());
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"" + runningExecutable() + "\"\n"), std::string::npos) << text;
    // The space stays bare here: Path is a plain value and takes no quotes, unlike the Exec
    // argument above.
    EXPECT_NE(text.find("Path=/home/user/LUXA data\n"), std::string::npos) << text;
    // A default-built iterator marks the end, so the distance is the number of names in the
    // folder. One means the entry checked above is alone there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "autostart"), fs::directory_iterator{}), 1)
        << "no temporary file left behind";

    lib.function<void (*)(const char*)>("removeLnkFile")("LUXA");
    EXPECT_FALSE(fs::exists(entry()));
    lib.function<void (*)(const char*)>("removeLnkFile")("LUXA");  // nothing to remove: no harm
}

// None of these calls can report a refusal, so all of them run first and the two checks at the end
// look for files they might have left.
TEST_F(StartAtLoginTest, TheLibraryRefusesNamesThatLeaveTheFolder) {
    NativeLibrary lib = NativeLibrary::open("bootentry");
    const auto make = lib.function<void (*)(const char*, const char*)>("newShortcuts");
    // Joined to the autostart folder, this name would climb one level and land at escape.desktop
    // directly under the base folder, which is where the check below looks.
    make("/tmp", "../escape");
    make("/tmp", "");
    make("relative/folder", "LUXA");
    make(nullptr, "LUXA");
    make("/tmp", nullptr);
    lib.function<void (*)(const char*)>("removeLnkFile")(nullptr);
    EXPECT_FALSE(fs::exists(dir / "escape.desktop"));
    EXPECT_FALSE(fs::exists(entry()));
}

TEST_F(StartAtLoginTest, TheBindingReportsWhatHappened) {
    BootEntryStartAtLogin startAtLogin;
    std::string why;
    ASSERT_TRUE(startAtLogin.apply(true, "/opt/luxa", "LUXA", why)) << why;
    EXPECT_TRUE(fs::exists(entry()));
    ASSERT_TRUE(startAtLogin.apply(true, "/opt/luxa", "LUXA", why)) << "written again over the old entry";
    ASSERT_TRUE(startAtLogin.apply(false, "/opt/luxa", "LUXA", why)) << why;
    EXPECT_FALSE(fs::exists(entry()));
}

TEST_F(StartAtLoginTest, AFolderThatCannotTakeTheEntryFailsWithAReason) {
    // A file where the autostart folder should be: nothing can be written there,
    // whatever the user's rights.
    std::ofstream(dir / "autostart") << "not a folder";
    BootEntryStartAtLogin startAtLogin;
    std::string why;
    // With a regular file at that path, neither creating the folder nor opening a file below it
    // can succeed. The reason has to come back through the string.
    EXPECT_FALSE(startAtLogin.apply(true, "/opt/luxa", "LUXA", why));
    EXPECT_NE(why.find("could not be written"), std::string::npos) << why;
}

TEST_F(StartAtLoginTest, AnEntryThatCannotBeRemovedFailsWithAReason) {
    // This puts a folder with content under the entry's own name. Neither unlink nor rmdir takes a
    // non-empty folder, so the removal fails even for root.
    fs::create_directories(entry() / "inside");
    BootEntryStartAtLogin startAtLogin;
    std::string why;
    EXPECT_FALSE(startAtLogin.apply(false, "/opt/luxa", "LUXA", why));
    EXPECT_NE(why.find("could not be removed"), std::string::npos) << why;
}

TEST_F(StartAtLoginTest, AMissingLibraryFails) {
    // The constructor takes the function that loads the library, so a failed load can be staged.
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // exception must not leave apply: its text becomes the reason.
    BootEntryStartAtLogin missing([]() -> std::unique_ptr<BootEntryLibrary> {
        throw NativeLibraryError("libbootentry.so: not found");
    });
    std::string why;
    EXPECT_FALSE(missing.apply(true, "/opt/luxa", "LUXA", why));
    EXPECT_EQ(why, "libbootentry.so: not found");
    EXPECT_FALSE(fs::exists(entry()));
}

TEST(DesktopEntryFormat, ExecQuotesAndEscapesAsTheFormatAsks) {
    // The expected values are raw strings, so they show the backslashes exactly as they stand in
    // the file. Two layers add up: quoting puts a backslash before a quote, dollar, backtick or
    // backslash, then the value escaping doubles every backslash. One backslash in a path becomes
    // two, then four. A percent sign is doubled instead.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/opt/luxa/LUXA", R"("/opt/luxa/LUXA")"},
        {"/opt/my games/LUXA", R"("/opt/my games/LUXA")"},
        {"/opt/a\"b/LUXA", R"("/opt/a\\"b/LUXA")"},
        {"/opt/$HOME/`x`/LUXA", R"("/opt/\\$HOME/\\`x\\`/LUXA")"},
        {"/opt/back\\slash", R"("/opt/back\\\\slash")"},
        {"/opt/100%/LUXA", R"("/opt/100%%/LUXA")"},
    };
    for (const auto& [path, exec] : cases) EXPECT_EQ(bootentry::quotedExecArgument(path), exec) << path;
    // The value has to stay on one line, so line breaks and tabs become two-character escapes, and
    // the leading space becomes \s because a reader would otherwise drop it.
    EXPECT_EQ(bootentry::escapedValue(" lead\nline\ttab"), R"(\slead\nline\ttab)");
}

// Launchers look the program up before they undo "%%": a "%" in its path goes
// through env, and env would take "a=b" for a variable.
TEST(DesktopEntryFormat, APercentInThePathStartsThroughEnvAndAnEqualsBesideItIsRefused) {
    EXPECT_EQ(bootentry::execValue("/opt/luxa/LUXA"), std::optional<std::string>(R"("/opt/luxa/LUXA")"));
    EXPECT_EQ(bootentry::execValue("/opt/100%/LUXA"), std::optional<std::string>(R"(/usr/bin/env "/opt/100%%/LUXA")"));
    // An equals sign alone is fine, since without a percent sign the path does not go through env.
    EXPECT_EQ(bootentry::execValue("/opt/a=b/LUXA"), std::optional<std::string>(R"("/opt/a=b/LUXA")"));
    EXPECT_EQ(bootentry::execValue("/opt/100%/a=b/LUXA"), std::nullopt);
    const auto text = bootentry::desktopEntryText("LUXA", "/opt/100%/LUXA", "/home/u");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\nExec=/usr/bin/env \"/opt/100%%/LUXA\"\n"), std::string::npos) << *text;
    // The refusal passes up: with no usable Exec value there is no entry text at all, rather than
    // one with a line missing.
    EXPECT_EQ(bootentry::desktopEntryText("LUXA", "/opt/%=/LUXA", "/home/u"), std::nullopt);
}

TEST(DesktopEntryFormat, TheFolderFollowsXdgConfigHomeThenHome) {
    EXPECT_EQ(bootentry::autostartFolder("/cfg", "/home/u"), fs::path("/cfg/autostart"));
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and the home folder decides
    // instead.
    EXPECT_EQ(bootentry::autostartFolder("relative", "/home/u"), fs::path("/home/u/.config/autostart"));
    EXPECT_EQ(bootentry::autostartFolder(nullptr, "/home/u"), fs::path("/home/u/.config/autostart"));
    EXPECT_EQ(bootentry::autostartFolder("", nullptr), std::nullopt);
    for (const char* bad : {"", ".", "..", "a/b", "a\nb"}) EXPECT_FALSE(bootentry::isSafeEntryName(bad)) << bad;
    EXPECT_TRUE(bootentry::isSafeEntryName("LUXA"));
}

}  // namespace
}  // namespace luxa::pages
