// The sub-device area page on the fake scheduler: what it lists and sends, the
// manager's answers to an area change, the time-outs and the unbind and rename
// records.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "SpecialFakes.h"
#include "pages/subdevice/SubDeviceAreaPageState.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class SubDeviceAreaPage : public ::testing::Test {
protected:
    // The page is created in the body, after the nickname store it points to. It is declared after
    // the store and the world, so it is also destroyed before them.
    SubDeviceAreaPage() : nicknames(world.dir / "subdeviceConfig.json", model::JsonFileStore::Mode::CreateIfMissing) {
        state = std::make_unique<SubDeviceAreaPageState>(
            world.language, world.clock,
            SubDeviceAreaPageServices{world.products, world.deviceThread, world.throttle, &nicknames, &world.dialogs,
                                      &world.modes, &world.listeners});
        state->setRebuild([this] { ++rebuilds; });
        state->create();
        // Lets the opening steps finish, then forgets the lines they sent. Each test thus starts
        // 350 ms into the visit with an empty command list; the payloads are not cleared.
        world.clock.advance(350ms);
        world.deviceThread.lines.clear();
    }
    // Returns null when the page has no row with that index, so a test may dereference the result
    // only while the row is known to be listed.
    std::shared_ptr<model::WirelessSubdeviceModel> listed(int index) {
        for (const auto& s : state->pageList())
            if (s->deviceIndex == index) return s;
        return nullptr;
    }
    // Drops the found sub-device (index 2) on T2.
    void dropFoundOnT2() { state->changeSubDeviceArea(*listed(2), 3); }
    std::string topDialog() const { return world.dialogHost.top(); }

    SpecialWorld world;
    model::SubdeviceConfigStore nicknames;
    std::unique_ptr<SubDeviceAreaPageState> state;
    int rebuilds = 0;
};

TEST_F(SubDeviceAreaPage, ShowListsBoundThenFoundAndSendsTheAreaColoursWhileShown) {
    EXPECT_THAT(world.modes.calls, ElementsAre("mode SPECIAL_DEVICE_SCENE", "stop"));
    EXPECT_TRUE(world.listeners.listeners.contains("SubDeviceAreaPage"));
    ASSERT_EQ(state->pageList().size(), 2u);
    EXPECT_EQ(state->pageList()[0]->deviceIndex, 1);
    EXPECT_EQ(state->pageList()[1]->deviceIndex, 2);
    // The clock is then at 4850 ms since the page was created, and exactly one colour request has
    // gone out since the setup cleared the lines.
    world.clock.advance(4500ms);
    EXPECT_THAT(world.deviceThread.lines, ElementsAre(std::string("colours ") + kManagerId));
    const auto& request = std::get<device::ColorSendRequest>(world.deviceThread.payloads.back());
    EXPECT_TRUE(request.forceOnce);
    EXPECT_EQ(request.sides->top.size(), 3u);

    state->closePage();
    EXPECT_FALSE(state->hasRefreshTimer());
    EXPECT_FALSE(world.listeners.listeners.contains("SubDeviceAreaPage"));
    // The count stays at the one request from before the close, so no refresh outlives the page.
    world.clock.advance(20s);
    EXPECT_EQ(world.deviceThread.colourCount(), 1);
}

TEST_F(SubDeviceAreaPage, ADroppedFoundSubdeviceIsBoundAndSentWithIndexAreaAndAddress) {
    dropFoundOnT2();
    // The numbers are the device index, the new area and then the six address parts: 2, 3 and 9,
    // 9, 9, 9, 9, 2.
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [2, 3, 9, 9, 9, 9, 9, 2]"));
    // The sub-device moves from the found list to the bound list at the drop itself, without
    // waiting for the manager's answer.
    ASSERT_EQ(world.manager->wirelessDeviceList.size(), 2u);
    EXPECT_EQ(world.manager->wirelessDeviceList[1]->areaIndex, 3);
    EXPECT_TRUE(world.manager->findWirelessDeviceList.empty());
    world.clock.advance(100ms);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [2, 3, 9, 9, 9, 9, 9, 2]", "queryList"));
    EXPECT_EQ(topDialog(), "Loading");
    EXPECT_TRUE(state->isChangeAreaing());
}

TEST_F(SubDeviceAreaPage, AnAssignedSubdeviceIsFoundByIndexAndAddressAfterAReport) {
    auto row = listed(1);
    world.replaceSubdeviceObjects();  // the row now holds an object the manager no longer has
    // The row's object is stale, so changing it alone would be lost. The page has to find its
    // present counterpart by index and address, and the check below reads the area from the
    // manager's own list.
    state->changeSubDeviceArea(*row, 5);
    EXPECT_EQ(world.manager->wirelessDeviceList[0]->areaIndex, 5);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("changeArea [1, 5, 1, 2, 3, 4, 5, 6]"));
}

