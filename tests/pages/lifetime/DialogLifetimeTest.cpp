// Every page whose dialog buttons call back into it: the page opens its dialog,
// is destroyed with the dialog still open (as the mode tabs' forced close does
// when a device is plugged in, the device list empties or a game starts by
// itself), and then every button of the dialog is pressed and every row of its
// list tapped. The dialog goes with the page and its buttons no longer reach it;
// under the sanitizers a button that did would fail the test.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cctype>
#include <functional>
#include <memory>

#include "FakeEffectModeOps.h"
#include "FakeGameModeOps.h"
#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "SpecialFakes.h"
#include "TempDir.h"
#include "model/KeyedThrottle.h"
#include "model/PreferencesService.h"
#include "pages/effects/EffectEditorPage.h"
#include "pages/effects/EffectTwins.h"
#include "pages/games/GameKeyDiyPage.h"
#include "pages/games/GamePage.h"
#include "pages/home/HomePage.h"
#include "pages/modes/ModePages.h"
#include "pages/settings/GeneralPreferencesState.h"
#include "pages/special/LightBarPageState.h"
#include "pages/subdevice/SubDeviceAreaPageState.h"
#include "shell/dialogs/DialogService.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using luxa::test::child;

// Keeps every model shown, also after its dialog was removed.
struct KeepingHost final : shell::DialogHost {
    // The model is copied, and with it the button callbacks and the content factory. That is what
    // lets the test press the buttons after the page and the dialog service have let go of the
    // dialog.
    void showDialog(Key, const shell::DialogModel& model) override { shown.push_back(model); }
    void removeDialog(Key) override { ++removed; }
    std::vector<shell::DialogModel> shown;
    int removed = 0;
};

// The surroundings a page needs to open a dialog, with the dialog service drawing on the fake
// clock and on the host above. The members are in order of dependence. A case that needs more
// services, such as products or preferences, adds them to the context before it builds its page.
struct Harness {
    luxa::test::FakeScheduler clock;
    shell::LanguageState language{1};
    KeepingHost host;
    shell::DialogService dialogs{clock, host};
    shell::PageContext context{language, clock, {}};
    model::KeyedThrottle throttle{clock};

    Harness() { context.services.dialogs = &dialogs; }

    // The page, created and shown on its window-sized canvas.
    template <class Page>
    Page* shown(std::unique_ptr<Page>& page) {
        // The page must be created and shown before its child widgets are looked up. Time passes
        // only through the clock, so the advance is what runs the work delayed by showing. The
        // returned pointer does not own the page; the caller's unique_ptr still does.
        page->resize(1280, 720);
        page->ensureCreated();
        page->showPage();
        clock.advance(600ms);
        return page.get();
    }
};

// A page (or a page's state) kept by the case; destroying it is the forced close.
using Opened = std::shared_ptr<void>;
// The function builds the page, brings it to the point where its dialog is asked for, and hands
// over the owner. It must not keep another owner, or resetting the returned pointer would not
// destroy the page.
struct Case {
    const char* name;
    std::function<Opened(Harness&)> openDialog;
};

