// The update service against a local HTTPS server with an authority of the
// test's own: the check, the offers, the download and the verified launch.
// Delays of the service run on a fake scheduler; the network runs for real.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "ChildProcess.h"
#include "FakeScheduler.h"
#include "TempDir.h"
#include "TestCrypto.h"
#include "TestHttpsServer.h"
#include "WaitForEvents.h"
#include "shell/update/InstallerLauncher.h"
#include "shell/update/QtHttpClient.h"
#include "shell/update/UpdateAddresses.h"
#include "shell/update/UpdateService.h"
#include "shell/update/VersionPageState.h"
#include "time/QtScheduler.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::Answer;

// These paths must agree with what versionFileUrl and installerUrl build from the origin;
// otherwise the server answers 404.
const std::string kCheckPath = "/katalogi/luxa/luxa_checkversion_windows.txt";
const std::string kInstallerPath = "/katalogi/luxa/LUXAInstall.exe";
// The padding brings the body to 4138 bytes, so an answer cut half-way still delivers 2069 bytes
// and leaves a real partial file to clean up.
const std::string kInstallerBytes = "#!/bin/sh\n# the installer of 1.3.0\nexit 0\n" + std::string(4096, 'x');

// Puts the body together by plain concatenation: versionFile("1.3.0", 1) gives version 1.3.0 with
// updateLevel 1. Nothing is escaped, so the arguments must not contain quotes or backslashes. The
// tests use level 0 for a normal, 1 for a mandatory and 2 for a silent update.
std::string versionFile(const std::string& version, int level = 0, const std::string& url = "/LUXAInstall.exe") {
    return R"({"version":")" + version + R"(","installUrl":")" + url + R"(","updateLevel":)" + std::to_string(level) + "}";
}

// Writes each prompt down as one line of text, so a test can compare the whole sequence, order
// included. A dialog with two buttons reads "dialog title | content | [first] [second]"; an empty
// content leaves two spaces between the bars.
struct RecordingPrompts final : UpdatePrompts {
    std::vector<std::string> calls;
    std::vector<PromptButton> buttons;  // of the last standard dialog
    void openStandardDialog(const std::string& title, const std::string& content,
                            std::vector<PromptButton> b) override {
        std::string line = "dialog " + title + " | " + content + " |";
        for (const auto& button : b) line += " [" + button.text + "]";
        calls.push_back(line);
        buttons = std::move(b);
    }
    void showLoadingDialog() override { calls.push_back("loading"); }
    void showLoadingBackgroundDialog() override { calls.push_back("loadingBackground"); }
    void closeOwnDialog() override { calls.push_back("closeOwn"); }
    std::string last() const { return calls.empty() ? "" : calls.back(); }
    // Button 0 is the refusal and button 1 the accept action in the two-button dialogs. The copy
    // matters because opening another dialog assigns to the stored buttons, which would destroy
    // the callback while it is still running.
    void tap(std::size_t i) {
        auto b = buttons;  // a tap may open the next dialog
        ASSERT_LT(i, b.size());
        b[i].onTap();
    }
};

// setuprunner as the binding sees it: what it was handed, read at the call (the
// handed path only lives during it).
struct SetuprunnerLog {
    std::vector<std::string> paths;
    std::vector<std::string> contents;
    // Stands for a successful start; a test that needs a failed one sets a negative value before
    // tapping install.
    std::int32_t result = 4242;
};

// The binding's factory creates this object and hands over ownership, so the records live in a
// shared log that the test can still read afterwards.
struct RecordingSetuprunner final : InstallerLibrary {
    explicit RecordingSetuprunner(std::shared_ptr<SetuprunnerLog> log) : log_(std::move(log)) {}
    std::int32_t installExe(const char* path) override {
        log_->paths.emplace_back(path);
        std::ifstream in(path, std::ios::binary);
        // The bytes are read during the call, so a test can later compare exactly what would have
        // been started.
        log_->contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return log_->result;
    }
    std::shared_ptr<SetuprunnerLog> log_;
};

