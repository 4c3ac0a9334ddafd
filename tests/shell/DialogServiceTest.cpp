// One dialog at a time: an open closes what is shown and shows the new one
// 100 ms later; a later open or close cancels a pending one; closing removes the
// service's own dialogs and nothing else.

#include <gtest/gtest.h>

#include "FakeScheduler.h"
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

}  // namespace
}  // namespace luxa::shell