// The assertion returns from this helper alone, so a missing widget marks the test as failed while
// the case goes on to return its page.
void tap(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. It is already read when the tests are registered, before SetUp has made the
// application, which is why the cases hold functions and not finished pages.
const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"colour page: new preset name",
         [](Harness& h) -> Opened {
             auto page = std::make_unique<ColorPage>(h.context, nullptr);
             tap(h.shown(page)->addButton());
             // The shared pointer remembers how to delete a ColorPage even after it has become a
             // shared_ptr<void>, so the reset in the test runs the right destructor.
             return std::shared_ptr<ColorPage>(std::move(page));
         }},
        {"game page: administrator tip",
         [](Harness& h) -> Opened {
             auto ops = std::make_unique<test::FakeGameModeOps>();
             ops->builtIn = {test::fakeGame(1, "One")};
             // This page takes ownership of its operations, so they need no static storage as in
             // the cases below.
             auto page = std::make_unique<GamePage>(h.context, std::move(ops));
             tap(child(*h.shown(page), "rootTipButton"));
             return std::shared_ptr<GamePage>(std::move(page));
         }},
        {"game key page: refused save",
         [](Harness& h) -> Opened {
             // The page receives only the address, and it outlives this function, so the
             // operations are static.
             static test::FakeGameModeOps ops;
             model::GameModel empty = test::fakeGame(9, "Mine", {});
             auto page = std::make_unique<GameKeyDiyPage>(h.context, &ops, empty, false, -1, [](bool) {});
             tap(child(*h.shown(page), "saveGame"));
             return std::shared_ptr<GameKeyDiyPage>(std::move(page));
         }},
        {"effect editor: failed save",
         [](Harness& h) -> Opened {
             static test::FakeEffectModeOps ops;
             // Each lambda has its own static operations, so the refused write set here does not
             // reach the other editor cases.
             ops.writable = false;
             auto page = std::make_unique<EffectEditorPage>(musicTwin(), h.context, &ops, h.throttle,
                                                            test::fakeEntry(5, "Loud"), false, -1, [](bool) {});
             tap(child(*h.shown(page), "saveEffect"));
             return std::shared_ptr<EffectEditorPage>(std::move(page));
         }},
        {"effect editor: light template pick",
         [](Harness& h) -> Opened {
             static test::FakeEffectModeOps ops;
             auto page = std::make_unique<EffectEditorPage>(musicTwin(), h.context, &ops, h.throttle,
                                                            test::fakeEntry(5, "Loud"), false, -1, [](bool) {});
             tap(child(*h.shown(page), "lightTemplateButton"));
             return std::shared_ptr<EffectEditorPage>(std::move(page));
         }},
        {"effect editor: colour template pick",
         [](Harness& h) -> Opened {
             static test::FakeEffectModeOps ops;
             auto page = std::make_unique<EffectEditorPage>(musicTwin(), h.context, &ops, h.throttle,
                                                            test::fakeEntry(5, "Loud"), false, -1, [](bool) {});
             tap(child(*h.shown(page), "colorTemplateButton"));
             return std::shared_ptr<EffectEditorPage>(std::move(page));
         }},
        {"sub-device area: rename",
         [](Harness& h) -> Opened {
             // This struct hides the alias of the same name inside the body, while the return type
             // still means the alias. The state is declared last and so destroyed first, while the
             // world it refers to is still there.
             struct Opened {
                 test::SpecialWorld world;
                 std::unique_ptr<SubDeviceAreaPageState> state;
             };
             auto opened = std::make_shared<Opened>();
             opened->state = std::make_unique<SubDeviceAreaPageState>(
                 h.language, h.clock,
                 SubDeviceAreaPageServices{opened->world.products, opened->world.deviceThread, opened->world.throttle,
                                           nullptr, &h.dialogs, &opened->world.modes, &opened->world.listeners});
             opened->state->create();
             h.clock.advance(350ms);
             // ASSERT cannot be used in a function that returns a value, so the failure is
             // recorded here and the next line guards front() against an empty list.
             EXPECT_FALSE(opened->state->pageList().empty());
             if (!opened->state->pageList().empty()) opened->state->renameSubDevice(*opened->state->pageList().front());
             return opened;
         }},
        {"home page: wireless tip",
         [](Harness& h) -> Opened {
             // Linked with a light bar and a manager without sub-devices: leaving the
             // special tab asks first, and the tip's buttons switch the page's tab.
             struct Opened {
                 // The members depend on each other downwards: the store lies in the world's
                 // folder, the preferences use the store and the page uses them both. Destruction
                 // runs the other way, so the page goes first.
                 test::SpecialWorld world;
                 model::PreferencesStore store{world.dir / "config.json"};
                 model::PreferencesService preferences{store};
                 std::unique_ptr<HomePage> page;
             };
             auto opened = std::make_shared<Opened>();
             test::SpecialWorld& world = opened->world;
             world.manager->wirelessDeviceList.clear();
             world.products.enterLinkedGroup(
                 std::make_shared<model::ProductList>(model::ProductList{world.manager, world.addLightBar("COM7")}));
             h.context.services.products = &world.products;
             h.context.services.preferences = &opened->preferences;
             opened->page = std::make_unique<HomePage>(h.context);
             HomePageState& home = h.shown(opened->page)->homeState();
             // The tip belongs to leaving the special tab, so that tab must first have become the
             // current one. Its show delay has to pass before the second tap, otherwise there
             // would be nothing to leave.
             home.tapTab(kSpecialTab);
             h.clock.advance(kModeTabShowDelay);
             EXPECT_EQ(home.currentTab(), kSpecialTab);
             home.tapTab(0);
             return opened;
         }},
        {"light bar page: mounting tip",
         [](Harness& h) -> Opened {
             // The world comes first because the store's path is taken from its folder, and the
             // state comes last so that it is destroyed before the configuration it points to.
             struct Opened {
                 test::SpecialWorld world;
                 model::LightBarUserConfigStore store{world.dir / "nimraZavelUserConfig.json",
                                                      model::JsonFileStore::Mode::CreateIfMissing};
                 model::LightBarConfigService config{store};
                 std::unique_ptr<LightBarPageState> state;
             };
             auto opened = std::make_shared<Opened>();
             SpecialViewModel bar;
             bar.type = 9;
             // The key has to be the identity of the bar that was really added, since the state is
             // given the view model and the product list separately.
             bar.key = opened->world.addLightBar("COM7")->getIdentityID();
             // The view model is captured by value because the local variable ends with this
             // function while the state may still ask for it.
             opened->state = std::make_unique<LightBarPageState>(
                 h.language, h.clock,
                 LightBarPageServices{opened->world.products, opened->world.deviceThread, opened->world.throttle,
                                      &opened->config, &h.dialogs, &opened->world.modes,
                                      [bar] { return std::optional<SpecialViewModel>(bar); }});
             opened->state->create();
             // This passes the page's own loading delay; the delay with which the service opens a
             // dialog is added by the test itself.
             h.clock.advance(LightBarPageState::kLoadArgsDelay);
             return opened;
         }},
        {"general preferences: tray question",
         [](Harness& h) -> Opened {
             // The program's preferences outlive every page.
             static luxa::test::TempDir dir;
             // The statics are declared in order of use and destroyed in reverse, so the service
             // ends before its store and the store before the folder.
             static model::PreferencesStore store{dir / "config.json"};
             static model::PreferencesService preferences{store};
             // Reports success without doing anything, so the test does not change what the
             // machine starts at login.
             static struct : StartAtLogin {
                 bool apply(bool, const std::string&, const std::string&, std::string&) override { return true; }
             } startAtLogin;
             auto state = std::make_shared<GeneralPreferencesState>(
                 h.context, GeneralPreferencesParts{.preferences = preferences,
                                                    .startAtLogin = startAtLogin,
                                                    .programFolder = "/opt/luxa",
                                                    .applyTrayVisibility = {},
                                                    .dialogs = &h.dialogs,
                                                    .notify = {},
                                                    .replayListAnimation = {}});
             // The state is neither created nor shown in this case; the toggle alone asks for the
             // dialog.
             state->toggle(GeneralSwitch::tray, true);
             return state;
         }},
    };
    return table;
}