// A page whose mounted flag the test can switch off, to show that no text is set on a page that is
// gone.
struct VersionPageDouble final : VersionPage {
    bool mounted = true;
    std::vector<std::string> texts;
    bool isMounted() const override { return mounted; }
    void setStatusText(const std::string& key) override { texts.push_back(key); }
};

class UpdateServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps a reference to argc, so the variable must live as long as the
        // application; hence static.
        static int argc = 0;
        app_ = new QCoreApplication(argc, nullptr);
        // One authority and server certificate serve the whole suite. A test that needs a foreign
        // authority makes its own.
        tls_ = new test::TestTls(test::makeTestTls());
    }
    static void TearDownTestSuite() {
        delete tls_;
        delete app_;
    }

    // Each test gets a new server with an empty route table and request list, so request counts
    // start at zero.
    void SetUp() override { server_ = std::make_unique<test::TestHttpsServer>(*tls_); }

    // Joins a real HTTP client to recorded prompts, a recorded launcher and a fake clock. The
    // running version is fixed at 1.2.0, which is why the tests offer 1.3.0 as the update.
    std::unique_ptr<UpdateService> makeService(const std::string& origin, HttpTimeouts timeouts = {}) {
        UpdateServiceParts parts{
            .scheduler = clock_,
            .http = std::make_unique<QtHttpClient>(network_, timeouts, QList<QSslCertificate>{tls_->authority}),
            .prompts = prompts_,
            .setuprunner = setuprunner_,
            .translate = [](std::string_view key) { return std::string(key); },
            .exitApp = [this] { ++exits_; },
            .userDir = dir_ / "user",
            .runningVersion = "1.2.0",
            .settings = {origin, signingKey_.publicKeyBase64()},
        };
        return std::make_unique<UpdateService>(std::move(parts));
    }
    std::unique_ptr<UpdateService> makeService() { return makeService(server_->origin()); }

    // Turns the asynchronous check into a blocking one by running the event loop until the
    // callback fires. If nothing arrives in ten seconds the test is marked failed and the function
    // still returns a value, so the caller can go on.
    CheckOutcome check(UpdateService& service) {
        std::optional<CheckOutcome> outcome;
        service.fetchVersionInfo([&](CheckOutcome o) { outcome = o; });
        EXPECT_TRUE(luxa::test::waitFor([&] { return outcome.has_value(); }, 10s));
        return outcome.value_or(CheckOutcome::failed);
    }

    // The signature is served beside the installer under the same path plus .sig, where
    // signatureUrl looks for it.
    void serveInstaller(const std::string& bytes, const std::string& signature) {
        server_->route(kInstallerPath, {200, bytes});
        server_->route(kInstallerPath + ".sig", {200, signature});
    }

    // Offers 1.3.0 and downloads it through the offer's accept button.
    void downloadThroughOffer(UpdateService& service) {
        // An ASSERT in a helper leaves only the helper; the calling test continues, so its own
        // checks still run after a failure here.
        ASSERT_EQ(check(service), CheckOutcome::newerVersion);
        service.showUpdateDialog();
        ASSERT_EQ(prompts_.last(), "dialog updateVersion | checkVersion | [noUpdate] [downloadInstaller]");
        prompts_.tap(1);
        // Returns once the download has ended, well or badly; the caller checks which.
        ASSERT_TRUE(luxa::test::waitFor([&] { return !service.downloadRunning(); }, 10s));
    }

    std::vector<std::string> userFiles() const {
        std::vector<std::string> names;
        // The folder may not exist before the first download, and iterating over a missing one
        // would throw.
        if (!fs::exists(dir_ / "user")) return names;
        for (const auto& entry : fs::directory_iterator(dir_ / "user")) names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them.
        std::sort(names.begin(), names.end());
        return names;
    }

    static inline QCoreApplication* app_ = nullptr;
    static inline test::TestTls* tls_ = nullptr;
    luxa::test::TempDir dir_;
    luxa::test::FakeScheduler clock_;
    QtScheduler network_;
    // A new key for each test; the service is given the public half and the test signs with the
    // private one.
    test::SigningKey signingKey_;
    std::unique_ptr<test::TestHttpsServer> server_;
    RecordingPrompts prompts_;
    std::shared_ptr<SetuprunnerLog> setuprunnerLog_ = std::make_shared<SetuprunnerLog>();
    // The factory makes a new recording library when the binding asks for one, and all of them
    // write to the same log.
    InstallerBinding setuprunner_{[this] { return std::make_unique<RecordingSetuprunner>(setuprunnerLog_); }};
    int exits_ = 0;
};