TEST_F(SubDeviceAreaPage, ADropOnTheSameAreaDoesNothing) {
    // The sub-device is already in area 0. An empty dialog log after ten seconds shows that not
    // even a loading dialog came and went.
    state->changeSubDeviceArea(*listed(1), 0);
    world.clock.advance(10s);
    EXPECT_TRUE(world.deviceThread.commands().empty());
    EXPECT_TRUE(world.dialogHost.log.empty());
}

TEST_F(SubDeviceAreaPage, AnUnassignedSubdeviceNoLongerFoundIsReportedFailedNotSentAs255) {
    // The row is fetched before the list is cleared and keeps its object alive, just as a drag
    // begun before a device report would.
    auto row = listed(2);
    world.manager->findWirelessDeviceList.clear();  // a report without it
    state->changeSubDeviceArea(*row, 3);
    world.clock.advance(100ms);
    EXPECT_TRUE(world.deviceThread.commands().empty());
    EXPECT_EQ(topDialog(), "Setting failed, please reset.");
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_FALSE(state->hasPendingAreaChange());
}

struct AnswerCase {
    const char* name;
    std::vector<int> answers;  // one per second after the drop
    // Counts the drop itself plus any retry, so 2 means the change was sent once more.
    int changeCommands;
    bool failureDialog;
};

// Inherits the whole fixture, so every row of the table starts with a fresh page and world.
class AreaChangeAnswers : public SubDeviceAreaPage, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AreaChangeAnswers, Table) {
    const AnswerCase& c = GetParam();
    dropFoundOnT2();
    for (int answer : c.answers) {
        world.clock.advance(1s);
        // Answer 2 means failed and 1 means done. The first failure sends the change again, and a
        // second one in a row gives up and tells the user. After a done answer nothing is waiting,
        // so a later failure neither resends nor opens a dialog.
        world.listeners.report(answer);
    }
    // The failure dialog opens with a short delay, so it is looked for only after this wait.
    world.clock.advance(200ms);
    const auto commands = world.deviceThread.commands();
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const auto& l) { return l.rfind("changeArea", 0) == 0; }),
              c.changeCommands);
    EXPECT_EQ(topDialog() == "Setting failed, please reset.", c.failureDialog);
    // Holds for the done rows too: the busy flag falls with the answer, although the loading
    // dialog stays up for some time after it.
    EXPECT_FALSE(state->isChangeAreaing());
    EXPECT_FALSE(state->hasPendingAreaChange());
}

INSTANTIATE_TEST_SUITE_P(
    SubDeviceAreaPage, AreaChangeAnswers,
    ::testing::Values(AnswerCase{"failTwice", {2, 2}, 2, true},
                      AnswerCase{"failDoneFail", {2, 1, 2}, 2, false},  // the last answer has no change waiting
                      AnswerCase{"done", {1}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubDeviceAreaPage, ARetryStaysBusySoTheDropsTimeOutStillApplies) {
    dropFoundOnT2();
    world.listeners.report(2);
    // The first failure leads to a retry, not an end. Clearing the flag here would leave the
    // loading dialog without the time-out that closes it at 8000 ms.
    EXPECT_TRUE(state->isChangeAreaing());
    world.clock.advance(7999ms);
    EXPECT_EQ(topDialog(), "Loading");
    world.clock.advance(1ms);
    EXPECT_EQ(topDialog(), "");
    EXPECT_FALSE(state->isChangeAreaing());
}

TEST_F(SubDeviceAreaPage, NoAnswerClosesTheLoadingDialogAt8000Ms) {
    dropFoundOnT2();
    world.clock.advance(7999ms);
    EXPECT_EQ(topDialog(), "Loading");
    EXPECT_TRUE(state->isChangeAreaing());
    world.clock.advance(1ms);
    EXPECT_EQ(topDialog(), "");
    EXPECT_FALSE(state->isChangeAreaing());
    // A late answer finds nothing pending.
    world.listeners.report(2);
    world.clock.advance(200ms);
    EXPECT_EQ(topDialog(), "");
}

TEST_F(SubDeviceAreaPage, ADoneAnswerClosesTheDialog4500MsLater) {
    dropFoundOnT2();
    world.clock.advance(1s);
    world.listeners.report(1);
    // The dialog closes 5500 ms after the drop, well before the 8000 ms time-out, so it is the
    // answer that closes it.
    world.clock.advance(4499ms);
    EXPECT_EQ(topDialog(), "Loading");
    world.clock.advance(1ms);
    EXPECT_EQ(topDialog(), "");
}

TEST_F(SubDeviceAreaPage, ATimeOutNeverClosesADialogOpenedAfterItsOwn) {
    dropFoundOnT2();
    world.clock.advance(1s);
    state->renameSubDevice(*listed(1));
    // The clock passes the drop's time-out at 8000 ms while the rename dialog is on top. The
    // time-out must close only the dialog it was set for, not whatever is uppermost.
    world.clock.advance(10s);
    EXPECT_EQ(topDialog(), "Edit Lamp Name");
}

TEST_F(SubDeviceAreaPage, ScanSetsTheFlagSendsAndItsTimeOutLeavesAScanPromptOpen) {
    state->scanSubDevices();
    EXPECT_TRUE(world.products.isScanning);
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("scan"));
    world.clock.advance(8000ms);
    EXPECT_EQ(topDialog(), "");
    // The time-out takes away the dialog but not the scanning flag.
    EXPECT_TRUE(world.products.isScanning);

    state->scanSubDevices();
    world.clock.advance(2s);
    world.products.isScanning = false;  // what a scan prompt does
    world.dialogs.openDialog(shell::dialogModel("Discovering new light", {}));
    // Ten seconds after the second scan its time-out has passed as well, and the prompt opened in
    // between must still be there.
    world.clock.advance(8s);
    EXPECT_EQ(topDialog(), "Discovering new light");
}

TEST_F(SubDeviceAreaPage, UnbindOneSendsIndexAndAddressAndDropsTheRow) {
    state->unbindSubDevice(*listed(1));
    // Unlike an area change, this command carries no area: the index 1 is followed directly by the
    // six address parts.
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("unbindOne [1, 1, 2, 3, 4, 5, 6]", "queryList"));
    // The row leaves the page at once, before any answer from the manager.
    EXPECT_EQ(listed(1), nullptr);
    EXPECT_TRUE(state->isUnbinding());
    world.clock.advance(4500ms);
    EXPECT_FALSE(state->isUnbinding());
    EXPECT_EQ(topDialog(), "");
}

