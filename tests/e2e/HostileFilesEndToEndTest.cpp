// The real program on a user folder that takes no writes (read-only): a switch
// of the settings is not stored, and the window says so.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "ChildProcess.h"
#include "LuxaSession.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Makes the user folder read-only for this process while it lives. Root writes
// into any folder, so a root process also takes another user's identity for the
// time (every thread of the process: the program writes on a thread of its own).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
        fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) asNobody_ = ::seteuid(kNobody) == 0;
    }
    ~ReadOnlyFolder() {
        if (asNobody_) (void)::seteuid(0);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    fs::path folder_;
    bool asNobody_ = false;
};

TEST(HostileFilesEndToEnd, ASwitchOnAReadOnlyUserFolderShowsTheNotice) {
    LuxaSession luxa(LuxaStart{{}, {{"languageKey", 1}, {"isCloseAppToOffLightKey", false}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    ASSERT_TRUE(luxa.clickWhenShown("Tab-SettingHomePage", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("general", 30s));
    ASSERT_NE(luxa.waitFor("switch-3", 30s), nullptr);
    // The program reads its files as anyone may: the folders on the way stay open.
    fs::permissions(luxa.workDir(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    const std::string before = readFile(luxa.userFile("config.json"));
    {
        ReadOnlyFolder readOnly(luxa.workDir() / "user");
        ASSERT_TRUE(luxa.clickWhenShown("switch-3", 10s));
        EXPECT_NE(luxa.waitFor("FileNoticeToast", 10s), nullptr) << luxa.errorLog();
        EXPECT_EQ(readFile(luxa.userFile("config.json")), before);
    }
    luxa.close();
}

}  // namespace
}  // namespace luxa::test