TEST_F(UpdateServiceTest, AsksForTheVersionFileAndOffersOnlyAStrictlyNewerVersion) {
    struct Case {
        std::string version;
        CheckOutcome outcome;
    };
    // The last row is a well-formed answer with an unreadable version: that counts as no update,
    // not as a failed check.
    const Case cases[] = {{"1.3.0", CheckOutcome::newerVersion},
                          {"1.2.0", CheckOutcome::noUpdate},
                          {"1.1.9", CheckOutcome::noUpdate},
                          {"1.2.0-beta", CheckOutcome::noUpdate}};
    // One service goes through all the rows, so each answer has to replace the one before,
    // including needUpdate going back to false.
    auto service = makeService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        server_->route(kCheckPath, {200, versionFile(c.version)});
        EXPECT_EQ(check(*service), c.outcome);
        EXPECT_EQ(service->versionInfo().version, c.version);
        EXPECT_EQ(service->versionInfo().needUpdate, c.outcome == CheckOutcome::newerVersion);
        EXPECT_EQ(service->status(), AppUpdateStatusEnum::checkVersion);
    }
    // Four checks make exactly four requests: none is answered from memory and none is repeated.
    EXPECT_EQ(server_->requests(), std::vector<std::string>(4, kCheckPath));
    // Path and underscored name follow the last version received, even though it was not offered:
    // dots become underscores and the hyphen stays.
    EXPECT_EQ(service->installerPath(), dir_ / "user" / "LUXAInstall_1_2_0-beta.exe");
    EXPECT_EQ(service->versionWithUnderscores(), "1_2_0-beta");
}

TEST_F(UpdateServiceTest, AFailedCheckIsItsOwnOutcomeAndKeepsThePreviousAnswer) {
    auto service = makeService();
    // Level 1 and version 1.3.0 form the earlier answer that must survive every failure below.
    server_->route(kCheckPath, {200, versionFile("1.3.0", 1)});
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);

    // Most bodies name 1.4.0, so an answer wrongly taken over would show up in the stored version.
    // The 404 row carries a perfectly valid file, which proves that the status is checked too, and
    // the redirect is not followed but counts as a failure.
    const std::pair<const char*, Answer> failures[] = {
        {"404", {404, versionFile("1.4.0")}},
        {"empty body", {200, ""}},
        {"malformed JSON", {200, R"({"version":"1.4.0",)"}},
        {"wrong type", {200, R"({"version":"1.4.0","installUrl":"/x","updateLevel":"2"})"}},
        {"redirect", {302, ""}},
        {"cut off", {200, versionFile("1.4.0"), Answer::Mode::cutHalfway}},
    };
    for (const auto& [name, answer] : failures) {
        SCOPED_TRACE(name);
        server_->route(kCheckPath, answer);
        EXPECT_EQ(check(*service), CheckOutcome::failed);
        EXPECT_EQ(service->versionInfo().version, "1.3.0");
        EXPECT_EQ(service->versionInfo().updateLevel, AppUpdateLevelEnum::mustUpdate);
    }
}

TEST_F(UpdateServiceTest, AServerThatNeverAnswersFailsTheCheckOnTime) {
    // Short limits keep the test quick. They lie far below the ten seconds check() waits, so the
    // failure has to come from the client's time-out and not from the helper giving up.
    const HttpTimeouts quick{Millis(300), Millis(300)};
    {
        SCOPED_TRACE("no TLS handshake: the connect time-out");
        // This server accepts the connection but never starts the handshake, so the client is left
        // waiting before it can send anything.
        test::TestHttpsServer mute(*tls_, /*tls=*/false);
        auto service = makeService(mute.origin(), quick);
        EXPECT_EQ(check(*service), CheckOutcome::failed);
    }
    {
        SCOPED_TRACE("request read, never answered: the transfer time-out");
        // Here the handshake succeeds and the request is read, so the first limit is met and only
        // the second can end the wait.
        server_->route(kCheckPath, {200, "", Answer::Mode::silent});
        auto service = makeService(server_->origin(), quick);
        EXPECT_EQ(check(*service), CheckOutcome::failed);
    }
    // The cases above use their own limits, so the default connect limit of two seconds is pinned
    // separately.
    EXPECT_EQ(HttpTimeouts{}.connect, Millis(2000));
}

