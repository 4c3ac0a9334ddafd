// Finding the icon of an installed application for an executable: desktop entry
// parsing, the Exec quoting rules and the search of the data folders.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "DesktopEntry.h"
#include "DesktopIcon.h"
#include "TempDir.h"
#include "XpmIcon.h"

namespace procwatch {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders and replaces an existing file. Binary mode keeps NUL bytes and
// line ends as given, and the temporary stream closes at the end of its statement, so the file is
// complete when a search follows.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void writeExecutable(const fs::path& path) {
    writeFile(path, "#!/bin/sh\n");
    // Replaces the whole mode with read, write and execute for the owner; the content is never run
    // by these tests.
    fs::permissions(path, fs::perms::owner_all);
}

// Enough of a PNG for the header check; `tag` tells the icons apart.
std::string pngBytes(const std::string& tag, unsigned width = 48, unsigned height = 48) {
    // The length is passed because the literal contains NUL bytes, at which a plain C string would
    // end: 8 signature bytes, 4 for the chunk length and 4 for IHDR make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        // Highest byte first, as PNG stores its numbers: 48 becomes 00 00 00 30.
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((value >> shift) & 0xFF);
    }
    // One byte each for depth and colour type, three for the methods and four for the CRC, again
    // with an explicit length. The CRC stays zero, so these bytes suit only a check that does not
    // verify it.
    png += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour type, methods, CRC
    return png + tag;
}

// Both values go in as they are, so a caller adds its own quotes and escapes. The text ends in a
// newline inside the main group, which lets a test append a line such as Hidden=true.
std::string entry(const std::string& exec, const std::string& icon) {
    return "[Desktop Entry]\nType=Application\nName=Game\nExec=" + exec + "\nIcon=" + icon + "\n";
}

// The accepted cases show what is normalised. Spaces around the equals sign and carriage returns
// go, and \s becomes a space, so run\sit reads as "run it". Icon[de] does not replace Icon, and
// the Exec of a later group is not a duplicate. Four backslashes in the file become two, because
// this step undoes only the entry's own escaping and leaves the quoting for execProgram.
TEST(DesktopEntry, ReadsTheMainGroupOfApplicationsOnly) {
    using namespace std::string_view_literals;
    const struct {
        // A string_view, because one case has a NUL inside its text and a C string would end
        // there; that case uses the sv literal to keep its full length.
        std::string_view text;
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
        {"[Desktop Entry]\nType=Application\nExec=a\nIcon=i\0x\n"sv, nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDesktopEntry(c.text);
        if (c.exec == nullptr) {
            EXPECT_FALSE(parsed) << c.text;
            // A refused entry has nothing to compare, and dereferencing the empty result below
            // would be undefined.
            continue;
        }
        // ASSERT rather than EXPECT, since the next lines dereference the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->exec, c.exec) << c.text;
        EXPECT_EQ(parsed->icon, c.icon) << c.text;
    }
}

// Works on an Exec value whose entry escapes are already undone. Inside quotes a backslash may
// stand before a quote, dollar sign, backtick or backslash and is dropped, so \$ gives $, while \q
// makes the whole value invalid. A quoted word must be closed and followed by a blank or the end,
// and a quote in the middle of a bare word is refused, as is an empty program.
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
            // value_or turns a missing program into text that matches no case, so it is reported
            // as a mismatch and the loop goes on.
            EXPECT_EQ(program.value_or("<none>"), c.program) << c.exec;
        }
    }
}

// Each refusal breaks one thing: a width of zero, a height of 5000, the first six signature bytes
// overwritten at unchanged size, and a text cut to 20 bytes, which ends after the width and lacks
// the height.
TEST(DesktopIcon, PngHeaderCheck) {
    EXPECT_TRUE(looksLikePng(pngBytes("x")));
    EXPECT_FALSE(looksLikePng(pngBytes("x", 0, 16)));
    EXPECT_FALSE(looksLikePng(pngBytes("x", 16, 5000)));
    EXPECT_FALSE(looksLikePng("GIF89a" + pngBytes("x").substr(6)));
    EXPECT_FALSE(looksLikePng(pngBytes("").substr(0, 20)));
}