// The parameter is an index into the table and not the case itself. SetUp makes the application
// before any widget exists and fixes the scale for this thread, so page sizes do not depend on the
// machine's screen.
class DialogLifetime : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        luxa::test::offscreenApp();
        // The screen must be set first, because the window size is computed from it.
        shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
        shell::UiScale::forThisThread().computeWindowSize();
    }
};

TEST_P(DialogLifetime, ButtonsOfADialogWhosePageWentDoNothing) {
    const Case& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    Harness h;
    // Declared after the harness, so even when an assertion leaves the test early the page is
    // destroyed before the services it uses.
    Opened opened = c.openDialog(h);
    // The service hands a dialog to the host only after this delay, so the host's list is read
    // after it.
    h.clock.advance(shell::DialogService::kOpenDelay);
    ASSERT_EQ(h.host.shown.size(), 1u) << "the page opened its dialog";

    opened.reset();
    // No event loop runs here, so objects given to deleteLater would still be alive. Delivering
    // their deletion by hand makes sure that a callback reaching one of them touches freed memory,
    // which the sanitizers report.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GE(h.host.removed, 1) << "the dialog closed with its page";
    EXPECT_TRUE(h.dialogs.openKeys().empty());

    // The host's copies are walked, since the service has no open dialog left by now. A button
    // without an action is passed over.
    for (const auto& model : h.host.shown) {
        for (const auto& button : model.buttons) {
            if (button.onTap) button.onTap();
        }
        // The content is a factory, so calling it builds the dialog's body anew although the page
        // is gone. The test owns the result and destroys it at the end of each round.
        if (!model.content) continue;
        std::unique_ptr<QWidget> content(model.content());
        if (!content) continue;
        // Typing comes after the buttons and sets off whatever the field's change signals are
        // connected to, which must not reach the page either.
        for (auto* field : content->findChildren<QLineEdit*>()) field->setText("Typed");
        // findChildren looks only below a widget, so a body that is itself the text field needs
        // this check of its own.
        if (auto* field = qobject_cast<QLineEdit*>(content.get())) field->setText("Typed");
        for (auto* list : content->findChildren<QListWidget*>()) {
            // The signal is emitted directly, so the list needs no layout and no visible window.
            // The count is checked because item(0) is null in an empty list.
            if (list->count() > 0) emit list->itemClicked(list->item(0));
        }
    }
    // A callback may have put work on the clock instead of acting at once; running it here lets a
    // late access show up within this test.
    h.clock.advance(1s);
}

// The range excludes its end, so the indexes run from 0 to the last case, and a row added to the
// table becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(EveryPage, DialogLifetime, testing::Range<std::size_t>(0, cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             std::string name = cases()[info.param].name;
                             for (char& ch : name) {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names, and they must be unique. "game page: administrator
                                 // tip" becomes "game_page__administrator_tip", so two cases must
                                 // differ in more than punctuation. The cast is needed because
                                 // isalnum is undefined for negative values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace luxa::pages