TEST_F(UpdateServiceTest, AServerWithACertificateOfAnotherAuthorityIsNotTrusted) {
    // Same names and same host as the suite's certificates but fresh keys, so only the chain to
    // the authority can give it away.
    const test::TestTls stranger = test::makeTestTls();
    test::TestHttpsServer impostor(stranger);
    impostor.route(kCheckPath, {200, versionFile("1.3.0")});
    auto service = makeService(impostor.origin());
    EXPECT_EQ(check(*service), CheckOutcome::failed);
    // The handshake fails before any request is sent, so the impostor does not even learn the
    // path.
    EXPECT_TRUE(impostor.requests().empty());

    // Plain HTTP is never tried.
    std::string plain = server_->origin();
    plain.replace(0, 5, "http");
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    auto unencrypted = makeService(plain);
    EXPECT_EQ(check(*unencrypted), CheckOutcome::failed);
    EXPECT_TRUE(server_->requests().empty());
}

// Follows the whole good path: check, offer, download, install offer, launch and delayed exit.
TEST_F(UpdateServiceTest, ASignedInstallerIsDownloadedThenOfferedAndStartedFromItsVerifiedBytes) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    auto service = makeService();
    downloadThroughOffer(*service);

    EXPECT_EQ(service->status(), AppUpdateStatusEnum::finish);
    // Exactly the installer and its signature remain; a leftover partial file would show up here
    // as a third name.
    EXPECT_EQ(userFiles(), (std::vector<std::string>{"LUXAInstall_1_3_0.exe", "LUXAInstall_1_3_0.exe.sig"}));
    // The finished download offers the install at once.
    ASSERT_GE(prompts_.calls.size(), 3u);
    // Counted from the end because the offer dialog comes before these calls. The size check above
    // keeps the unsigned subtraction from wrapping round.
    EXPECT_EQ(prompts_.calls[prompts_.calls.size() - 3], "loadingBackground");
    EXPECT_EQ(prompts_.calls[prompts_.calls.size() - 2], "closeOwn");
    EXPECT_EQ(prompts_.last(), "dialog installer | installerComplete | [noInstall] [install]");

    // The install offer is already open, so button 1 is now install and no longer
    // downloadInstaller.
    prompts_.tap(1);
    ASSERT_EQ(setuprunnerLog_->paths.size(), 1u);
    EXPECT_EQ(setuprunnerLog_->contents[0], kInstallerBytes);
    EXPECT_NE(setuprunnerLog_->paths[0], (dir_ / "user" / "LUXAInstall_1_3_0.exe").string())
        << "the launcher gets a sealed copy, not the file that could still change";
    // The program closes 350 ms after a successful start: at 349 ms it is still open, one more
    // millisecond ends it.
    clock_.advance(349ms);
    EXPECT_EQ(exits_, 0);
    clock_.advance(1ms);
    EXPECT_EQ(exits_, 1);
}

TEST_F(UpdateServiceTest, AnInstallerThatCouldNotBeStartedKeepsTheProgramOpen) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    // A negative result from the library means the installer did not start.
    setuprunnerLog_->result = -2;
    auto service = makeService();
    downloadThroughOffer(*service);
    prompts_.tap(1);
    EXPECT_EQ(prompts_.last(), "dialog installer | installerStartFailed | [cancel]");
    // Far beyond the 350 ms of a successful start, so an exit wrongly scheduled would have
    // happened by now.
    clock_.advance(10s);
    EXPECT_EQ(exits_, 0);
}