std::uint32_t be32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // at() throws past the end, so a truncated PNG fails the test instead of reading outside the
    // string. The cast to unsigned char keeps bytes of 0x80 and above from being sign-extended
    // into the higher bits.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The RGBA rows of a PNG written by encodePngRgba (stored zlib blocks), after
// checking every chunk's CRC; throws on anything else.
std::string storedPngPixels(const std::string& png, std::uint32_t& width, std::uint32_t& height) {
    // The CRC-32 that PNG uses, one bit at a time: start with all bits set, shift right with the
    // reflected polynomial and invert at the end. It covers a chunk's type and data but not its
    // length.
    const auto crc = [](std::string_view data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (char ch : data) {
            c ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    std::string idat;
    // Starts after the 8-byte signature. A chunk is length, type, data and CRC, so it takes 12
    // bytes plus its data and the CRC lies at offset 8 + length.
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = be32(png, at);
        const std::string typed = png.substr(at + 4, 4 + length);
        if (crc(typed) != be32(png, at + 8 + length)) throw std::runtime_error("bad CRC");
        if (typed.substr(0, 4) == "IHDR") {
            width = be32(png, at + 8);
            height = be32(png, at + 12);
        }
        // The data of several IDAT chunks forms one zlib stream and has to be joined before it is
        // read.
        if (typed.substr(0, 4) == "IDAT") idat += typed.substr(4);
        at += 12 + length;
    }
    std::string raw;
    // Skips the two-byte zlib header. A stored block has one byte of flags, its length and the
    // length's complement, two bytes each, then the data, hence the steps of 5. The condition ends
    // the loop when only the four checksum bytes remain.
    for (std::size_t at = 2; at + 4 < idat.size();) {
        // The block length is stored low byte first, unlike the numbers in the PNG chunks.
        const std::size_t length = static_cast<unsigned char>(idat.at(at + 1)) |
                                   (static_cast<std::size_t>(static_cast<unsigned char>(idat.at(at + 2))) << 8);
        raw += idat.substr(at + 5, length);
        at += 5 + length;
    }
    std::string rgba;
    // Four bytes a pixel plus the filter byte that starts each row: an image 3 pixels wide has
    // rows of 13 bytes.
    const std::size_t row = width * 4 + 1;
    for (std::size_t y = 0; y < height; ++y) {
        // Filter type 0 leaves the bytes unchanged, so the rest of the row can be taken as pixels;
        // another type would need undoing first.
        if (raw.at(y * row) != 0) throw std::runtime_error("filtered row");
        rgba += raw.substr(y * row + 1, row - 1);
    }
    return rgba;
}

std::string px(int r, int g, int b, int a) {
    // Built from a list of four chars, so zero bytes count: px(0, 0, 0, 0) is a string of length
    // 4, not an empty one.
    return {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)};
}

// The header 3 2 6 2 means 3 columns, 2 rows, 6 colours and 2 characters a pixel, so the row
// "bbc.d." splits into bb, c. and d. and the key "  " is two spaces. The colours cover None as
// transparent, one, two and four hex digits a channel, a name of two words and a grey level. For
// c. the colour after c is used and not the one after m, and its #00000000FFFF is reduced to 0, 0,
// 255.
TEST(XpmIcon, DecodesPalettesOfEveryKindIntoAPng) {
    const std::string xpm =
        "/* XPM */\nstatic char *icon[] = {\n/* columns rows colours chars-per-pixel */\n"
        "\"3 2 6 2\",\n"
        "\"   c None\",\n\".. c #FF8000\",\n\"#a c #0f0\",\n\"bb s edge c light gray\",\n\"c. m black c #00000000FFFF\",\n"
        "\"d. c gray100\",\n"
        "\"  ..#a\",\n\"bbc.d.\"};\n";
    const auto png = xpmToPng(xpm);
    ASSERT_TRUE(png);
    ASSERT_TRUE(looksLikePng(*png));
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(storedPngPixels(*png, width, height), px(0, 0, 0, 0) + px(255, 128, 0, 255) + px(0, 255, 0, 255) +
                                                        px(211, 211, 211, 255) + px(0, 0, 255, 255) + px(255, 255, 255, 255));
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);

    // Larger than one stored block.
    const auto big = encodePngRgba(200, 100, std::string(200 * 100 * 4, '\x7f'));
    ASSERT_TRUE(big);
    EXPECT_EQ(storedPngPixels(*big, width, height), std::string(200 * 100 * 4, '\x7f'));
}

