// Finding the icon of an installed application for an executable: desktop entry
// parsing, the Exec quoting rules and the search of the data folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DesktopEntry.h"
#include "DesktopIcon.h"
#include "TempDir.h"

namespace procwatch {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void writeExecutable(const fs::path& path) {
    writeFile(path, "#!/bin/sh\n");
    fs::permissions(path, fs::perms::owner_all);
}

// Enough of a PNG for the header check; `tag` tells the icons apart.
std::string pngBytes(const std::string& tag, unsigned width = 48, unsigned height = 48) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((value >> shift) & 0xFF);
    }
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour type, methods, CRC
    return png + tag;
}

std::string entry(const std::string& exec, const std::string& icon) {
    return "[Desktop Entry]\nType=Application\nName=Game\nExec=" + exec + "\nIcon=" + icon + "\n";
}

TEST(DesktopEntry, ReadsTheMainGroupOfApplicationsOnly) {
    const struct {
        const char* text;
        const char* exec;  // null: no entry
        const char* icon;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=game %U\nIcon=game\n", "game %U", "game"},
        {"# comment\n\n[Desktop Entry]\r\nType = Application\r\nExec =run\\sit\r\nIcon= /i.png \r\n", "run it", "/i.png"},
        {"[Desktop Entry]\nType=Application\nExec=a\nIcon[de]=x\nIcon=y\n[Desktop Action New]\nExec=b\n", "a", "y"},
        {"[Desktop Entry]\nType=Application\nExec=\"/x\\\\\\\\y\"\nIcon=i\n", "\"/x\\\\y\"", "i"},
        {"[Desktop Entry]\nType=Application\nExec=a\nIcon=i\nHidden=true\n", nullptr, nullptr},
        {"[Desktop Entry]\nType=Link\nExec=a\nIcon=i\n", nullptr, nullptr},
        {"[Desktop Entry]\nExec=a\nIcon=i\n", nullptr, nullptr},
        {"[Desktop Entry]\nType=Application\nExec=a\n", nullptr, nullptr},
        {"[Desktop Entry]\nType=Application\nExec=a\nExec=b\nIcon=i\n", nullptr, nullptr},
        {"[Desktop Entry]\nType=Application\nExec=a\nIcon=i\nnot a key\n", nullptr, nullptr},
        {"[Desktop Entry\nType=Application\nExec=a\nIcon=i\n", nullptr, nullptr},
        {"[Other]\nType=Application\nExec=a\nIcon=i\n", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDesktopEntry(c.text);
        if (c.exec == nullptr) {
            EXPECT_FALSE(parsed) << c.text;
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->exec, c.exec) << c.text;
        EXPECT_EQ(parsed->icon, c.icon) << c.text;
    }
}

TEST(DesktopEntry, ExecProgramIsTheFirstWordUnquoted) {
    const struct {
        const char* exec;
        const char* program;  // null: none
    } cases[] = {
        {"game --fullscreen %U", "game"},
        {"  \t/usr/games/game", "/usr/games/game"},
        {"\"/opt/My Game/run\" %f", "/opt/My Game/run"},
        {"\"/opt/a\\\"b\\$c\\`d\\\\e\"", "/opt/a\"b$c`d\\e"},
        {"\"/opt/unterminated", nullptr},
        {"\"/opt/a\\qb\"", nullptr},
        {"\"/opt/a\"b", nullptr},
        {"a\"b\"", nullptr},
        {"\"\"", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        const auto program = execProgram(c.exec);
        if (c.program == nullptr) {
            EXPECT_FALSE(program) << c.exec;
        } else {
            EXPECT_EQ(program.value_or("<none>"), c.program) << c.exec;
        }
    }
}

TEST(DesktopIcon, PngHeaderCheck) {
    EXPECT_TRUE(looksLikePng(pngBytes("x")));
    EXPECT_FALSE(looksLikePng(pngBytes("x", 0, 16)));
    EXPECT_FALSE(looksLikePng(pngBytes("x", 16, 5000)));
    EXPECT_FALSE(looksLikePng("GIF89a" + pngBytes("x").substr(6)));
    EXPECT_FALSE(looksLikePng(pngBytes("").substr(0, 20)));
}

class DesktopIconSearch : public ::testing::Test {
protected:
    luxa::test::TempDir dir;
    fs::path home = dir / "home";
    fs::path system = dir / "system";
    fs::path bin = dir / "bin";
    IconSearchPlaces places{(home).string(), (dir / "local").string() + ":" + system.string(), "", bin.string()};

    void SetUp() override {
        writeExecutable(bin / "shooter");
        writeExecutable(dir / "My Games" / "run game");
    }
};

TEST_F(DesktopIconSearch, FindsTheIconOfTheEntryThatLaunchesTheExecutable) {
    // By absolute, quoted path with an absolute icon file.
    writeFile(dir / "icons" / "run.png", pngBytes("run"));
    writeFile(system / "applications" / "run.desktop",
              entry("\"" + (dir / "My Games" / "run game").string() + "\" --window", (dir / "icons" / "run.png").string()));
    EXPECT_EQ(desktopIconPng((dir / "My Games" / "run game").string(), places), pngBytes("run"));

    // By a name on PATH, the icon a theme name: the larger size first.
    writeFile(home / "applications" / "games" / "shooter.desktop", entry("shooter %U", "shooter-icon"));
    writeFile(system / "icons" / "hicolor" / "48x48" / "apps" / "shooter-icon.png", pngBytes("48"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("48"));
    writeFile(home / "icons" / "hicolor" / "128x128" / "apps" / "shooter-icon.png", pngBytes("128"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("128"));

    // A link to the executable is the executable.
    fs::create_symlink(bin / "shooter", dir / "shooter-link");
    EXPECT_EQ(desktopIconPng((dir / "shooter-link").string(), places), pngBytes("128"));
}

TEST_F(DesktopIconSearch, PixmapsFolderWhenTheThemeHasNoIcon) {
    writeFile(system / "applications" / "shooter.desktop", entry("shooter", "shooter.png"));
    writeFile(system / "pixmaps" / "shooter.png", pngBytes("pixmap"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("pixmap"));
}

TEST_F(DesktopIconSearch, NothingWithoutAMatchingEntryOrAReadableIcon) {
    writeFile(system / "icons" / "hicolor" / "64x64" / "apps" / "shooter.png", pngBytes("icon"));
    writeFile(system / "applications" / "other.desktop", entry("other-game", "shooter"));
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places));
    EXPECT_FALSE(desktopIconPng((bin / "missing").string(), places));
    EXPECT_FALSE(desktopIconPng("C:\\Games\\Shooter.exe", places));
    EXPECT_FALSE(desktopIconPng("shooter", places));

    static constexpr char kBinary[] = "\0\xff[Desktop Entry]\nExec=shooter\n";
    const struct {
        const char* name;
        std::string text;
    } broken[] = {
        {"unterminated", entry("\"" + (bin / "shooter").string(), "shooter")},
        {"relative", entry("bin/shooter", "shooter")},
        {"hidden", entry("shooter", "shooter") + "Hidden=true\n"},
        {"icon-not-png", entry("shooter", (system / "applications" / "icon-not-png.desktop").string())},
        {"icon-relative-path", entry("shooter", "../icons/hicolor/64x64/apps/shooter.png")},
        {"icon-missing", entry("shooter", "no-such-icon")},
        {"binary", std::string(kBinary, sizeof(kBinary) - 1)},
    };
    for (const auto& b : broken) {
        writeFile(system / "applications" / (std::string(b.name) + ".desktop"), b.text);
        EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places)) << b.name;
    }
    // A FIFO named like an entry is skipped without blocking.
    ASSERT_EQ(::mkfifo((system / "applications" / "fifo.desktop").c_str(), 0600), 0);
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places));

    // The broken ones do not keep a good entry from being found.
    writeFile(system / "applications" / "zz-good.desktop", entry("shooter", "shooter"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("icon"));
}

TEST_F(DesktopIconSearch, AnEntryOfTheUserHidesTheInstalledOneOfTheSameId) {
    writeFile(system / "icons" / "hicolor" / "64x64" / "apps" / "shooter.png", pngBytes("icon"));
    writeFile(system / "applications" / "games" / "shooter.desktop", entry("shooter", "shooter"));
    ASSERT_TRUE(desktopIconPng((bin / "shooter").string(), places));
    writeFile(home / "applications" / "games-shooter.desktop", entry("shooter", "shooter") + "Hidden=true\n");
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places));
}

TEST_F(DesktopIconSearch, DefaultFoldersComeFromHome) {
    IconSearchPlaces fromHome{"", "", dir.path().string(), bin.string()};
    writeFile(dir / ".local" / "share" / "applications" / "shooter.desktop", entry("shooter", "shooter"));
    writeFile(dir / ".local" / "share" / "icons" / "hicolor" / "32x32" / "apps" / "shooter.png", pngBytes("home"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), fromHome), pngBytes("home"));
    // Relative folders in the variables are ignored.
    IconSearchPlaces relative{"relative/share", "also/relative", "", bin.string()};
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), relative));
}

}  // namespace
}  // namespace procwatch
