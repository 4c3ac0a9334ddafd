// The update and elevation dialogs reach the shell's dialog service.

#include "shell/update/DialogServicePrompts.h"


#include <gtest/gtest.h>

#include "FakeScheduler.h"
#include "shell/dialogs/DialogService.h"
#include "shell/page/LanguageState.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;

// The list of shown dialogs is never shortened; removals are logged apart. An index therefore
// names the nth dialog opened, whether or not it is still open.
struct RecordingHost final : DialogHost {
    std::vector<std::pair<Key, DialogModel>> shown;
    std::vector<Key> removed;
    void showDialog(Key key, const DialogModel& model) override { shown.emplace_back(key, model); }
    void removeDialog(Key key) override { removed.push_back(key); }
};

DialogModel titledModel(const std::string& title) {
    DialogModel model;
    model.title = title;
    return model;
}

TEST(DialogServicePrompts, OffersTipsAndNoticesOpenThroughTheDialogService) {
    luxa::test::FakeScheduler clock;
    RecordingHost host;
    DialogService dialogs(clock, host);
    LanguageState language(1);
    DialogServicePrompts prompts(dialogs, language);

    bool accepted = false;
    std::vector<PromptButton> buttons;
    buttons.push_back({"noUpdate", 0x32000000, {}});
    buttons.push_back({"downloadInstaller", 0xFF475DD5, [&] { accepted = true; }});
    prompts.openStandardDialog("updateVersion", "checkVersion", std::move(buttons));
    // A dialog reaches the host only after this delay, so the clock must move before the recorded
    // list is read.
    clock.advance(DialogService::kOpenDelay);
    ASSERT_EQ(host.shown.size(), 1u);
    // This reference is good only until the next dialog is recorded, since a growing vector may
    // move its elements. It is last used before the tip opens.
    const DialogModel& offer = host.shown[0].second;
    EXPECT_EQ(offer.title, "updateVersion");
    ASSERT_EQ(offer.buttons.size(), 2u);
    EXPECT_EQ(offer.buttons[0].colour, 0x32000000u);
    EXPECT_EQ(offer.buttons[1].text, "downloadInstaller");
    offer.buttons[1].onTap();
    EXPECT_TRUE(accepted);

    prompts.closeOwnDialog();
    // Closing removes exactly the key under which the offer was shown.
    EXPECT_EQ(host.removed, std::vector<DialogHost::Key>{host.shown[0].first});

    prompts.showAdminTip([] {});
    clock.advance(DialogService::kOpenDelay);
    ASSERT_EQ(host.shown.size(), 2u);
    const DialogModel& tip = host.shown[1].second;
    EXPECT_FALSE(tip.titleShown);
    ASSERT_EQ(tip.buttons.size(), 2u);
    EXPECT_EQ(tip.buttons[0].text, language.translate("cancel"));
    EXPECT_EQ(tip.buttons[1].text, language.translate("gameRestApp"));

    prompts.showNotice(language.translate("checkFailed"), "");
    clock.advance(DialogService::kOpenDelay);
    ASSERT_EQ(host.shown.size(), 3u);
    EXPECT_EQ(host.shown[2].second.title, language.translate("checkFailed"));
    // The first removal was the explicit close of the offer, and the second came when the notice
    // replaced the tip.
    EXPECT_EQ(host.removed.size(), 2u) << "each open closes the one before";
}

// The update's download ends while the user types a name in a dialog opened
// since: the download closes only its own loading dialog, which is already gone,
// never the name dialog. The dismiss buttons of the prompts' dialogs likewise
// close only their own dialog.
TEST(DialogServicePrompts, ClosesOnlyTheDialogItOpened) {
    luxa::test::FakeScheduler clock;
    RecordingHost host;
    DialogService dialogs(clock, host);
    LanguageState language(1);
    DialogServicePrompts prompts(dialogs, language);

    prompts.showLoadingBackgroundDialog();
    clock.advance(DialogService::kOpenDelay);
    // Copied and not referenced, because more dialogs are recorded before its button is pressed.
    const DialogModel loading = host.shown.back().second;
    dialogs.openDialog(titledModel("name"));  // the user's, replacing it
    clock.advance(DialogService::kOpenDelay);
    ASSERT_EQ(dialogs.openKeys().size(), 1u);
    // Opening the name dialog has already removed the loading one, so the count is taken
    // afterwards and must not rise again.
    const auto removedBefore = host.removed.size();

    // Two late closes follow, one from the service prompts and one from the old button. Both aim
    // at a dialog that is gone, so neither may reach the host as a removal.
    prompts.closeOwnDialog();
    ASSERT_FALSE(loading.buttons.empty());
    loading.buttons.front().onTap();  // "Background Loading" pressed late
    EXPECT_EQ(host.removed.size(), removedBefore) << "the name dialog stays";
    EXPECT_EQ(dialogs.openKeys().size(), 1u);

    prompts.showNotice("notice", "");
    clock.advance(DialogService::kOpenDelay);
    // Also a copy, since its button closes the dialog it belongs to.
    const DialogModel notice = host.shown.back().second;
    ASSERT_EQ(notice.buttons.size(), 1u);
    // Here the notice is still the open dialog, so the same kind of button does close it. This
    // shows that the silence above comes from the key and not from a button without effect.
    notice.buttons.front().onTap();
    EXPECT_TRUE(dialogs.openKeys().empty()) << "its own dialog closes";
}

}  // namespace
}  // namespace luxa::shell