TEST_F(UpdateServiceTest, AnInstallerWithoutAValidSignatureIsNeverKept) {
    test::SigningKey otherKey;
    // The first two are genuine signatures, one by the wrong key and one over different bytes. The
    // third has the right length of 64 bytes but no valid content, and the last is a correct
    // signature cut to 40 bytes.
    const std::pair<const char*, std::string> signatures[] = {
        {"signature of another key", otherKey.sign(kInstallerBytes)},
        {"signature of other bytes", signingKey_.sign(kInstallerBytes + "!")},
        {"garbage", std::string(64, '\x01')},
        {"truncated", signingKey_.sign(kInstallerBytes).substr(0, 40)},
    };
    // The same service is used for every row, so a refused download must not block the next one.
    auto service = makeService();
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    for (const auto& [name, signature] : signatures) {
        SCOPED_TRACE(name);
        serveInstaller(kInstallerBytes, signature);
        downloadThroughOffer(*service);
        // Neither the installer nor its signature nor a partial file may stay behind.
        EXPECT_TRUE(userFiles().empty());
        EXPECT_EQ(prompts_.last(), "dialog installer | installerVerifyFailed | [cancel]");
        EXPECT_EQ(service->status(), AppUpdateStatusEnum::finish);
    }
    // A signature that cannot be fetched counts like a bad one: the installer is not kept.
    server_->route(kInstallerPath + ".sig", {404, ""});
    downloadThroughOffer(*service);
    EXPECT_TRUE(userFiles().empty());
    // Checked once at the end for all the rows: none of the refused installers reached the
    // launcher.
    EXPECT_TRUE(setuprunnerLog_->paths.empty());
}

TEST_F(UpdateServiceTest, ADownloadBrokenOffHalfWayLeavesNothingAndTheNextOfferDownloadsAgain) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    server_->route(kInstallerPath, {200, kInstallerBytes, Answer::Mode::cutHalfway});
    // The signature fits the complete installer, so the cut transfer alone is the reason for
    // failure.
    server_->route(kInstallerPath + ".sig", {200, signingKey_.sign(kInstallerBytes)});
    auto service = makeService();
    downloadThroughOffer(*service);
    EXPECT_TRUE(userFiles().empty());
    EXPECT_EQ(service->status(), AppUpdateStatusEnum::finish);
    // The loading dialog was closed and nothing followed: a broken transfer leads to no install
    // offer.
    EXPECT_EQ(prompts_.last(), "closeOwn");

    server_->route(kInstallerPath, {404, ""});
    // No new check is made. The service still knows about 1.3.0, and with no installer on disk it
    // offers the download again.
    service->showUpdateDialog();
    EXPECT_EQ(prompts_.last(), "dialog updateVersion | checkVersion | [noUpdate] [downloadInstaller]");
    prompts_.tap(1);
    ASSERT_TRUE(luxa::test::waitFor([&] { return !service->downloadRunning(); }, 10s));
    EXPECT_TRUE(userFiles().empty());
}

TEST_F(UpdateServiceTest, ClosingTheProgramDuringADownloadLeavesNothing) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    // A stalled answer sends half the body and keeps the connection open, so the download is
    // certainly still running when the service goes away.
    server_->route(kInstallerPath, {200, kInstallerBytes, Answer::Mode::stall});
    auto service = makeService();
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);
    service->downloadInstaller(false, [] {});
    // Waits until the partial file exists; without that the cleanup below would have nothing to
    // prove.
    ASSERT_TRUE(luxa::test::waitFor([&] { return !userFiles().empty(); }, 10s));
    ASSERT_EQ(userFiles().size(), 1u);
    EXPECT_TRUE(userFiles()[0].starts_with("LUXAInstall_1_3_0.exe.part.")) << userFiles()[0]
        << ": a fresh name of the download's own";
    // The file must be gone as soon as the destructor returns, since no event loop runs between
    // here and the next line.
    service.reset();
    EXPECT_TRUE(userFiles().empty());
}