TEST(XpmIcon, RefusesWhatItCannotReadExactly) {
    // Only the header gets its quotes here; colours and rows bring their own, so a case can leave
    // one out.
    const auto xpm = [](const std::string& header, const std::string& colours, const std::string& rows) {
        return "/* XPM */\nstatic char *i[] = {\"" + header + "\", " + colours + ", " + rows + "};";
    };
    const std::string ok = xpm("2 1 1 1", "\". c #fff\"", "\"..\"");
    // Shows that the template itself is readable, so that the refusals below do not come from the
    // frame around the changed parts.
    ASSERT_TRUE(xpmToPng(ok));
    const std::string cases[] = {
        "static char *i[] = {\"2 1 1 1\", \". c #fff\", \"..\"};",  // no XPM comment
        xpm("2 1 1", "\". c #fff\"", "\"..\""),                        // short header
        xpm("2 2 1 1", "\". c #fff\"", "\"..\""),                      // a row missing
        xpm("2 1 1 1", "\". c #fff\"", "\"...\""),                     // row too long
        xpm("2 1 1 1", "\". c #fff\"", "\".x\""),                      // pixel of no colour
        xpm("2 1 1 1", "\". c burlywood\"", "\"..\""),                 // unknown colour name
        xpm("2 1 1 1", "\". c gray101\"", "\"..\""),                   // past the grey ramp
        xpm("2 1 1 1", "\". c #ffff\"", "\"..\""),                     // bad colour length
        xpm("2 1 1 1", "\". q #fff\"", "\"..\""),                      // bad context key
        xpm("2 1 1 1", "\". c\"", "\"..\""),                           // no colour
        xpm("0 1 1 1", "\". c #fff\"", "\"\""),                        // no width
        xpm("513 1 1 1", "\". c #fff\"", "\"..\""),                    // too wide
        xpm("2 1 1 5", "\". c #fff\"", "\"..\""),                      // too many chars a pixel
        xpm("2 1 1 1", "\". c #f\\ff\"", "\"..\""),                  // escape
        xpm("2 1 1 1", "\". c #fff\"", "\"..") ,                      // unterminated string
        xpm("99999999999 1 1 1", "\". c #fff\"", "\"..\""),            // number overflow
        "/* XPM */ /* unterminated comment",
    };
    for (const auto& c : cases) EXPECT_FALSE(xpmToPng(c)) << c;
}

// Builds a private set of search folders under dir. The members are initialised in the order they
// are declared, so dir comes before the paths made from it and places comes last.
class DesktopIconSearch : public ::testing::Test {
protected:
    luxa::test::TempDir dir;
    fs::path home = dir / "home";
    fs::path system = dir / "system";
    fs::path bin = dir / "bin";
    // In order: the user's data folder, the colon-separated system data folders, the home folder
    // used for defaults, and PATH. The first system folder, local, is never created, so each
    // search also has to pass over a missing one.
    IconSearchPlaces places{(home).string(), (dir / "local").string() + ":" + system.string(), "", bin.string()};

    void SetUp() override {
        writeExecutable(bin / "shooter");
        // Spaces in folder and file name, so an entry can name it only with quotes in Exec.
        writeExecutable(dir / "My Games" / "run game");
    }
};

