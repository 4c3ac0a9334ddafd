// luxa-screens run as a person runs it, from a working folder of its own: it
// writes its pictures into the folder it is given and nothing anywhere else (not
// in its working folder, not in the temporary folder), and a picture it cannot
// write fails the run with a message naming it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The two window sizes the tool draws: a folder of pictures each.
const std::vector<std::string> kSizeFolders{"1280x720", "1707x960"};

struct ScreensCase {
    const char* name;
    // Prepares the pictures folder before the run; returns the paths it
    // planted there, which are left out of the "only pictures" check.
    std::function<std::vector<fs::path>(const fs::path& pictures)> plant;
    int exitCode;
    // Found in the tool's standard error (empty: nothing asked).
    std::function<std::string(const fs::path& pictures)> message;
};

// Test names and failure messages show the case by its name.
void PrintTo(const ScreensCase& c, std::ostream* out) { *out << c.name; }

bool isPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    return in.gcount() == 8 && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

std::vector<fs::path> contentsOf(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) found.push_back(entry.path());
    return found;
}

class ScreensToolTest : public ::testing::TestWithParam<ScreensCase> {};

TEST_P(ScreensToolTest, WritesOnlyItsPicturesAndFailsWhenOneCannotBeWritten) {
    const ScreensCase& c = GetParam();
    TempDir dir;
    const fs::path work = dir / "work";
    const fs::path temp = dir / "temp";
    const fs::path pictures = dir / "pictures";
    // The session's runtime folder, which Qt makes under the temporary folder
    // when there is none: the session's, not the tool's.
    const fs::path runtime = dir / "runtime";
    fs::create_directories(work);
    fs::create_directories(temp);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::vector<fs::path> planted = c.plant(pictures);

    // Standard output (a line per picture) is not needed here.
    ChildProcess tool("/bin/sh", {.arguments = {"-c", "exec \"$0\" \"$1\" >/dev/null", LUXA_SCREENS_PROGRAM,
                                                pictures.string()},
                                  .environment = {{"TMPDIR", temp.string()},
                                                  {"XDG_RUNTIME_DIR", runtime.string()},
                                                  {"QT_QPA_PLATFORM", "offscreen"}},
                                  .workingDir = work,
                                  .stderrFile = dir / "stderr.txt"});
    // Generous (the whole interface, twice, under the sanitizers on a busy
    // machine takes a minute or two), yet within the test runner's own limit.
    const auto exit = tool.waitForExit(9min);
    const std::string errors = readFile(dir / "stderr.txt");
    ASSERT_TRUE(exit.has_value()) << "no exit (or killed by a signal)\n" << errors;
    EXPECT_EQ(*exit, c.exitCode) << errors;
    if (c.message) {
        const std::string expected = c.message(pictures);
        EXPECT_NE(errors.find(expected), std::string::npos) << "no \"" << expected << "\" in\n" << errors;
    }

    EXPECT_TRUE(contentsOf(work).empty()) << "left in the working folder: " << contentsOf(work).front();
    EXPECT_TRUE(contentsOf(temp).empty()) << "left in the temporary folder: " << contentsOf(temp).front();
    for (const fs::path& entry : contentsOf(pictures)) {
        if (std::find(planted.begin(), planted.end(), entry) != planted.end()) continue;
        const bool sizeFolder = fs::is_directory(entry) && entry.parent_path() == pictures &&
                                std::find(kSizeFolders.begin(), kSizeFolders.end(), entry.filename()) !=
                                    kSizeFolders.end();
        if (sizeFolder) continue;
        EXPECT_TRUE(fs::is_regular_file(entry) && entry.extension() == ".png" && isPng(entry))
            << "not a picture: " << entry;
    }
    if (c.exitCode == 0) {
        for (const std::string& size : kSizeFolders) {
            EXPECT_TRUE(fs::exists(pictures / size / "01-product-page.png")) << size;
        }
    }
}

std::vector<ScreensCase> cases() {
    std::vector<ScreensCase> all{
        {"FreshFolder", [](const fs::path&) { return std::vector<fs::path>{}; }, 0, {}},
        // A picture's own file cannot be written: the run goes on with the other
        // pictures, then fails, naming the one.
        {"FolderWhereAPictureGoes",
         [](const fs::path& pictures) {
             const fs::path blocked = pictures / "1707x960" / "home-splash.png";
             fs::create_directories(blocked);
             return std::vector<fs::path>{blocked};
         },
         1,
         [](const fs::path& pictures) {
             return "cannot write " + (pictures / "1707x960" / "home-splash.png").string();
         }},
        {"FileWhereASizeFolderGoes",
         [](const fs::path& pictures) {
             fs::create_directories(pictures);
             std::ofstream(pictures / "1280x720") << "not a folder";
             return std::vector<fs::path>{pictures / "1280x720"};
         },
         1,
         [](const fs::path& pictures) { return "cannot create the folder " + (pictures / "1280x720").string(); }},
    };
    // The super-user writes through permissions: there a read-only folder
    // proves nothing.
    if (geteuid() != 0) {
        all.push_back({"ReadOnlyFolder",
                       [](const fs::path& pictures) {
                           fs::create_directories(pictures);
                           fs::permissions(pictures, fs::perms::owner_read | fs::perms::owner_exec);
                           return std::vector<fs::path>{};
                       },
                       1, [](const fs::path&) { return std::string("cannot create the folder"); }});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreensToolTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ScreensCase>& info) { return info.param.name; });

}  // namespace
}  // namespace luxa::test
