// The page base: showPage and closePage at any moment (before the creation step,
// twice in a row), delayed steps owned by the page, language rebuilds, the back
// button, the top-page switch on the fake scheduler, and the parts a page keeps.

#include <gtest/gtest.h>

#include <memory>

#include "FakeScheduler.h"
#include "shell/frame/TopPageSwitcher.h"
#include "shell/page/BasePageState.h"
#include "shell/page/PagePartOwner.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// A page that records its calls and arms a delayed step when shown.
class RecordingPage final : public BasePageState {
public:
    // The log is held by reference and written to even during destruction, so each test declares
    // it before the page.
    RecordingPage(LanguageState& language, Scheduler& scheduler, std::vector<std::string>& log)
        : BasePageState("RecordingPageState", language, scheduler), log_(log) {
        setRebuild([this] { log_.push_back("rebuild"); });
    }
    // dispose() runs here, while this class is still whole: from the base destructor a virtual
    // call would no longer reach onClosePage(), and log_ would be gone.
    ~RecordingPage() override { dispose(); }

private:
    void initStep() override { log_.push_back("init"); }
    void onShowPage() override {
        log_.push_back("show");
        // Armed through the page's own timers(), not on the scheduler directly, so that closing
        // the page can cancel it; the lambda holds a bare pointer to the page.
        timers().after(500ms, [this] { log_.push_back("delayed"); });
    }
    void onClosePage() override { log_.push_back("close"); }

    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

TEST(PageLifecycle, CallsBeforeCreationAndRepeatedCallsAreHarmless) {
    FakeScheduler clock;
    LanguageState language(1);
    Log log;
    RecordingPage page(language, clock, log);

    page.showPage();
    page.closePage();
    page.refreshIfMounted();
    EXPECT_EQ(log, Log{}) << "nothing runs before the creation step";

    // create() shows the page by itself: the last call before it was closePage(), and "show" is
    // still logged.
    page.create();
    EXPECT_EQ(log, (Log{"init", "show"})) << "a page shows what its init step set up";
    page.showPage();
    EXPECT_EQ(log.size(), 2u) << "a second show is not a second visit";

    page.closePage();
    page.closePage();
    EXPECT_EQ(log, (Log{"init", "show", "close"}));
    // 1 s is twice the step's 500 ms, so a step that survived the close would have logged
    // "delayed" by now.
    clock.advance(1s);
    EXPECT_EQ(log.back(), "close") << "closing cancelled the delayed step";

    page.showPage();
    clock.advance(500ms);
    EXPECT_EQ(log, (Log{"init", "show", "close", "show", "delayed"}));
}

TEST(PageLifecycle, DestroyedPageLeavesNoStepAndNoListenerBehind) {
    FakeScheduler clock;
    LanguageState language(1);
    Log log;
    {
        // The inner scope ends the page before the clock, the language and the log, with its 500
        // ms step still waiting.
        RecordingPage page(language, clock, log);
        page.create();
        EXPECT_EQ(language.listenerCount(), 1u);
    }
    EXPECT_EQ(log, (Log{"init", "show", "close"}));
    EXPECT_EQ(language.listenerCount(), 0u);
    EXPECT_EQ(clock.pendingCount(), 0u);
    language.notifyChanged();  // would touch a dead page if it were still listening
    clock.advance(1s);
    EXPECT_EQ(log.size(), 3u);
}

TEST(PageLifecycle, LanguageChangeRebuildsMountedPagesAndTheBackButtonStays) {
    FakeScheduler clock;
    LanguageState language(1);
    Log first, second;
    RecordingPage a(language, clock, first);
    RecordingPage b(language, clock, second);
    a.create();
    b.create();
    a.enableBackButton();
    ASSERT_TRUE(a.hasBackButton());
    EXPECT_FALSE(a.popsWithResult());

    const bool flag = a.refreshFlag();
    language.setLanguageIndex(0);
    EXPECT_EQ(first.back(), "rebuild");
    EXPECT_EQ(second.back(), "rebuild") << "two pages of one type both listen";
    EXPECT_NE(a.refreshFlag(), flag);
    EXPECT_TRUE(a.hasBackButton());
    EXPECT_EQ(language.translate("HomePage"), "Strona główna") << "Polish after the change";

    // The destructor disposes b again at the end of the test, so dispose() has to stand a second
    // call. Both ways to a rebuild, the direct refresh and the listener, are then tried.
    b.dispose();
    second.clear();
    b.refreshIfMounted();
    language.notifyChanged();
    EXPECT_EQ(second, (Log{}));
}

struct RecordingNavigator final : PageNavigator {
    // The result counts only with hasResult: (false, true) gives "none", (true, false) gives
    // "false".
    void popRoute(bool hasResult, bool result) override { pops.push_back(hasResult ? (result ? "true" : "false") : "none"); }
    std::vector<std::string> pops;
};

TEST(PageLifecycle, BackPopsWithTheResultOnlyWhenAsked) {
    FakeScheduler clock;
    LanguageState language(1);
    Log log;
    RecordingPage page(language, clock, log);
    page.create();
    RecordingNavigator nav;
    page.popPage(nav);
    page.setPopWithResult(true);
    page.popPage(nav);
    EXPECT_EQ(nav.pops, (std::vector<std::string>{"none", "true"}));
}

class CountingPage final : public LifecyclePage {
public:
    CountingPage(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // This page logs each call without a guard, so a superfluous show or close from the switcher
    // would be seen.
    void showPage() override { log_.push_back("show " + name_); }
    void closePage() override { log_.push_back("close " + name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(TopPageSwitch, ClosesAtOnceShowsLaterAndALaterSwitchReplacesAPendingOne) {
    FakeScheduler clock;
    Log log;
    CountingPage product("product", log), home("home", log), settings("settings", log);
    std::vector<int> shown;
    // A page's index is its place in this list: 0 product, 1 home, 2 settings. The first is the
    // current one from the start.
    TopPageSwitcher switcher(clock, {{"SelectProductPage", &product}, {"HomePage", &home}, {"SettingHomePage", &settings}},
                             [&](int index, bool) { shown.push_back(index); });

    switcher.switchTo("SelectProductPage");
    EXPECT_EQ(clock.pendingCount(), 0u) << "the page shown already";

    switcher.switchTo("HomePage");
    EXPECT_EQ(log, (Log{"close product"}));
    clock.advance(99ms);
    EXPECT_TRUE(shown.empty());
    switcher.switchTo("SettingHomePage");  // before the home page was shown
    clock.advance(100ms);
    // Home is closed though it never showed, since it was already the current page at 99 ms; its
    // own show, due at 100 ms, was dropped.
    EXPECT_EQ(log, (Log{"close product", "close home", "show settings"}));
    EXPECT_EQ(shown, std::vector<int>{2}) << "one page shown";
    EXPECT_EQ(switcher.currentIndex(), 2);

    switcher.switchTo("SettingHomePage", true);
    clock.advance(100ms);
    EXPECT_EQ(log.back(), "show settings") << "a forced switch shows again";
    switcher.switchTo("NoSuchPage");
    EXPECT_EQ(clock.pendingCount(), 0u);

    // The home page's mode keeps running behind the settings.
    switcher.keepRunningWhenLeft("HomePage");
    switcher.switchTo("HomePage");
    clock.advance(100ms);
    // Drops the lines of the way back to home, so that a "close home" would stand out below.
    log.clear();
    switcher.switchTo("SettingHomePage");
    clock.advance(100ms);
    EXPECT_EQ(log, (Log{"show settings"}));
}

// A page's state refers to parts its builder made: they must still be there while
// the page's own destructor runs, and go with the page.
TEST(PagePartOwner, APartOutlivesThePagesOwnDestructorAndGoesWithIt) {
    struct Page final : QObject {
        std::weak_ptr<int> part;
        bool* partAliveInDestructor = nullptr;
        // Written through a pointer to the test's variable, because the page's own members are
        // gone when the result is read.
        ~Page() override { *partAliveInDestructor = !part.expired(); }
    };
    bool partAliveInDestructor = false;
    auto part = std::make_shared<int>(7);
    auto* page = new Page;
    page->part = part;
    page->partAliveInDestructor = &partAliveInDestructor;
    // The move gives up the test's own reference; had it kept one, the part would be alive
    // whatever the page did.
    keepWithPage(page, std::move(part));
    EXPECT_FALSE(page->part.expired()) << "the page owns it now";

    const std::weak_ptr<int> watch = page->part;
    delete page;
    EXPECT_TRUE(partAliveInDestructor);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace luxa::shell
