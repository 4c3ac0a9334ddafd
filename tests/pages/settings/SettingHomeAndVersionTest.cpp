// The settings home's tab switching and the version page's statuses on the fake
// scheduler; the update service answers through a scripted HTTP client.

#include <gtest/gtest.h>

#include "FakeScheduler.h"
#include "pages/settings/SettingHomeState.h"
#include "pages/settings/VersionUpdateState.h"
#include "shell/update/UpdateService.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Drives the two page states without widgets, real time or a network. Fakes append what is asked
// of them to vectors, and the expectations compare those vectors or a status key afterwards. In
// the tab tests the pages and the jump callback write into one shared log, so the order between
// them is checked too. In the version tests a request stays parked until answer() plays the
// server's reply through its handlers. A test therefore creates the page, advances the clock so
// that the check goes out, and only then answers.
struct RecordingPage final : shell::LifecyclePage {
    RecordingPage(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void showPage() override { log_.push_back("show " + name_); }
    void closePage() override { log_.push_back("close " + name_); }
    std::string name_;
    // Held by reference, so the log must outlive the page; all pages of the fixture write to the
    // same one.
    std::vector<std::string>& log_;
};

class SettingHomeTest : public testing::Test {
protected:
    SettingHomeTest() {
        // The position in this list is the tab index: general is 0, games 1, version 2 and about
        // 3.
        for (const char* name : {"general", "games", "version", "about"}) {
            pages.push_back(std::make_unique<RecordingPage>(name, log));
        }
        // The state gets raw pointers while the fixture keeps ownership. Since home is the last
        // member, it is destroyed before the pages and the log.
        home.setPages({pages[0].get(), pages[1].get(), pages[2].get(), pages[3].get()});
        home.setJumpTo([this](int index) { log.push_back("jump " + std::to_string(index)); });
    }
    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingPage>> pages;
    SettingHomeState home{context};
};

TEST_F(SettingHomeTest, ShowsTheCurrentTabAHundredMillisecondsAfterItIsShown) {
    home.create();
    clock.advance(99ms);
    // The jump to the tab does not wait for the delay, only showing the page does.
    EXPECT_EQ(log, std::vector<std::string>{"jump 0"});
    clock.advance(1ms);
    EXPECT_EQ(log, (std::vector<std::string>{"jump 0", "show general"}));
}

TEST_F(SettingHomeTest, ASwitchClosesTheOldTabAndShowsTheNewOneAtOnce) {
    home.create();
    clock.advance(100ms);
    // Drops the entries of the first showing, so that what follows holds only the effects of the
    // switches.
    log.clear();
    home.switchSettingTab(0);
    EXPECT_TRUE(log.empty()) << "the current tab: nothing";
    home.switchSettingTab(2);
    // On a switch the old page closes before the new one shows, and the jump comes last. When the
    // home itself is shown, the jump comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"close general", "show version", "jump 2"}));
    EXPECT_EQ(home.currentTab(), 2);
    log.clear();
    // Valid indices run from 0 to 3, so 4 is just past the end and -1 just before the start.
    home.switchSettingTab(4);
    home.switchSettingTab(-1);
    EXPECT_TRUE(log.empty()) << "no such tab";
}

TEST_F(SettingHomeTest, LeavingClosesAllFourAndComingBackShowsTheTabThatWasCurrent) {
    home.create();
    clock.advance(100ms);
    home.switchSettingTab(3);
    log.clear();
    home.closePage();
    // Closing goes to all four pages in tab order, although only general and about had been shown.
    EXPECT_EQ(log, (std::vector<std::string>{"close general", "close games", "close version", "close about"}));
    log.clear();
    home.showPage();
    clock.advance(100ms);
    // Index 3 survived closePage(), and the return follows the same path as the first showing:
    // jump at once, page after 100 ms.
    EXPECT_EQ(log, (std::vector<std::string>{"jump 3", "show about"}));
}

TEST_F(SettingHomeTest, LeavingBeforeTheDelayShowsNothing) {
    home.create();
    home.closePage();
    // closePage() logs its own closes, which are not the subject here. Any entry after this point
    // would come from the show that was still waiting.
    log.clear();
    clock.advance(1s);
    EXPECT_TRUE(log.empty());
}

TEST_F(SettingHomeTest, HoverFollowsThePointer) {
    home.hoverTab(1);
    EXPECT_EQ(home.hoveredTab(), 1);
    // Only the hovered tab can end the hover. If the pointer enters tab 1 before the leave of tab
    // 2 arrives, the late leave must not clear the new highlight.
    home.leaveTab(2);
    EXPECT_EQ(home.hoveredTab(), 1) << "leaving another tab";
    home.leaveTab(1);
    EXPECT_EQ(home.hoveredTab(), -1);
}

// ---- version page ----

// The version file's server: each request waits for the test's answer.
struct ScriptedHttp final : shell::HttpClient {
    struct Pending {
        std::string url;
        Handlers handlers;
    };
    explicit ScriptedHttp(std::vector<Pending>& pending) : pending_(pending) {}
    // Returns without calling a handler, so the request stays open until answer() takes it from
    // the vector.
    void get(const std::string& url, Handlers handlers) override { pending_.push_back({url, std::move(handlers)}); }
    // The client itself is handed to the service, so the fixture keeps the vector and reaches the
    // requests through it.
    std::vector<Pending>& pending_;
};

struct RecordingPrompts final : shell::UpdatePrompts {
    void openStandardDialog(const std::string& title, const std::string&, std::vector<shell::PromptButton> b) override {
        // The translate function of the fixture returns its key unchanged, so the title logged
        // here is a translation key such as "checkFailed".
        calls.push_back("dialog " + title);
        buttons = std::move(b);
    }
    void showLoadingDialog() override { calls.push_back("loading"); }
    void showLoadingBackgroundDialog() override { calls.push_back("loadingBackground"); }
    void closeOwnDialog() override { calls.push_back("closeOwn"); }
    std::vector<std::string> calls;
    std::vector<shell::PromptButton> buttons;
};

class VersionPageTest : public testing::Test {
protected:
    VersionPageTest() {
        shell::UpdateServiceParts parts{
            .scheduler = clock,
            .http = std::make_unique<ScriptedHttp>(requests),
            .prompts = prompts,
            .setuprunner = setuprunner,
            .translate = [](std::string_view key) { return std::string(key); },
            .exitApp = [] {},
            .userDir = "/nonexistent/user",
            .runningVersion = "1.2.0",
            .settings = {"https://updates.invalid", ""},
        };
        updates = std::make_unique<shell::UpdateService>(std::move(parts));
        // The page gets a plain pointer to the service. The member order destroys the page first,
        // then the service, then what the service was given.
        page = std::make_unique<VersionUpdateState>(context, updates.get());
    }