TEST_F(UpdateServiceTest, AnInstalledFileChangedAfterTheDownloadIsRefusedAndDeleted) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    auto service = makeService();
    downloadThroughOffer(*service);
    // The temporary stream closes at the end of this statement, so the extra line is on disk
    // before the tap. The signature file is left as it was and no longer fits.
    std::ofstream(service->installerPath(), std::ios::app) << "echo tampered\n";

    prompts_.tap(1);  // install
    EXPECT_TRUE(setuprunnerLog_->paths.empty());
    EXPECT_EQ(prompts_.last(), "dialog installer | installerVerifyFailed | [cancel]");
    // The refused installer goes together with its signature, so the changed file cannot be
    // offered again.
    EXPECT_TRUE(userFiles().empty());
    clock_.advance(10s);
    EXPECT_EQ(exits_, 0);
}

// A version file naming an installer the download would refuse is a failed
// check: nothing is offered whose button could not fetch it.
TEST_F(UpdateServiceTest, AnInstallerAddressOffTheUpdateHostFailsTheCheckAndIsNeverFetched) {
    auto service = makeService();
    // The rows miss the origin in different ways: another host name and port, plain http without
    // the port, and an address that begins with two slashes and names its own host.
    for (const char* url :
         {"https://localhost:1/LUXAInstall.exe", "http://127.0.0.1/LUXAInstall.exe", "//evil.example/x.exe"}) {
        SCOPED_TRACE(url);
        server_->route(kCheckPath, {200, versionFile("1.3.0", 0, url)});
        EXPECT_EQ(check(*service), CheckOutcome::failed);
        EXPECT_FALSE(service->versionInfo().needUpdate);
        // Called directly, past the dialog, to show that the download itself also refuses: nothing
        // starts and the status does not move.
        service->downloadInstaller(false, [] {});
        EXPECT_FALSE(service->downloadRunning());
        EXPECT_EQ(service->status(), AppUpdateStatusEnum::checkVersion);
    }
    // An absolute address on the update host itself is fine.
    server_->route(kCheckPath, {200, versionFile("1.3.0", 0, server_->origin() + "/direct/setup.exe")});
    // This path lies outside /katalogi/luxa, which is allowed for an absolute address on the same
    // origin.
    server_->route("/direct/setup.exe", {200, kInstallerBytes});
    server_->route("/direct/setup.exe.sig", {200, signingKey_.sign(kInstallerBytes)});
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);
    bool done = false;
    service->downloadInstaller(false, [&] { done = true; });
    ASSERT_TRUE(luxa::test::waitFor([&] { return done; }, 10s));
    // The last request is the signature, taken from beside the installer's actual address and not
    // from the usual folder.
    EXPECT_EQ(server_->requests().back(), "/direct/setup.exe.sig");
}

TEST_F(UpdateServiceTest, OneDownloadAtATime) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    auto service = makeService();
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);
    int done = 0;
    // No event loop runs between these two calls, so the first download is certainly still going
    // when the second one is asked for.
    service->downloadInstaller(false, [&] { ++done; });
    service->downloadInstaller(false, [&] { ++done; });
    EXPECT_EQ(service->status(), AppUpdateStatusEnum::loading);
    ASSERT_TRUE(luxa::test::waitFor([&] { return !service->downloadRunning(); }, 10s));
    // The second call is dropped and its callback is not kept for later: one download, one
    // callback, one request.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(std::count(server_->requests().begin(), server_->requests().end(), kInstallerPath), 1);
}

TEST_F(UpdateServiceTest, MustUpdateWarnsAndARefusalClosesTheProgram) {
    server_->route(kCheckPath, {200, versionFile("1.3.0", 1)});
    auto service = makeService();
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);
    service->showUpdateDialog();
    // The warning is added to the content after a line break and a space, and the buttons stay the
    // same as for a normal update.
    EXPECT_EQ(prompts_.last(), "dialog updateVersion | checkVersion\n mustInstallTip | [noUpdate] [downloadInstaller]");
    prompts_.tap(0);
    EXPECT_EQ(prompts_.last(), "closeOwn");
    // The refusal ends the program at once; the clock has not been advanced, so no delay is
    // involved.
    EXPECT_EQ(exits_, 1);
}

