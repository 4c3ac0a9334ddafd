// Every file the program creates, appends to or replaces, with a symbolic link
// planted where it writes, pointing out of the user folder (at a file or a
// folder there, or dangling): nothing out there changes, and a writer that has
// to give up says so once.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "ModelTestUtil.h"
#include "ProcessList.h"
#include "TempDir.h"
#include "TestCrypto.h"
#include "TestHttpsServer.h"
#include "WaitForEvents.h"
#include "device/SerialLog.h"
#include "instance/InstanceLock.h"
#include "instance/UserFolderLock.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/store/FileWriter.h"
#include "native/NativeLibrary.h"
#include "shell/update/QtHttpClient.h"
#include "shell/update/UpdateService.h"
#include "time/QtScheduler.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using model::test::CapturedErrors;
using model::test::readText;
using model::test::writeText;

const std::string kCheckPath = "/katalogi/luxa/luxa_checkversion_windows.txt";
const std::string kInstallerPath = "/katalogi/luxa/LUXAInstall.exe";
const std::string kInstallerBytes = "#!/bin/sh\n# the installer of 1.3.0\nexit 0\n";
// The saved name carries the announced version with underscores for dots: 1.3.0 gives
// LUXAInstall_1_3_0.exe.
const std::string kInstallerName = "LUXAInstall_1_3_0.exe";

// Every file below `folder` with its content (a link as "-> target").
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto relative = fs::relative(entry.path(), folder).string();
        // Asked first, because is_regular_file() follows links: a link to a file would be recorded
        // by its target's content, and a dangling one as a folder. The walk itself does not enter
        // linked folders.
        if (entry.is_symlink()) {
            files[relative] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[relative] = readText(entry.path());
        } else {
            files[relative] = "(folder)";
        }
    }
    // The map is sorted by path, so two snapshots compare equal whatever order the folder was read
    // in.
    return files;
}

// symlink_status() does not follow the link, so a link to a regular file gives false. A true after
// a write means that a real file has taken the planted link's place.
bool isPlainFile(const fs::path& path) { return fs::is_regular_file(fs::symlink_status(path)); }

struct NoPrompts final : UpdatePrompts {
    void openStandardDialog(const std::string&, const std::string&, std::vector<PromptButton>) override {}
    void showLoadingDialog() override {}
    void showLoadingBackgroundDialog() override {}
    void closeOwnDialog() override {}
};

// The folders of one case: the program's working folder with its user folder,
// the shipped files, and the folder out of reach where the links point.
struct Scene {
    // The other folders all hang on this root, which makes outside() a sibling of the working
    // folder: a write that did follow a link would still stay within the temporary folder.
    fs::path root;
    fs::path user() const { return root / "work" / "user"; }
    fs::path shipped() const { return root / "shipped"; }
    fs::path outside() const { return root / "outside"; }
    fs::path autostart() const { return root / "config" / "autostart"; }
    fs::path runtime() const { return root / "runtime"; }
};

// A silent download of the signed installer 1.3.0 into the scene's user folder.
class UpdateServer {
public:
    // tls_ is declared before server_ and so is ready when the server takes it; key_ comes after
    // both and is first used in the body.
    UpdateServer() : tls_(test::makeTestTls()), server_(tls_) {
        server_.route(kCheckPath, {200, R"({"version":"1.3.0","installUrl":"/LUXAInstall.exe","updateLevel":2})"});
        server_.route(kInstallerPath, {200, kInstallerBytes});
        // Signed over the very bytes served, with the key whose public half download() hands to
        // the service.
        server_.route(kInstallerPath + ".sig", {200, key_.sign(kInstallerBytes)});
    }

    void download(const fs::path& userDir) {
        // Each download gets a new service, so a second run on the same folder meets the first
        // one's work through the files left there.
        UpdateService service(UpdateServiceParts{
            .scheduler = clock_,
            .http = std::make_unique<QtHttpClient>(network_, HttpTimeouts{}, QList<QSslCertificate>{tls_.authority}),
            .prompts = prompts_,
            .setuprunner = setuprunner_,
            .translate = [](std::string_view key) { return std::string(key); },
            .exitApp = [] {},
            .userDir = userDir,
            .runningVersion = "1.2.0",
            .settings = {server_.origin(), key_.publicKeyBase64()},
        });
        // The version is fetched first, since its reply is what names the installer to download.
        bool checked = false;
        service.fetchVersionInfo([&](CheckOutcome) { checked = true; });
        ASSERT_TRUE(luxa::test::waitFor([&] { return checked; }, 10s));
        bool done = false;
        service.downloadInstaller(/*silent=*/true, [&] { done = true; });
        // Waits for the download to end, not for the callback, so that a failed one is noticed
        // without sitting out the 10 s; done then tells whether it succeeded.
        ASSERT_TRUE(luxa::test::waitFor([&] { return !service.downloadRunning(); }, 10s));
        EXPECT_TRUE(done) << "the download ended unsigned or unwritten";
    }

private:
    test::TestTls tls_;
    test::TestHttpsServer server_;
    test::SigningKey key_;
    luxa::test::FakeScheduler clock_;
    QtScheduler network_;
    NoPrompts prompts_;
    InstallerBinding setuprunner_;
};

