// The LUXA executable end to end on a private X server: one window titled "LUXA"
// carrying the program's icon, a second copy refused with exit code 1, and a clean
// exit when the window closes;
// a lock that cannot be taken and a start that fails end with exit code 1 too.

#include <gtest/gtest.h>

// Qt before Xlib, whose macros (Status, Bool) clash with Qt's names.
#include <QColor>
#include <QImage>
#include <QString>

#include <X11/Xlib.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "ProgramOptions.h"
#include "TempDir.h"
#include "X11Windows.h"
#include "XvfbDisplay.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// The images of a _NET_WM_ICON property by their side: width, height, then
// width x height ARGB pixels, one after another.
std::map<int, QImage> iconImages(const std::vector<unsigned long>& data) {
    std::map<int, QImage> images;
    std::size_t at = 0;
    while (at + 2 <= data.size()) {
        const auto width = static_cast<int>(data[at]), height = static_cast<int>(data[at + 1]);
        at += 2;
        if (width <= 0 || height <= 0 || data.size() - at < static_cast<std::size_t>(width) * height) break;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image.setPixel(x, y, static_cast<QRgb>(data[at++] & 0xFFFFFFFFu));
        }
        if (width == height) images[width] = image;
    }
    return images;
}

// The visible pixels of the window's largest icon image against the shipped icon.
int pixelsUnlikeTheShippedIcon(const QImage& shown) {
    const auto file = std::filesystem::path(LUXA_EXECUTABLE).parent_path() / "data/assets/images/icon_LUXA.png";
    const QImage shipped =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32).scaled(shown.size());
    if (shipped.isNull()) return -1;
    int unlike = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = shipped.pixelColor(x, y);
            // Faint edge pixels lose colour precision on the way through premultiplied alpha.
            const bool faint = b.alpha() < 32;
            if (std::abs(a.alpha() - b.alpha()) > 2 ||
                (!faint && (std::abs(a.red() - b.red()) > 3 || std::abs(a.green() - b.green()) > 3 ||
                            std::abs(a.blue() - b.blue()) > 3))) {
                ++unlike;
            }
        }
    }
    return unlike;
}

TEST(Host, OneWindowTitledLuxaSecondCopyRefusedCleanExitOnClose) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;

    ChildProcess::Options options = programOptions(display.name(), work.path(), work / "first.err");
    options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
    ChildProcess first(LUXA_EXECUTABLE, options);

    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "first.err");
    const XWindowAttributes attrs = windows.attributes(*window);
    EXPECT_EQ(attrs.width, 1280);
    EXPECT_EQ(attrs.height, 720);
    EXPECT_TRUE(std::filesystem::is_directory(work / "user"));

    // Task bars and switchers show the program's own icon, at the usual sizes.
    const std::map<int, QImage> icons = iconImages(windows.property32(*window, "_NET_WM_ICON"));
    for (const int side : {16, 32, 64, 256}) {
        EXPECT_EQ(icons.count(side), 1u) << side << " pixels";
    }
    if (icons.count(256) == 1) {
        EXPECT_EQ(pixelsUnlikeTheShippedIcon(icons.at(256)), 0);
    }

    options.stderrFile = work / "second.err";
    ChildProcess second(LUXA_EXECUTABLE, options);
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "second.err").find("You have already opened the software."), std::string::npos);
    EXPECT_TRUE(first.running());
    EXPECT_EQ(windows.withTitle("LUXA", true).size(), 1u);

    windows.requestClose(*window);
    EXPECT_EQ(first.waitForExit(10s), std::optional<int>(0)) << readFile(work / "first.err");
}

// The instance lock lives in the runtime folder; a copy started in another
// session (another runtime folder) on the same user folder is refused by the
// lock in the user folder, the way a second copy is.
TEST(Host, ASecondCopyWithAnotherRuntimeFolderIsRefusedOnTheSameUserFolder) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    ChildProcess::Options options = programOptions(display.name(), work.path(), work / "first.err");
    options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
    ChildProcess first(LUXA_EXECUTABLE, options);
    X11Windows windows(display.name());
    ASSERT_TRUE(windows.ok());
    const auto window = windows.waitForMapped("LUXA", 20s);
    ASSERT_TRUE(window.has_value()) << readFile(work / "first.err");

    std::filesystem::create_directory(work / "runtime2");
    std::filesystem::permissions(work / "runtime2", std::filesystem::perms::owner_all);
    options.environment["XDG_RUNTIME_DIR"] = (work / "runtime2").string();
    options.stderrFile = work / "second.err";
    ChildProcess second(LUXA_EXECUTABLE, options);
    EXPECT_EQ(second.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "second.err").find("You have already opened the software."), std::string::npos)
        << readFile(work / "second.err");
    EXPECT_TRUE(first.running());

    windows.requestClose(*window);
    EXPECT_EQ(first.waitForExit(10s), std::optional<int>(0)) << readFile(work / "first.err");
}

TEST(Host, MissingApplicationModuleEndsWithExitCodeOne) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    TempDir work;
    // A copy of the executable without its data folder beside it.
    std::filesystem::copy_file(LUXA_EXECUTABLE, work / "LUXA");

    ChildProcess luxa(work / "LUXA", programOptions(display.name(), work.path(), work / "err"));
    EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(1));
    EXPECT_NE(readFile(work / "err").find("app"), std::string::npos);
}

// Both with a thing in the way of what the program must create: the instance lock
// file, or the user folder the start makes first.
TEST(Host, ALockErrorOrAFailedStartEndsWithExitCodeOneAndSaysWhy) {
    XvfbDisplay display;
    if (!display.ok()) GTEST_SKIP() << display.error();
    struct Case {
        const char* what;
        std::string blocked;  // relative to the work folder
        bool blockWithFolder;
        const char* message;
    };
    const Case cases[] = {
        {"lock file is a folder", "runtime/LUXA-" + std::to_string(::getuid()) + ".lock", true, "LUXA cannot start: could not open"},
        {"user folder is a file", "user", false, "LUXA cannot start: could not create the user folder"},
    };
    for (const auto& c : cases) {
        TempDir work;
        ChildProcess::Options options = programOptions(display.name(), work.path(), work / "err");
        options.environment["LUXA_SECOND_INSTANCE_NOTICE"] = "stderr";
        if (c.blockWithFolder) {
            std::filesystem::create_directory(work / c.blocked);
        } else {
            std::ofstream(work / c.blocked) << "not a folder";
        }
        ChildProcess luxa(LUXA_EXECUTABLE, options);
        EXPECT_EQ(luxa.waitForExit(20s), std::optional<int>(1)) << c.what;
        const std::string err = readFile(work / "err");
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find("You have already opened the software."), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace luxa::test