TEST_F(UpdateServiceTest, SilentUpdateDownloadsQuietlyAndThenAsksBeforeInstalling) {
    server_->route(kCheckPath, {200, versionFile("1.3.0", 2)});
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    auto service = makeService();
    ASSERT_EQ(check(*service), CheckOutcome::newerVersion);
    service->showUpdateDialog();
    // Not even a loading dialog may appear while a silent download runs.
    EXPECT_TRUE(prompts_.calls.empty());
    ASSERT_TRUE(luxa::test::waitFor([&] { return !service->downloadRunning(); }, 10s));
    // Comparing the complete list shows that the install question is the first and only prompt of
    // the whole silent update.
    EXPECT_EQ(prompts_.calls, std::vector<std::string>{"dialog installer | installerComplete | [noInstall] [install]"});
    EXPECT_TRUE(setuprunnerLog_->paths.empty());
    prompts_.tap(0);
    clock_.advance(10s);
    // Refusing a silent update is harmless: the program stays open and nothing is launched.
    EXPECT_EQ(exits_, 0);
}

TEST_F(UpdateServiceTest, TheStartOfferIsArmedOnceAndWaitsForTheStartCheck) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    auto service = makeService();
    std::optional<CheckOutcome> outcome;
    service->fetchVersionInfo([&](CheckOutcome o) { outcome = o; });
    // The first call arms the offer and returns true; a repeated one returns false and must not
    // lead to a second dialog.
    EXPECT_TRUE(service->armStartOffer());
    EXPECT_FALSE(service->armStartOffer());
    // The delay passes on the fake clock while the answer is still on its way, because the network
    // moves only when the event loop runs. The offer must then wait for the check.
    clock_.advance(kStartOfferDelay);
    EXPECT_TRUE(prompts_.calls.empty()) << "the check has not answered yet";

    ASSERT_TRUE(luxa::test::waitFor([&] { return outcome.has_value(); }, 10s));
    EXPECT_EQ(prompts_.calls,
              std::vector<std::string>{"dialog updateVersion | checkVersion | [noUpdate] [downloadInstaller]"});
    // Ten more delays bring no second dialog, so the offer is used up once it has been shown.
    clock_.advance(10 * kStartOfferDelay);
    EXPECT_EQ(prompts_.calls.size(), 1u);
}

TEST_F(UpdateServiceTest, TheVersionPageShowsEachOutcomeAndItsDialog) {
    auto service = makeService();
    auto page = std::make_shared<VersionPageDouble>();
    struct Case {
        Answer answer;
        std::string text;
        std::string dialog;
    };
    // The order matters: the last row leaves the update dialog open, and the steps after the loop
    // tap its download button. The first two rows show a dialog with a title key, no content and a
    // single button.
    const Case cases[] = {
        {{200, versionFile("1.2.0")}, "alreadyUpdate", "dialog alreadyUpdate |  | [cancel]"},
        {{500, ""}, "checkFailed", "dialog checkFailed |  | [cancel]"},
        {{200, versionFile("1.3.0")}, "newVersionUpdate",
         "dialog updateVersion | checkVersion | [noUpdate] [downloadInstaller]"},
    };
    for (const auto& [answer, text, dialog] : cases) {
        SCOPED_TRACE(text);
        server_->route(kCheckPath, answer);
        prompts_.calls.clear();
        service->runVersionCheck(page);
        // Three prompts make up a complete run: loading, its closing and the result dialog.
        ASSERT_TRUE(luxa::test::waitFor([&] { return prompts_.calls.size() >= 3; }, 10s));
        EXPECT_EQ(prompts_.calls, (std::vector<std::string>{"loading", "closeOwn", dialog}));
        EXPECT_EQ(page->texts.back(), text);
    }

    // The user starts the download; ten seconds later the page says "loading",
    // and a check while it runs starts no request.
    serveInstaller(kInstallerBytes, signingKey_.sign(kInstallerBytes));
    // Replaces the route just set by serveInstaller with one that never answers, so the download
    // stays running for the rest of the test.
    server_->route(kInstallerPath, {200, kInstallerBytes, Answer::Mode::silent});
    prompts_.tap(1);
    ASSERT_TRUE(service->downloadRunning());
    clock_.advance(kVersionPageLoadingDelay);
    EXPECT_EQ(page->texts.back(), "loading");
    const std::size_t requests = server_->requests().size();
    prompts_.calls.clear();
    service->runVersionCheck(page);
    // With a download under way the page gets the background loading dialog in place of a result,
    // and the request count checked next stays the same.
    EXPECT_EQ(prompts_.calls, (std::vector<std::string>{"loading", "closeOwn", "loadingBackground"}));
    EXPECT_EQ(server_->requests().size(), requests);

    // A page that is no longer mounted receives no text, however the check turns out.
    page->mounted = false;
    const std::size_t shown = page->texts.size();
    service->checkVersionOnPage(page);
    EXPECT_EQ(page->texts.size(), shown);
}