TEST_F(DesktopIconSearch, FindsTheIconOfTheEntryThatLaunchesTheExecutable) {
    // By absolute, quoted path with an absolute icon file.
    writeFile(dir / "icons" / "run.png", pngBytes("run"));
    writeFile(system / "applications" / "run.desktop",
              entry("\"" + (dir / "My Games" / "run game").string() + "\" --window", (dir / "icons" / "run.png").string()));
    // Equal bytes mean that the PNG file is returned as it is and not encoded again.
    EXPECT_EQ(desktopIconPng((dir / "My Games" / "run game").string(), places), pngBytes("run"));

    // By a name on PATH, the icon a theme name: the larger size first.
    writeFile(home / "applications" / "games" / "shooter.desktop", entry("shooter %U", "shooter-icon"));
    writeFile(system / "icons" / "hicolor" / "48x48" / "apps" / "shooter-icon.png", pngBytes("48"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("48"));
    // The 48 pixel icon stays in place, so the new answer shows the order of preference, and also
    // that the previous result was not remembered.
    writeFile(home / "icons" / "hicolor" / "128x128" / "apps" / "shooter-icon.png", pngBytes("128"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("128"));

    // A link to the executable is the executable.
    fs::create_symlink(bin / "shooter", dir / "shooter-link");
    // No entry names shooter-link; the match works only if the link is resolved to its target.
    EXPECT_EQ(desktopIconPng((dir / "shooter-link").string(), places), pngBytes("128"));
}

TEST_F(DesktopIconSearch, PixmapsFolderWhenTheThemeHasNoIcon) {
    // An icon name with an extension but no slash is still a name to look up, not a path.
    writeFile(system / "applications" / "shooter.desktop", entry("shooter", "shooter.png"));
    writeFile(system / "pixmaps" / "shooter.png", pngBytes("pixmap"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("pixmap"));
}

TEST_F(DesktopIconSearch, NothingWithoutAMatchingEntryOrAReadableIcon) {
    // A usable icon is there from the start, so the searches below fail because of the executable
    // or the entry, not for want of this picture.
    writeFile(system / "icons" / "hicolor" / "64x64" / "apps" / "shooter.png", pngBytes("icon"));
    // The icon name fits but Exec runs another program: an entry is chosen by what it launches.
    writeFile(system / "applications" / "other.desktop", entry("other-game", "shooter"));
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places));
    EXPECT_FALSE(desktopIconPng((bin / "missing").string(), places));
    EXPECT_FALSE(desktopIconPng("C:\\Games\\Shooter.exe", places));
    // A bare name is refused even though a file of that name is on PATH; only the Exec side is
    // looked up there.
    EXPECT_FALSE(desktopIconPng("shooter", places));

    // The text begins with a NUL, so it is kept as an array and its length taken from sizeof, less
    // the terminator.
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
        // The files are not removed between rounds, so each later search meets all the earlier
        // broken entries too.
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

TEST_F(DesktopIconSearch, XpmIconsAreConvertedAndComeAfterPngOnes) {
    writeFile(system / "applications" / "shooter.desktop", entry("shooter", "shooter.xpm"));
    writeFile(system / "pixmaps" / "shooter.xpm", "/* XPM */\nstatic char *s[] = {\"1 1 1 1\", \"x c red\", \"x\"};\n");
    const auto converted = desktopIconPng((bin / "shooter").string(), places);
    ASSERT_TRUE(converted);
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(storedPngPixels(*converted, width, height), px(255, 0, 0, 255));
    // Icon names shooter.xpm, yet the PNG of the same base name wins, even at 16x16: the extension
    // in the entry does not bind the search.
    writeFile(system / "icons" / "hicolor" / "16x16" / "apps" / "shooter.png", pngBytes("png"));
    EXPECT_EQ(desktopIconPng((bin / "shooter").string(), places), pngBytes("png"));
}

// The id of an entry is its path below applications with slashes turned into dashes, so
// games/shooter.desktop and games-shooter.desktop are the same id.
TEST_F(DesktopIconSearch, AnEntryOfTheUserHidesTheInstalledOneOfTheSameId) {
    writeFile(system / "icons" / "hicolor" / "64x64" / "apps" / "shooter.png", pngBytes("icon"));
    writeFile(system / "applications" / "games" / "shooter.desktop", entry("shooter", "shooter"));
    // Establishes that the installed entry works, so the failure after the next write is due to
    // the user's file alone.
    ASSERT_TRUE(desktopIconPng((bin / "shooter").string(), places));
    writeFile(home / "applications" / "games-shooter.desktop", entry("shooter", "shooter") + "Hidden=true\n");
    EXPECT_FALSE(desktopIconPng((bin / "shooter").string(), places));
}

TEST_F(DesktopIconSearch, DefaultFoldersComeFromHome) {
    // With both data variables empty, the search falls back to .local/share under the home folder
    // given third.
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