TEST_F(SubDeviceAreaPage, UnbindingAnAllZeroAddressTellsTheUserAndSendsNothing) {
    auto zero = world.addSubdevice(*world.manager, 7, {0, 0, 0, 0, 0, 0}, 2, true);
    // The sub-device was added after the page had opened, so the test passes the object itself
    // instead of looking it up among the rows.
    state->unbindSubDevice(*zero);
    world.clock.advance(100ms);
    EXPECT_TRUE(world.deviceThread.commands().empty());
    EXPECT_FALSE(state->isUnbinding());
    EXPECT_EQ(topDialog(), "Setting failed, please reset.");
}

TEST_F(SubDeviceAreaPage, UnbindAllEmptiesTheListAtOnceAndHoldsTheRefreshFor4500Ms) {
    state->unbindAllSubDevices();
    EXPECT_THAT(world.deviceThread.commands(), ElementsAre("unbindAll", "queryList"));
    // The found sub-device goes as well as the bound one, so the page is empty before the manager
    // has answered.
    EXPECT_TRUE(state->pageList().empty());
    world.clock.advance(4500ms);  // the refresh tick at 4500 is still held back
    EXPECT_FALSE(state->isUnbinding());
}

TEST_F(SubDeviceAreaPage, RenameConfirmStoresTheNameUnderTheAddress) {
    state->renameSubDevice(*listed(1));
    world.clock.advance(100ms);
    ASSERT_EQ(topDialog(), "Edit Lamp Name");
    // This refers into the list of shown dialogs. The tap below removes that dialog, so the
    // buttons must not be read afterwards.
    const auto& buttons = world.dialogHost.shown.back().second.buttons;
    ASSERT_EQ(buttons.size(), 2u);
    buttons[1].onTap();  // "Confirm" with the field as it started
    EXPECT_EQ(topDialog(), "");
    // The key is built from the address with a dash before each part, the first included, so 1, 2,
    // 3, 4, 5, 6 gives "-1-2-3-4-5-6".
    auto stored = nicknames.findSubdevice("-1-2-3-4-5-6");
    ASSERT_TRUE(stored);
    // With no nickname stored yet, the field starts with the model name, and confirming it
    // unchanged stores that name.
    EXPECT_EQ(stored->nikeName, model::productModelName(model::kProductTypeK5T));

    state->saveSubDeviceNickname(*listed(1), "");
    EXPECT_EQ(nicknames.findSubdevice("-1-2-3-4-5-6")->nikeName, "");
    // Saving again under the same address replaces the record instead of adding a second one.
    EXPECT_EQ(nicknames.loadSubdevices().size(), 1u);
}

TEST_F(SubDeviceAreaPage, ClosingClosesTheLoadingDialogItsTimeOutWouldHaveClosed) {
    dropFoundOnT2();
    world.clock.advance(200ms);
    // Closing stops the page's timers, so the page itself has to take down the loading dialog here
    // or it would stay open.
    state->closePage();
    EXPECT_EQ(topDialog(), "");
    world.listeners.report(2);  // no longer listening
    // The two commands are the area change and the list query from the drop. A retry after the
    // failed answer would have made a third.
    EXPECT_EQ(world.deviceThread.commands().size(), 2u);
}

}  // namespace
}  // namespace luxa::pages::test