struct Writer {
    const char* name;
    std::function<fs::path(const Scene&)> where;  // where the link is planted
    std::function<void(const Scene&)> write;      // runs the writer twice
    // Counted over both writes together, so 1 means that the second failure stayed quiet.
    std::size_t reports;                          // failures told through the error hook
    // May stay empty, as for the two locks; the loop tests it before the call.
    std::function<void(const Scene&)> check = {};  // what the writes left inside
};

class PlantedLinksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps a reference to argc, so the variable must live as long as the
        // application; a plain local would be gone when this function returns.
        static int argc = 0;
        app_ = new QCoreApplication(argc, nullptr);
    }
    static void TearDownTestSuite() { delete app_; }

    static inline QCoreApplication* app_ = nullptr;
};

TEST_F(PlantedLinksTest, NoWriterOfTheProgramWritesThroughALink) {
    // One server for all rounds. The installer cases capture it by reference, so it has to outlive
    // the table of writers.
    UpdateServer updates;
    const std::string shippedPreferences = R"({"modeIndex":0})";
    const Writer writers[] = {
        {"a store",
         [](const Scene& s) { return s.user() / "colorConfig.json"; },
         [](const Scene& s) {
             model::ConfigStores stores(model::ConfigFolders{s.user(), s.shipped()});
             auto& store = stores.userColorPresetStore();
             // The probe is 0, then 1, so the second save carries new content and is not a repeat
             // of the first.
             for (int i = 0; i < 2; ++i) store.save(model::Json{{"colors", model::Json::array()}, {"probe", i}});
             // Flushed before the stores go and the folders are compared, so that the checks see
             // the finished writes.
             store.flush();
         },
         1,  // the link is not loaded
         [](const Scene& s) { EXPECT_TRUE(isPlainFile(s.user() / "colorConfig.json")); }},
        {"a store's temporary file",
         [](const Scene& s) { return s.user() / "colorConfig.json.tmp"; },
         [](const Scene& s) {
             model::ConfigStores stores(model::ConfigFolders{s.user(), s.shipped()});
             auto& store = stores.userColorPresetStore();
             // The temporary name is taken by the link, yet both saves must succeed: no report is
             // expected, and the probe has to be found in the real file.
             for (int i = 0; i < 2; ++i) store.save(model::Json{{"colors", model::Json::array()}, {"probe", i}});
             store.flush();
         },
         0,
         [](const Scene& s) { EXPECT_NE(readText(s.user() / "colorConfig.json").find("probe"), std::string::npos); }},
        {"a damaged store's copy aside",
         [](const Scene& s) { return s.user() / "sceneConfig.json.bak"; },
         [](const Scene& s) {
             // Not valid JSON, and written before the stores exist, so that load() finds the
             // damage and has to put a copy where the link sits. Two loads give one report.
             writeText(s.user() / "sceneConfig.json", "{damaged");
             model::ConfigStores stores(model::ConfigFolders{s.user(), s.shipped()});
             stores.userSceneConfigStore().load();
             stores.userSceneConfigStore().load();
         },
         1,  // the damage
         [](const Scene& s) { EXPECT_EQ(readText(s.user() / "sceneConfig.json.bak"), "{damaged"); }},
        {"the user copy of the shipped preferences",
         [](const Scene& s) { return s.user() / "config.json"; },
         [](const Scene& s) {
             model::ConfigStores stores(model::ConfigFolders{s.user(), s.shipped()});
             // 3 and 4 both differ from the shipped mode index 0 and from each other, so each call
             // has something new to store.
             stores.preferences().saveModeIndex(3);
             stores.preferences().saveModeIndex(4);
             stores.preferencesStore().flush();
         },
         1,  // the link is not loaded
         [](const Scene& s) { EXPECT_TRUE(isPlainFile(s.user() / "config.json")); }},
        {"the error log",
         [](const Scene& s) { return s.user() / "error_log.txt"; },
         [](const Scene& s) {
             // A write that succeeds comes between one round's failures and the next round's, and
             // each round still expects a line of its own.
             model::ErrorLog(s.root / "elsewhere").appendErrorLogEntry({"an error that is written", "a stack"});
             ::testing::internal::CaptureStderr();
             // Each entry goes through a new ErrorLog, so telling the failure once cannot rest on
             // what a single object remembers.
             for (int i = 0; i < 2; ++i) model::ErrorLog(s.user()).appendErrorLogEntry({"an error", "a stack"});
             const std::string told = ::testing::internal::GetCapturedStderr();
             const std::string line = "could not write the error log";
             EXPECT_NE(told.find(line), std::string::npos) << told;
             // The same position from the front and from the back means that the line occurs
             // exactly once.
             EXPECT_EQ(told.find(line), told.rfind(line)) << told;
         },
         0},  // told once on stderr: the log cannot carry its own failure
        {"the serial log",
         [](const Scene& s) { return s.user() / device::kSerialLogFileName; },
         [](const Scene& s) {
             auto sink = device::fileWriterSink(s.user() / device::kSerialLogFileName);
             // Both batches meet the link, but the hook may hear of it just once. The flush below
             // comes before the errors are counted.
             sink("first batch\n");
             sink("second batch\n");
             model::FileWriter::shared().flush();
         },
         1},
        {"the serial log's older half",
         [](const Scene& s) { return s.user() / (std::string(device::kSerialLogFileName) + ".1"); },
         [](const Scene& s) {
             // The bound is 16 bytes and the first entry has 31, yet it is accepted whole; the
             // next append finds the file over the bound and moves it to the ".1" name, where the
             // link is planted.
             device::SerialLog log(s.user() / device::kSerialLogFileName, 16);
             EXPECT_TRUE(log.appendEntries("an entry longer than the bound\n"));
             EXPECT_TRUE(log.appendEntries("the next one moves it aside\n"));
         },
         0,
         [](const Scene& s) {
             // Exactly the first entry: the second one must have gone to the new file and not to
             // the older half.
             EXPECT_EQ(readText(s.user() / (std::string(device::kSerialLogFileName) + ".1")),
                       "an entry longer than the bound\n");
         }},
        {"the installer's partial download",
         [](const Scene& s) { return s.user() / (kInstallerName + ".part"); },
         [&](const Scene& s) {
             // The first download meets the planted link, the second the files the first one left;
             // both must end signed and written.
             updates.download(s.user());
             updates.download(s.user());
         },
         0,
         [](const Scene& s) { EXPECT_EQ(readText(s.user() / kInstallerName), kInstallerBytes); }},
        {"the downloaded installer",
         [](const Scene& s) { return s.user() / kInstallerName; },
         [&](const Scene& s) {
             updates.download(s.user());
             updates.download(s.user());
         },
         0,
         [](const Scene& s) {
             // Asked besides the content, because reading follows a link: the right bytes alone
             // would not show that the link is gone.
             EXPECT_TRUE(isPlainFile(s.user() / kInstallerName));
             EXPECT_EQ(readText(s.user() / kInstallerName), kInstallerBytes);
         }},
        {"the installer's signature",
         [](const Scene& s) { return s.user() / (kInstallerName + ".sig"); },
         [&](const Scene& s) {
             updates.download(s.user());
             updates.download(s.user());
         },
         0,
         [](const Scene& s) { EXPECT_TRUE(isPlainFile(s.user() / (kInstallerName + ".sig"))); }},
        {"an executable's icon",
         [](const Scene& s) { return procwatch::iconPathFor("/usr/bin/game", s.user() / "activeExe"); },
         [](const Scene& s) {
             NativeLibrary lib = NativeLibrary::open("procwatch");
             auto save = lib.function<char* (*)(const char*, const char*)>("saveExeFileIcon");
             const std::string folder = (s.user() / "activeExe").string();
             // The returned string belongs to the caller and is freed here; free() also accepts
             // null, and the check below is what proves that an icon was written.
             for (int i = 0; i < 2; ++i) ::free(save("/usr/bin/game", folder.c_str()));
         },
         0,
         [](const Scene& s) { EXPECT_TRUE(isPlainFile(procwatch::iconPathFor("/usr/bin/game", s.user() / "activeExe"))); }},
        {"the executables' icon folder",
         [](const Scene& s) { return s.user() / "activeExe"; },
         [](const Scene& s) {
             NativeLibrary lib = NativeLibrary::open("procwatch");
             auto save = lib.function<char* (*)(const char*, const char*)>("saveExeFileIcon");
             const std::string folder = (s.user() / "activeExe").string();
             // Here the link stands for the folder itself, and with the "." target it even leads
             // to a real one. Both calls must refuse, and a null leaves nothing to free.
             for (int i = 0; i < 2; ++i) EXPECT_EQ(save("/usr/bin/game", folder.c_str()), nullptr);
         },
         0},
        {"the autostart entry",
         [](const Scene& s) { return s.autostart() / "LUXA.desktop"; },
         [](const Scene& s) {
             ::setenv("XDG_CONFIG_HOME", (s.root / "config").c_str(), 1);
             // XDG_CONFIG_HOME points into the scene while the library works, so the entry lands
             // in autostart() and not in the real user's settings; it is unset again for the later
             // rounds.
             NativeLibrary lib = NativeLibrary::open("bootentry");
             auto add = lib.function<void (*)(const char*, const char*)>("newShortcuts");
             const std::string folder = s.root.string();
             for (int i = 0; i < 2; ++i) add(folder.c_str(), "LUXA");
             ::unsetenv("XDG_CONFIG_HOME");
         },
         0,
         [](const Scene& s) { EXPECT_NE(readText(s.autostart() / "LUXA.desktop").find("Exec="), std::string::npos); }},
        {"the instance lock",
         [](const Scene& s) { return s.runtime() / "LUXA.lock"; },
         [](const Scene& s) {
             for (int i = 0; i < 2; ++i) {
                 // The lock object goes at the end of each turn, so the second attempt is not held
                 // up by the first: both fail because of the link.
                 instance::InstanceLock lock(s.runtime() / "LUXA.lock");
                 EXPECT_EQ(lock.acquire(), instance::LockOutcome::Failed) << "a copy not knowing its lock does not start";
             }
         },
         0},
        {"the user folder lock",
         [](const Scene& s) { return s.user() / instance::kUserFolderLockName; },
         [](const Scene& s) {
             for (int i = 0; i < 2; ++i) {
                 // The refusal matters most for the dangling target, where opening the lock file
                 // through the link would create a file outside.
                 instance::UserFolderLock lock(s.user());
                 EXPECT_EQ(lock.acquire(), instance::LockOutcome::Failed);
             }
         },
         0},
    };
    // Each target shows a different slip: changed content in target.txt, a newly created
    // missing.txt, or, as "." is the outside folder itself, a new entry in it.
    const std::pair<const char*, const char*> targets[] = {{"a file out of the folder", "target.txt"},
                                                          {"a dangling link out of the folder", "missing.txt"},
                                                          {"a folder out of the folder", "."}};
    for (const auto& writer : writers) {
        for (const auto& [kind, target] : targets) {
            SCOPED_TRACE(std::string(writer.name) + ", " + kind);
            // A fresh folder for each pair of writer and target, since a writer leaves files
            // behind that would change what the next one meets.
            luxa::test::TempDir dir;
            const Scene scene{dir.path()};
            for (const auto& folder : {scene.user(), scene.shipped(), scene.outside(), scene.autostart(), scene.runtime()}) {
                fs::create_directories(folder);
            }
            // The preferences case needs a shipped file to start from, because its user copy is
            // the planted link.
            writeText(scene.shipped() / "config.json", shippedPreferences);
            writeText(scene.outside() / "target.txt", "not yours");
            const fs::path link = writer.where(scene);
            // The link may belong in a folder not made above, such as activeExe for an icon, and a
            // link cannot be created without its parent.
            fs::create_directories(link.parent_path());
            // The target comes first, then the link; the target need not exist, which is how the
            // dangling case is made.
            fs::create_symlink(scene.outside() / target, link);
            const auto before = snapshot(scene.outside());
            // Created anew in each round and after the set-up, so the count covers this writer
            // alone.
            CapturedErrors errors;

            writer.write(scene);

            // Compares the whole outside folder, names and contents, so an added or removed file
            // is noticed as well as a changed one.
            EXPECT_EQ(snapshot(scene.outside()), before);
            EXPECT_EQ(errors.count(), writer.reports);
            if (writer.check) writer.check(scene);
        }
    }
}

}  // namespace
}  // namespace luxa::shell