TEST_F(UpdateServiceTest, TheVersionPageChecksEachTimeItIsShownAndSurvivesItsOwnEnd) {
    server_->route(kCheckPath, {200, versionFile("1.3.0")});
    auto service = makeService();
    // The page shares the fake clock, so the test decides when its scheduled check begins.
    auto state = std::make_shared<VersionPageState>(*service, clock_);
    int redraws = 0;
    state->setOnChanged([&] { ++redraws; });
    EXPECT_EQ(state->statusKey(), "alreadyUpdate");

    state->showPage();
    EXPECT_TRUE(server_->requests().empty()) << "the check runs in a step of its own";
    // Advancing by zero runs what is already due, which here starts the check; the answer then
    // comes over the real network.
    clock_.advance(Millis(0));
    ASSERT_TRUE(luxa::test::waitFor([&] { return state->statusKey() == "newVersionUpdate"; }, 10s));
    // The status key changed once, from alreadyUpdate to newVersionUpdate, so one redraw is
    // expected.
    EXPECT_EQ(redraws, 1);

    server_->route(kCheckPath, {503, ""});
    // Closing and showing the page again must start a new check and not keep the old result.
    state->closePage();
    state->showPage();
    clock_.advance(Millis(0));
    ASSERT_TRUE(luxa::test::waitFor([&] { return state->statusKey() == "checkFailed"; }, 10s));

    // A page that is gone before the answer arrives is left alone.
    state->showPage();
    clock_.advance(Millis(0));
    // Destroys the page while its request is under way; the answer that arrives later must not
    // touch it.
    state.reset();
    std::optional<CheckOutcome> outcome;
    service->fetchVersionInfo([&](CheckOutcome o) { outcome = o; });  // joins the page's check
    ASSERT_TRUE(luxa::test::waitFor([&] { return outcome.has_value(); }, 10s));
    // Two finished checks plus the shared one make three; a fourth request would mean the last
    // call had not joined the running check.
    EXPECT_EQ(server_->requests().size(), 3u);
}

// Uses the real library and a real child process where the other tests record the call; it needs
// neither the server nor the Qt application.
TEST(InstallerLauncher, TheRealSetuprunnerStartsTheSealedCopyOfAVerifiedInstaller) {
    luxa::test::TempDir dir;
    test::SigningKey key;
    const fs::path installer = dir / "LUXAInstall_1_3_0.exe";
    // The script writes its own path, $0, into the file "ran", which later tells where it was
    // started from.
    const std::string script = "#!/bin/sh\necho \"$0\" > \"" + (dir / "ran").string() + "\"\n";
    // Both temporary streams close at the end of their statements, so installer and signature are
    // complete on disk before the launch.
    std::ofstream(installer, std::ios::binary) << script;
    std::ofstream(signaturePathFor(installer), std::ios::binary) << key.sign(script);

    InstallerBinding setuprunner;  // libsetuprunner from the executable's folder
    const LaunchResult result = verifyAndLaunch(installer, SignatureVerifier::fromBase64(key.publicKeyBase64()), setuprunner);
    ASSERT_EQ(result.outcome, LaunchOutcome::started) << result.detail;
    int status = 0;
    // The started installer is a child of the test process. Waiting for it collects its exit
    // status and makes sure "ran" has been written before it is read.
    ASSERT_EQ(waitpid(result.process, &status, 0), result.process);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A path below /proc/self/fd names an open descriptor, not the file in the folder, so a later
    // change to that file could not have affected what ran.
    EXPECT_TRUE(luxa::test::readFile(dir / "ran").starts_with("/proc/self/fd/")) << "it ran from the sealed copy";
}

}  // namespace
}  // namespace luxa::shell
