// A page opened over its host page (an editor over its list): one at a time,
// leaving after the tap that asked for it with the host told whether it saved,
// and gone with the overlay, so it never outlives what its state refers to.

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "shell/page/PageOverlay.h"

namespace luxa::shell {
namespace {

using Log = std::vector<std::string>;

class RecordingState final : public BasePageState {
public:
    RecordingState(std::string name, LanguageState& language, Scheduler& scheduler, Log& log)
        : BasePageState("RecordingState", language, scheduler), name_(std::move(name)), log_(log) {}
    // Disposed here, while onClosePage() can still be reached and name_ and log_ still exist.
    ~RecordingState() override { dispose(); }

private:
    void onShowPage() override { log_.push_back(name_ + " shown"); }
    void onClosePage() override { log_.push_back(name_ + " closed"); }

    std::string name_;
    Log& log_;
};

class PageOverlayTest : public ::testing::Test {
protected:
    // The view owns the state and has the host as its Qt parent, so the tests free nothing
    // themselves.
    PageView* page(const std::string& name) {
        return new PageView(std::make_unique<RecordingState>(name, language, clock, log), &host);
    }
    PageOverlay::Closed hear() {
        return [this](bool saved) { log.push_back(saved ? "host: saved" : "host: not saved"); };
    }

    QApplication& app = test::offscreenApp();  // before the host widget
    // The clock, the language and the log stand before the host, so they are destroyed after it
    // and a page still parented to the host could use them to the end.
    test::FakeScheduler clock;
    LanguageState language{1};
    Log log;
    QWidget host;
};

TEST_F(PageOverlayTest, OnePageAtATimeCoversTheHostAndLeavesAfterTheTap) {
    host.resize(400, 300);
    PageOverlay overlay(host);
    // A QPointer turns null when its widget is deleted, which shows the deletion without touching
    // freed memory.
    QPointer<PageView> editor = page("editor");
    ASSERT_TRUE(overlay.open(editor, hear()));
    EXPECT_EQ(editor->geometry(), host.rect());
    EXPECT_EQ(log, Log{"editor shown"});

    QPointer<PageView> second = page("second");
    EXPECT_FALSE(overlay.open(second, hear())) << "a second page over the same host is refused";
    // open() has deleted the page it refused, so a caller must not use that pointer after a false.
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(overlay.page(), editor.data());

    overlay.closer()(true);
    EXPECT_TRUE(overlay.isOpen()) << "the tap that asked is handled first";
    test::settle(0);
    // The order is part of the contract: the page is closed before the host hears the result.
    EXPECT_EQ(log, (Log{"editor shown", "editor closed", "host: saved"}));
    EXPECT_FALSE(overlay.isOpen());
    // The widget's deletion is looked for only after another round of events, later than the close
    // itself.
    test::settle(0);
    EXPECT_TRUE(editor.isNull());
}

TEST_F(PageOverlayTest, TheBackButtonSavesOnlyWithAResult) {
    struct Case {
        bool hasResult;
        bool result;
        const char* heard;
    };
    // The first case carries a true result that hasResult switches off, so the host hears "not
    // saved".
    for (const Case c : {Case{false, true, "host: not saved"}, Case{true, false, "host: not saved"},
                         Case{true, true, "host: saved"}}) {
        log.clear();
        PageOverlay overlay(host);
        overlay.open(page("editor"), hear());
        overlay.popRoute(c.hasResult, c.result);
        test::settle(0);
        EXPECT_EQ(log.back(), c.heard);
    }
}

TEST_F(PageOverlayTest, ALateCloseOfAPageThatWentLeavesTheNewerOneOpen) {
    PageOverlay overlay(host);
    overlay.open(page("old"), hear());
    overlay.closer()(false);
    // The close asked for "old" is still waiting here; it must be tied to that page, or it would
    // take "new" down once events run.
    overlay.dismiss();  // the host closed, then opened the next page before the close ran
    overlay.open(page("new"), hear());
    test::settle(0);
    EXPECT_TRUE(overlay.isOpen());
    EXPECT_EQ(log, (Log{"old shown", "old closed", "new shown"})) << "the host heard no close";
}

TEST_F(PageOverlayTest, TheOpenPageGoesWithTheOverlay) {
    QPointer<PageView> editor;
    {
        PageOverlay overlay(host);
        editor = page("editor");
        overlay.open(editor, hear());
    }
    // No settle() comes before this check, so the deletion has to happen inside the overlay's
    // destructor.
    EXPECT_TRUE(editor.isNull()) << "deleted at once, while what its state refers to is still there";
    EXPECT_EQ(log, (Log{"editor shown", "editor closed"})) << "closed, and the host is not told";
}

}  // namespace
}  // namespace luxa::shell
