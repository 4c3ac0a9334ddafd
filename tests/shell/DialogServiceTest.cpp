// One dialog at a time: an open closes what is shown and shows the new one
// 100 ms later; a later open or close cancels a pending one; closing removes the
// service's own dialogs and nothing else.

#include <gtest/gtest.h>

#include "FakeScheduler.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/dialogs/DialogService.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

struct RecordingHost final : DialogHost {
    void showDialog(Key key, const DialogModel& model) override {
        shown.emplace_back(key, model.title);
        log.push_back("show " + model.title);
    }
    void removeDialog(Key key) override {
        for (auto it = shown.begin(); it != shown.end(); ++it) {
            if (it->first == key) {
                log.push_back("remove " + it->second);
                shown.erase(it);
                return;
            }
        }
    }
    std::vector<std::pair<Key, std::string>> shown;  // what is on screen
    std::vector<std::string> log;
};

DialogModel titled(const std::string& title) {
    DialogModel m;
    m.title = title;
    return m;
}

TEST(DialogService, OpenShowsAfter100MsAndReplacesTheOpenDialog) {
    FakeScheduler clock;
    RecordingHost host;
    DialogService service(clock, host);
    service.openDialog(titled("a"));
    clock.advance(99ms);
    EXPECT_TRUE(host.shown.empty());
    clock.advance(1ms);
    ASSERT_EQ(host.shown.size(), 1u);

    service.openDialog(titled("b"));
    EXPECT_TRUE(host.shown.empty()) << "the open dialog goes at once";
    clock.advance(100ms);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show a", "remove a", "show b"}));
    EXPECT_EQ(service.openKeys().size(), 1u);
}

TEST(DialogService, ALaterOpenOrCloseCancelsAPendingOpen) {
    FakeScheduler clock;
    RecordingHost host;
    DialogService service(clock, host);

    service.openDialog(titled("a"));
    clock.advance(50ms);
    service.openDialog(titled("b"));  // within 100 ms of the first
    clock.advance(200ms);
    EXPECT_EQ(host.log, (std::vector<std::string>{"show b"})) << "exactly one dialog shows";

    service.closeAllDialogs();
    service.openDialog(titled("c"));
    clock.advance(30ms);
    service.closeAllDialogs();  // e.g. the work behind a loading dialog finished at once
    clock.advance(200ms);
    EXPECT_TRUE(host.shown.empty()) << "a closed-before-shown dialog never appears";
    EXPECT_FALSE(service.hasPendingOpen());
}

TEST(DialogService, CloseRemovesOnlyItsOwnDialogsAndToleratesOnesAlreadyGone) {
    FakeScheduler clock;
    RecordingHost host;
    DialogService service(clock, host);
    service.closeAllDialogs();
    EXPECT_TRUE(host.log.empty()) << "nothing open: nothing happens";

    host.shown.emplace_back(999, "page above");  // not the service's
    service.openDialog(titled("a"));
    clock.advance(100ms);
    host.removeDialog(service.openKeys().front());  // a tap outside took it away
    host.log.clear();
    service.closeAllDialogs();
    EXPECT_TRUE(host.log.empty());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.front().second, "page above");
    EXPECT_TRUE(service.openKeys().empty());
}

// A dialog belongs to the object that opened it: the object's end closes it (also
// while it waits to show) and leaves its buttons doing nothing; the owner's close
// never closes a dialog somebody opened after it; an owner may outlive the
// service.
TEST(DialogOwner, TiesADialogToItsOpenersLifetime) {
    FakeScheduler clock;
    RecordingHost host;
    DialogService service(clock, host);
    int taps = 0;
    DialogModel kept;
    {
        DialogOwner owner(&service);
        DialogModel model = titled("mine");
        model.buttons.push_back(dialogButton("OK", 0, [&] { ++taps; }));
        owner.open(model);
        clock.advance(100ms);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_TRUE(owner.isShowing());
    }
    EXPECT_TRUE(host.shown.empty()) << "gone with its opener";
    EXPECT_TRUE(service.openKeys().empty());

    {
        DialogOwner owner(&service);
        owner.open(titled("pending"));
    }
    clock.advance(100ms);
    EXPECT_TRUE(host.shown.empty()) << "a pending open goes with its opener too";

    DialogOwner first(&service);
    first.open(titled("first"));
    clock.advance(100ms);
    service.openDialog(titled("second"));
    clock.advance(100ms);
    EXPECT_FALSE(first.close());
    first.closer()();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.front().second, "second");

    auto gone = std::make_unique<DialogService>(clock, host);
    DialogOwner outliving(gone.get());
    outliving.open(titled("late"));
    gone.reset();
    EXPECT_FALSE(outliving.close());
    EXPECT_FALSE(outliving.open(titled("again")));
    EXPECT_EQ(taps, 0);
}

TEST(DialogOwner, ButtonsOfAGoneOwnerDoNothing) {
    FakeScheduler clock;
    struct KeepingHost final : DialogHost {
        void showDialog(Key, const DialogModel& model) override { models.push_back(model); }
        void removeDialog(Key) override {}
        std::vector<DialogModel> models;
    } host;
    DialogService service(clock, host);
    int taps = 0;
    auto owner = std::make_unique<DialogOwner>(&service);
    DialogModel model = titled("mine");
    model.buttons.push_back(dialogButton("OK", 0, [&] { ++taps; }));
    owner->open(model);
    clock.advance(100ms);
    ASSERT_EQ(host.models.size(), 1u);
    host.models.front().buttons.front().onTap();
    EXPECT_EQ(taps, 1);
    owner.reset();
    host.models.front().buttons.front().onTap();
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace luxa::shell