    // Answers the oldest request with `status` and `body`.
    void answer(int status, const std::string& body) {
        // A failed ASSERT returns only from answer(); the calling test carries on.
        ASSERT_FALSE(requests.empty());
        // The request is moved out and erased before a handler runs, because a handler may send
        // another request and so change the vector.
        auto request = std::move(requests.front());
        requests.erase(requests.begin());
        // Status 0 plays a connection that never came about: onDone runs alone, with no status or
        // data before it.
        if (status == 0) {
            request.handlers.onDone(shell::HttpResult{0, "connection refused"});
            return;
        }
        // A false from onStatus refuses the body, so the request ends here and onData is not
        // called.
        if (request.handlers.onStatus && !request.handlers.onStatus(status)) {
            request.handlers.onDone(shell::HttpResult{status, "stopped"});
            return;
        }
        if (request.handlers.onData) request.handlers.onData(body);
        request.handlers.onDone(shell::HttpResult{status, ""});
    }

    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    std::vector<ScriptedHttp::Pending> requests;
    RecordingPrompts prompts;
    shell::InstallerBinding setuprunner{[]() -> std::unique_ptr<shell::InstallerLibrary> {
        throw std::runtime_error("no installer in these tests");
    }};
    std::unique_ptr<shell::UpdateService> updates;
    std::unique_ptr<VersionUpdateState> page;
};

TEST_F(VersionPageTest, ShowingThePageChecksAndShowsTheOutcome) {
    struct Case {
        int status;
        std::string body;
        std::string key;
    };
    // The running version is 1.2.0, so 1.3.0 is an update and 1.2.0 is not. The other three fail
    // in different ways: no connection, a server error, and a good status with a body that is not
    // JSON.
    const std::vector<Case> cases{
        {200, R"({"version":"1.3.0","installUrl":"/i.exe","updateLevel":0})", "newVersionUpdate"},
        {200, R"({"version":"1.2.0","installUrl":"/i.exe","updateLevel":0})", "alreadyUpdate"},
        {0, "", "checkFailed"},
        {500, "", "checkFailed"},
        {200, "not json", "checkFailed"},
    };
    page->create();
    // This is the starting status, before any answer has come in.
    EXPECT_EQ(page->statusKey(), "alreadyUpdate");
    for (const auto& c : cases) {
        page->closePage();
        page->showPage();
        // Runs what is due at once without moving time; answer() needs the request to be waiting
        // by then.
        clock.advance(0ms);
        answer(c.status, c.body);
        EXPECT_EQ(page->statusKey(), c.key) << c.status << " " << c.body;
    }
    EXPECT_TRUE(prompts.calls.empty()) << "showing the page opens no dialog";
}

TEST_F(VersionPageTest, TheButtonOffersTheUpdateOrSaysWhyNot) {
    page->create();
    clock.advance(0ms);
    // Settles the check made by showing the page. Left open, it would be the oldest request and
    // take the answer meant for the button.
    answer(0, "");
    page->onCheckButton();
    answer(0, "");
    // The list holds only the button's calls: the same failure on showing the page opened no
    // dialog.
    EXPECT_EQ(prompts.calls, (std::vector<std::string>{"loading", "closeOwn", "dialog checkFailed"}));
    EXPECT_EQ(page->statusKey(), "checkFailed");

    prompts.calls.clear();
    page->onCheckButton();
    // The button's request goes out at once, so no clock step is needed between the click and the
    // answer.
    answer(200, R"({"version":"1.2.0","installUrl":"/i.exe","updateLevel":0})");
    EXPECT_EQ(prompts.calls, (std::vector<std::string>{"loading", "closeOwn", "dialog alreadyUpdate"}));
}

// A version file whose installer could not be fetched offers nothing: its
// download button would do nothing.
TEST_F(VersionPageTest, AnOfferWithoutAUsableInstallerAddressIsAFailedCheck) {
    page->create();
    clock.advance(0ms);
    answer(200, R"({"version":"1.3.0","installUrl":"","updateLevel":0})");
    // The second address differs from the configured server in both scheme and host, while the
    // accepted offers use a bare path.
    for (const char* url : {"", "http://elsewhere.example/i.exe"}) {
        SCOPED_TRACE(url);
        prompts.calls.clear();
        page->onCheckButton();
        // Version 1.3.0 is newer than 1.2.0, so only the address can turn this answer into a
        // failed check.
        answer(200, std::string(R"({"version":"1.3.0","installUrl":")") + url + R"(","updateLevel":0})");
        EXPECT_EQ(prompts.calls, (std::vector<std::string>{"loading", "closeOwn", "dialog checkFailed"}));
        EXPECT_EQ(page->statusKey(), "checkFailed");
        EXPECT_EQ(updates->status(), shell::AppUpdateStatusEnum::checkVersion);
    }
}

TEST_F(VersionPageTest, AClosedPageIsNotUpdated) {
    page->create();
    clock.advance(0ms);
    page->closePage();
    // The request is still waiting after the close. Its answer would give "newVersionUpdate" on an
    // open page, so the unchanged starting status shows that it was ignored.
    answer(200, R"({"version":"1.3.0","installUrl":"/i.exe","updateLevel":0})");
    EXPECT_EQ(page->statusKey(), "alreadyUpdate");
}

TEST(VersionPageWithoutService, ShowsTheFirstStatusAndDoesNothing) {
    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    // A null service is a supported state: the page must still be created, take a click and report
    // a program version.
    VersionUpdateState page(context, nullptr);
    page.create();
    page.onCheckButton();
    clock.advance(1s);
    EXPECT_EQ(page.statusKey(), "alreadyUpdate");
    EXPECT_FALSE(page.programVersion().empty());
}

}  // namespace
}  // namespace luxa::pages
