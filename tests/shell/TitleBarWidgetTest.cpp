// The title bar and the main frame as widgets, offscreen: clicks on the tabs,
// minimise and close reach their actions; a tab click switches the top page with
// the page lifecycle; dialogs and toasts appear as child widgets of the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "WaitForEvents.h"
#include "TempDir.h"
#include "model/KeyedThrottle.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "pages/ProgramPages.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/Buttons.h"
#include "shell/ui/UiScale.h"
#include "shell/controls/KeyCapButton.h"
#include "shell/controls/MySlider.h"
#include "shell/page/GapRow.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/dialogs/Toast.h"
#include "shell/frame/ShellFrame.h"
#include "shell/titlebar/TitleBar.h"

namespace luxa::shell {
namespace {

using namespace std::chrono_literals;
using luxa::test::FakeScheduler;

// Each action is written to the log in call order, so a test can compare the whole sequence and
// also notice an action that should not have happened. Reading the position is not logged. The
// position is updated by every move, so a drag reads back where its own earlier moves left the
// window.
struct RecordingWindow final : WindowActions {
    void hideWindow() override { log.push_back("hide"); }
    void minimiseWindow() override { log.push_back("minimise"); }
    void showMainWindow() override { log.push_back("show"); }
    desktop::Point windowPosition() override { return position; }
    // The log holds whole pixels, cut toward zero, while the position keeps the exact values. A
    // drag by (20, 15) from the starting 100,100 is logged as "move 120,115".
    void moveWindow(double x, double y) override {
        position = {x, y};
        log.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void exitApp() override { log.push_back("exit"); }
    std::vector<std::string> log;
    desktop::Point position{100, 100};
};

// The frame's parts over fakes; the tray preference is off, so close exits.
struct FrameHarness {
    // This body runs after all the members below are built, so none of them may be a widget: Qt
    // needs the application object first. The tests make their widgets only once the harness
    // stands.
    FrameHarness() {
        luxa::test::offscreenApp();
        pages::registerProgramPages();
    }
    // The result is always true and serves only to let the write run as a member initialiser. The
    // stream is a temporary, so the file is flushed and closed before the function returns.
    static bool writeConfig(const std::filesystem::path& file) {
        std::ofstream(file) << R"({"isSysTray": false})";
        return true;
    }
    // Members are built in the order they are declared and destroyed in reverse. The directory
    // therefore exists before the config is written and outlives the store that reads from it.
    // Further down, too, each member only refers to ones above it, so reordering them would hand
    // out references to unbuilt objects.
    luxa::test::TempDir dir;
    bool configWritten = writeConfig(dir / "config.json");  // before the store loads it
    FakeScheduler clock;
    model::PreferencesStore store{dir / "config.json"};
    model::PreferencesService preferences{store};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    model::KeyedThrottle keyed{clock};
    ActionThrottle throttle{keyed};
    // Index 1 gives the English labels the tests compare with, such as "Product"; index 0 gives
    // the Polish ones.
    LanguageState language{1};
    RecordingWindow window;
    // The null pointer stands where a tray service could be given. With the tray preference off, a
    // click on close is logged as "exit".
    TitleBarActions actions{preferences, nullptr, window, throttle};
};

TEST(TitleBarWidget, TabsMinimiseAndCloseReachTheirActions) {
    FrameHarness h;
    TitleBar bar(h.language, h.actions, h.window);
    bar.resize(1280, bar.height());
    std::vector<std::string> taps;
    bar.onTabTap = [&](int index, const std::string& name) { taps.push_back(std::to_string(index) + " " + name); };
    // The 2 is the place of the settings page among the pages with the home page counted, not a
    // tab position. With only two tabs it has to light tabs()[1].
    bar.setModel(TitleBarModel{{"SelectProductPage", "SettingHomePage"}, 3, 2, false, std::nullopt});
    bar.show();
    ASSERT_EQ(bar.tabs().size(), 2u);
    EXPECT_EQ(bar.tabs()[0]->text(), "Product");
    EXPECT_FALSE(bar.tabs()[0]->isSelected());
    EXPECT_TRUE(bar.tabs()[1]->isSelected()) << "with the home tab left out the settings page lights the second tab";

    QTest::mouseClick(bar.tabs()[0], Qt::LeftButton);
    // The callback gets the tab's position and its page name. It sets no new model here, so the
    // change of the lit tab checked next is the bar's own doing.
    EXPECT_EQ(taps, std::vector<std::string>{"0 SelectProductPage"});
    EXPECT_TRUE(bar.tabs()[0]->isSelected());
    EXPECT_FALSE(bar.tabs()[1]->isSelected());

    // The fake clock stands still between these clicks, so the throttle sees both minimise clicks
    // at the same moment and lets one through. Close follows at that same moment and still passes:
    // the two actions do not block each other.
    QTest::mouseClick(bar.minimiseButton(), Qt::LeftButton);
    QTest::mouseClick(bar.minimiseButton(), Qt::LeftButton);
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_EQ(h.window.log, (std::vector<std::string>{"minimise", "exit"})) << "a quick second minimise is dropped";
    EXPECT_GT(bar.closeButton()->x(), bar.minimiseButton()->x());
    EXPECT_LE(bar.closeButton()->geometry().right(), 1280);

    // Dragging the bar moves the window by the pointer's way.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(300, 10));
    // The move is built by hand so that it carries the left button as held down while no button
    // changes. From the press at (300, 10) to (320, 25) is (20, 15), which added to the window's
    // 100,100 gives 120,115.
    QMouseEvent move(QEvent::MouseMove, QPointF(320, 25), QPointF(320, 25), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(320, 25));
    EXPECT_EQ(h.window.log.back(), "move 120,115");
}

TEST(TitleBarWidget, LogoBlockFollowsTheSelection) {
    FrameHarness h;
    TitleBar bar(h.language, h.actions, h.window);
    // Here both the flag and a selected product are set, and the flag wins: the link logo shows
    // and the name pill does not.
    bar.setModel(TitleBarModel{{"SelectProductPage"}, 3, 0, true, 2});
    EXPECT_NE(bar.findChild<QWidget*>("LinkLogo"), nullptr);
    EXPECT_EQ(bar.findChild<QWidget*>("ProductNamePill"), nullptr);
    bar.setModel(TitleBarModel{{"SelectProductPage"}, 3, 0, false, 2});
    // One bar takes all three models in turn, and no events are processed in between. The old logo
    // block must therefore leave the bar's children within setModel itself; putting it off to a
    // later deletion while it is still a child would fail here.
    EXPECT_EQ(bar.findChild<QWidget*>("LinkLogo"), nullptr);
    EXPECT_NE(bar.findChild<QWidget*>("ProductNamePill"), nullptr);
    bar.setModel(TitleBarModel{{"SelectProductPage"}, 3, 0, false, std::nullopt});
    EXPECT_EQ(bar.findChild<QWidget*>("ProductNamePill"), nullptr);
}

TEST(ShellFrameWidget, TabClickSwitchesTopPagesWithTheLifecycleAndLanguageRelabels) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();
    ASSERT_NE(frame.topPage(0), nullptr);
    EXPECT_TRUE(frame.topPage(0)->state().isShown()) << "shown on screen: created and shown";

    // This is a copy of the list, good for the click below. The page switch gives the bar a new
    // model and with it new tabs, so later checks ask the bar for its tabs again.
    auto tabs = frame.titleBar().tabs();
    ASSERT_EQ(tabs.size(), 2u) << "no device chosen: no home page tab";
    QTest::mouseClick(tabs[1], Qt::LeftButton);
    EXPECT_FALSE(frame.topPage(0)->state().isShown()) << "the page left is closed at once";
    // The switch has two steps: the tap closes the old page at once, but the shown index stays 0
    // until the delay has run on the fake clock. In between, no top page counts as the new one
    // yet.
    EXPECT_EQ(frame.shownIndex(), 0);
    h.clock.advance(100ms);
    // Tab 1 leads to page 2, because the home page keeps its index although it has no tab.
    EXPECT_EQ(frame.shownIndex(), 2);
    EXPECT_TRUE(frame.topPage(2)->state().isShown());
    EXPECT_TRUE(frame.titleBar().tabs()[1]->isSelected());

    // The relabelling must follow from the language change alone; no click or page switch comes
    // after it.
    h.language.setLanguageIndex(0);
    EXPECT_EQ(frame.titleBar().tabs()[1]->text(), QString::fromUtf8("Ustawienia"));
}

// The bar lies over the top of the pages: its empty stretches leave the clicks
// to the page's controls beneath, its own pieces keep theirs, and a press that
// no page control takes drags the window, from anywhere on the bar.
TEST(ShellFrameWidget, TitleBarLeavesClicksToPageControlsBeneathAndDragsFromEverywhereElse) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();
    // The presses further down go through the native window, so the test waits until that window
    // is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TitleBar& bar = frame.titleBar();
    const auto tabs = bar.tabs();
    // Calling back() on an empty list would be undefined, so the test stops here if there are no
    // tabs.
    ASSERT_FALSE(tabs.empty());
    // A page control between the last tab and minimise, reaching up into the bar.
    const int left = tabs.back()->geometry().right() + 20;
    // Keeps room for the 60 pixel wide control and for the empty point used later at left + 90.
    // Since left + 60 is more than 60 pixels short of minimise, that point is still more than 30
    // pixels away from it.
    ASSERT_LT(left + 60, bar.minimiseButton()->x() - 60);
    // The page is the parent and deletes the button. A child added to a page that is already on
    // screen stays hidden until it is shown itself, hence the call to show().
    auto* control = new QPushButton("page control", frame.topPage(frame.shownIndex()));
    control->setGeometry(left, 10, 60, 60);
    control->show();
    int controlClicks = 0;
    QObject::connect(control, &QPushButton::clicked, [&] { ++controlClicks; });

    const QPoint onControl = control->mapTo(&frame, control->rect().center());
    ASSERT_TRUE(bar.geometry().contains(onControl)) << "the control lies under the bar";
    // childAt gives the widget that a click at that point would reach. The bar lies on top, so
    // finding the control means that the bar leaves this stretch out of its own area.
    EXPECT_EQ(frame.childAt(onControl), control);
    EXPECT_EQ(frame.childAt(tabs[0]->mapTo(&frame, tabs[0]->rect().center())), tabs[0]);
    EXPECT_EQ(frame.childAt(bar.closeButton()->mapTo(&frame, bar.closeButton()->rect().center())), bar.closeButton());
    auto* logo = bar.findChildren<QLabel*>().value(0);
    ASSERT_NE(logo, nullptr);
    // The label itself is passed over and the bar is found, so a press on the logo can start a
    // drag.
    EXPECT_EQ(frame.childAt(logo->mapTo(&frame, logo->rect().center())), &bar);

    // Pressed, moved by (20, 15) and released through the window, as the
    // window system delivers them.
    QWindow* window = frame.windowHandle();
    ASSERT_NE(window, nullptr);
    // Log and position are reset on each call, so every case starts from 100,100 and a drag gives
    // the same "move 120,115" wherever it began. The log is returned as a copy, which the next
    // call's reset does not touch.
    auto dragFrom = [&](QPoint at) {
        h.window.log.clear();
        h.window.position = {100, 100};
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(20, 15));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(20, 15));
        // A grab left over from one case would draw the next case's mouse events to the wrong
        // widget.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << "the release ends the drag";
        return h.window.log;
    };
    struct Case {
        const char* what;
        QPoint at;
        bool moves;
    };
    const QPoint emptyStretch(left + 90, onControl.y());
    ASSERT_TRUE(bar.geometry().contains(emptyStretch));
    // If another control lay at this point, the drag case below would test the wrong thing, so the
    // page itself must be what is found.
    ASSERT_EQ(frame.childAt(emptyStretch), frame.topPage(frame.shownIndex())) << "only the page's background beneath";
    const Case cases[] = {
        {"the empty stretch between the tabs and minimise", emptyStretch, true},
        {"the top edge above the tabs", QPoint(tabs[0]->geometry().center().x(), 2), true},
        {"the logo", logo->mapTo(&frame, logo->rect().center()), true},
        {"the page control under the bar", onControl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> log = dragFrom(c.at);
        if (c.moves) {
            EXPECT_EQ(log, std::vector<std::string>{"move 120,115"});
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
    // Only the last of the four cases presses the control. Its release is 20 right and 15 down
    // from the centre, still inside the 60 by 60 button, so Qt counts it as a click.
    EXPECT_EQ(controlClicks, 1) << "the page control took its click";

    // Below the bar the page's background is no handle.
    EXPECT_TRUE(dragFrom(QPoint(emptyStretch.x(), bar.height() + 40)).empty());
}

TEST(ShellFrameWidget, DialogsAndToastsAreChildWidgetsOfTheWindow) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();

    // The value is shared with the dialog, so the test can read the typed text from outside.
    auto value = std::make_shared<TextInputValue>();
    std::vector<std::string> changes;
    frame.dialogs().openDialog(textInputDialogModel(value, "Name", "hint", {dialogButton("OK", 0xFF475DD5, [] {})},
                                                    [&](const std::string& text) { changes.push_back(text); }));
    // Opening is delayed: right after the call there is no field yet, and it appears only once the
    // fake clock has moved on by 100 ms.
    EXPECT_EQ(frame.findChild<QLineEdit*>("DialogTextField"), nullptr);
    h.clock.advance(100ms);
    auto* field = frame.findChild<QLineEdit*>("DialogTextField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(frame.dialogOverlay().isVisible());
    QTest::keyClicks(field, QString(45, 'x'));
    EXPECT_EQ(value->text.size(), 40u) << "at most 40 characters";
    // The last reported text is the shortened one, so a listener never ends up with more than the
    // value holds: 45 typed, 40 kept in both.
    EXPECT_EQ(changes.back().size(), 40u);

    // A click on the dim closes the dialog.
    QTest::mouseClick(&frame.dialogOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(frame.dialogOverlay().isVisible());

    Toast* toast = showToast(frame.titleBar().tabs()[0], "Saved");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->parentWidget(), frame.toastLayer()) << "a toast from deep inside lands in the window's layer";
}

// A press anywhere on a dialog's own body (its title, its spinner, the white
// margin) stays with the dialog; one on the dim around it closes the dialog
// only when the dialog's model allows it.
TEST(ShellFrameWidget, ATapInsideADialogKeepsItAndOutsideClosesItOnlyWhenItsModelSays) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();
    DialogOverlay& overlay = frame.dialogOverlay();
    // Both conditions are needed, since the overlay is one lasting widget while the dialog inside
    // it comes and goes. The dialog is searched for afresh on each call, so no pointer to a closed
    // one is used.
    auto dialogShown = [&] { return overlay.isVisible() && frame.findChild<QWidget*>("Dialog") != nullptr; };

    struct Tap {
        const char* what;
        DialogModel model;
        const char* inside;  // object name of the part tapped inside
    };
    DialogModel loading = loadingDialogModel("Loading", {});
    DialogModel question = buildStandardDialog("Question", "Answer it", {dialogButton("OK", 0xFF475DD5, [] {})});
    // Set by hand so that at least one case must survive the tap on the dim, whatever the
    // builder's default is.
    question.closesOnOutsideTap = false;
    const std::vector<Tap> taps{{"standard dialog", buildStandardDialog("Title", "Text", {}), "DialogTitle"},
                                {"loading dialog", loading, "LoadingSpinner"},
                                {"question", question, "DialogContent"}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.what);
        frame.dialogs().openDialog(t.model);
        h.clock.advance(DialogService::kOpenDelay);
        ASSERT_TRUE(dialogShown());
        auto* dialog = overlay.findChild<QWidget*>("Dialog");
        ASSERT_NE(dialog, nullptr);
        auto* part = dialog->findChild<QWidget*>(t.inside);
        ASSERT_NE(part, nullptr);
        QTest::mouseClick(part, Qt::LeftButton, {}, part->rect().center());
        EXPECT_TRUE(dialogShown()) << "a tap on the dialog's own body";
        // The point (3, 3) lies in the dialog's corner, away from its parts, and the click is sent
        // to the dialog itself.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_TRUE(dialogShown()) << "a tap on the dialog's white margin";

        QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(5, 5));
        // The expected result comes from the model, so one check serves both kinds: a dialog that
        // allows closing must be gone, the question must still be there.
        EXPECT_EQ(dialogShown(), !t.model.closesOnOutsideTap) << "a tap on the dim";
        // The question is still open at this point and has to go before the next round. No event
        // loop runs in the test, so deferred deletions are carried out by hand; otherwise the next
        // search for "Dialog" could find the old one.
        frame.dialogs().closeAllDialogs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A tab whose tap makes the bar rebuild (the page switch sets a new model) is
// still alive when its own click handler ends.
TEST(TitleBarWidget, ATabTapThatRebuildsTheBarLeavesTheTappedTabAlive) {
    FrameHarness h;
    TitleBar bar(h.language, h.actions, h.window);
    bar.resize(1280, bar.height());
    bar.setModel(TitleBarModel{{"SelectProductPage", "SettingHomePage"}, 3, 2, false, std::nullopt});
    // This runs inside the click handler of the tapped tab, so the tab that is sending the signal
    // is among those being replaced. Deleting it here at once would leave its handler working on
    // freed memory.
    bar.onTabTap = [&](int, const std::string&) {
        bar.setModel(TitleBarModel{{"SelectProductPage", "HomePage", "SettingHomePage"}, 3, 0, true, std::nullopt});
    };
    bar.show();
    QTest::mouseClick(bar.tabs()[0], Qt::LeftButton);
    // By now the click is over and the old tabs may really be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bar.tabs().size(), 3u);
    EXPECT_TRUE(bar.tabs()[0]->isSelected());
    // KeyCapButton has no meta-object of its own: findChildren<KeyCapButton*>
    // would count the bar's other buttons too.
    const auto buttons = bar.findChildren<QAbstractButton*>();
    const auto keyCaps = std::count_if(buttons.begin(), buttons.end(),
                                       [](QAbstractButton* b) { return dynamic_cast<KeyCapButton*>(b) != nullptr; });
    // Two old tabs and three new ones would make 5 if the old ones had stayed.
    EXPECT_EQ(keyCaps, 3) << "the old tabs are gone once the tap is over";
}

// A list reloaded from a tap on one of its own items (a card that deletes or
// adds an entry) keeps that item alive until its click handler ends.
TEST(AnimatedItemListWidget, AReloadFromAnItemsOwnTapLeavesThatItemAlive) {
    luxa::test::offscreenApp();
    // The buttons have to exist before the list that holds them, so the pointer starts out null.
    // The handlers capture it by reference and see the address that is assigned later, before any
    // click.
    AnimatedItemList* list = nullptr;
    auto button = [&](const char* text) {
        auto* b = new QPushButton(text);
        QObject::connect(b, &QPushButton::clicked, b, [&list, b] {
            list->reloadAllItems({{"44", new QLabel("d")}});
            b->setText("still here");  // the handler goes on after the reload
        });
        return b;
    };
    AnimatedItemList owned({{"11", button("a")}, {"22", button("b")}}, AnimatedItemListOptions{});
    list = &owned;
    owned.show();
    // Either button will do: both have the same handler, and the reload replaces both.
    auto* first = owned.findChild<QPushButton*>();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    // Carries out the deletion that the reload put off, so the checks below see only the new label
    // "44".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owned.itemIds(), std::vector<std::string>{"44"});
    EXPECT_EQ(owned.findChild<QPushButton*>(), nullptr);
}

// A value the owner pushes (its state loaded) shows without being reported back.
TEST(SliderWidget, AValueSetByTheOwnerShowsAndIsNotReported) {
    luxa::test::offscreenApp();
    FakeScheduler clock;
    int reports = 0;
    // Both callbacks raise the same counter, so a report through either one makes the test fail.
    MySlider slider(MySliderOptions{216, 20, 0, 100, 100, [&](double) { ++reports; }, [&](double) { ++reports; }, "", 0},
                    clock);
    slider.setValue(37);
    EXPECT_DOUBLE_EQ(slider.value(), 37);
    EXPECT_EQ(slider.percentText(), "37%");
    EXPECT_EQ(reports, 0);
}

// A name dialog takes the keyboard when it opens; Enter confirms and Escape
// cancels, as in any desktop dialog.
TEST(ShellFrameWidget, ATextDialogTakesTheKeyboardEnterConfirmsEscapeCancels) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();
    // A widget has focus only while its window is the active one, so the frame is made active
    // before the dialog opens.
    QApplication::setActiveWindow(&frame);
    std::vector<std::string> pressed;
    auto open = [&] {
        // Each opening gets a value of its own, so the second dialog does not start with "Desk".
        // The OK handler holds a copy of the shared pointer because this local is gone by the time
        // the button is pressed.
        auto value = std::make_shared<TextInputValue>();
        frame.dialogs().openDialog(textInputDialogModel(
            value, "Name", "hint",
            {dialogButton("Cancel", 0xFF787878, [&] { pressed.push_back("cancel"); }),
             dialogButton("OK", 0xFF475DD5, [&, value] { pressed.push_back("ok " + value->text); })},
            {}));
        h.clock.advance(DialogService::kOpenDelay);
        return frame.findChild<QLineEdit*>("DialogTextField");
    };
    QLineEdit* field = open();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus()) << "typing goes into the field at once";
    // The keys go to whichever widget has the focus, not straight to the field, so the text
    // arrives only if the dialog really took the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), "Desk");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"ok Desk"});

    // Clears the first dialog away completely; otherwise the search by name in the next opening
    // could return the old field.
    frame.dialogs().closeAllDialogs();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    field = open();
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Escape);
    // Escape adds just "cancel": the OK handler does not run a second time.
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok Desk", "cancel"}));
}

TEST(SliderWidget, EndOfADragReportsTheFinalValueEvenWhenTheLastMoveWasDropped) {
    luxa::test::offscreenApp();
    FakeScheduler clock;
    std::vector<double> changed, ended;
    MySlider slider(MySliderOptions{216, 20, 0, 100, 0, [&](double v) { changed.push_back(v); },
                                    [&](double v) { ended.push_back(v); }, "", 0},
                    clock);
    slider.show();
    TrackSlider& track = slider.track();
    // The values run over 200 pixels, from x = 8 at 0 % to x = 208 at 100 %. The move to 108 would
    // be 50 %.
    QTest::mousePress(&track, Qt::LeftButton, {}, QPoint(8, 10));  // 0 %
    QMouseEvent move(QEvent::MouseMove, QPointF(108, 10), QPointF(108, 10), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&track, &move);  // 2 ms later in a fast drag: dropped
    QTest::mouseRelease(&track, Qt::LeftButton, {}, QPoint(208, 10));
    // The clock never advances, so the move falls into the same moment as the press and is
    // dropped. The single change is the one from the press.
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    // The end value is taken from where the button was released, (208 - 8) / 200 = 100 %, and not
    // from the last change reported.
    EXPECT_DOUBLE_EQ(ended.front(), 100);
    EXPECT_EQ(slider.percentText(), "100%");
}

TEST(AnimatedItemListWidget, ARemovalNamesItsRecordEvenWhenTheListChangedMeanwhile) {
    luxa::test::offscreenApp();
    auto label = [](const char* text) { return new QLabel(text); };
    AnimatedItemList list({{"11", label("a")}, {"22", label("b")}, {"33", label("c")}}, AnimatedItemListOptions{});
    list.show();
    std::vector<std::string> removed;
    // "33" starts at position 2 and moves to 1 once "11" is gone. A removal that remembered the
    // position would then miss its item, so the id has to be carried through the animation.
    list.animateRemoveItem("33", [&](const std::string& id) { removed.push_back(id); });
    // Before that removal ends, an earlier item goes first: positions shift.
    list.animateRemoveItem("11", [&](const std::string& id) { removed.push_back(id); });
    list.animateRemoveItem("99", [&](const std::string& id) { removed.push_back(id); });  // unknown: nothing
    // The list is given no fake clock, so its animations run in real time and the test waits for
    // them, up to 5 seconds.
    ASSERT_TRUE(luxa::test::waitFor([&] { return removed.size() == 2; }, 5s));
    // Which of the two removals ends first does not matter here, so the ids are sorted before
    // comparing.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{"11", "33"}));
    EXPECT_EQ(list.itemIds(), std::vector<std::string>{"22"}) << "the item the user did not remove stays";
}

TEST(KeyCapWidget, AFullButtonShowsItsMessageInsteadOfSelecting) {
    FrameHarness h;
    ShellFrame frame(ShellServices{h.clock, h.language, h.products, h.actions, h.window});
    frame.resize(1280, 720);
    frame.show();
    std::vector<bool> changes;
    KeyCapOptions options;
    options.label = "Q";
    options.full = true;
    options.fullMessage = "Maximum reached";
    options.onChanged = [&](bool selected) { changes.push_back(selected); };
    // The button is a child of the frame, which deletes it and whose toast layer receives its
    // message.
    auto* key = new KeyCapButton(options, &frame);
    key->resize(60, 40);
    key->show();
    QTest::mouseClick(key, Qt::LeftButton);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(key->isSelected());
    EXPECT_NE(frame.toastLayer()->findChild<Toast*>("Toast"), nullptr);

    options.full = false;
    auto* free = new KeyCapButton(options, &frame);
    free->resize(60, 40);
    free->show();
    QTest::mouseClick(free, Qt::LeftButton);
    QTest::mouseClick(free, Qt::LeftButton);
    // Without the full flag the same options give a plain toggle: the first click selects, the
    // second one deselects.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(BatteryIndicatorWidget, ItsTextStaysInsideTheRingAtAnyLevelAndWindowSize) {
    luxa::test::offscreenApp();
    struct Case {
        int screenWidth, screenHeight;
        const char* text;
    };
    UiScale& scale = UiScale::forThisThread();
    // The scale is one object shared by the whole thread, so changing it would reach later tests
    // too. This copy is put back at the end.
    const UiScale before = scale;
    for (const Case c : {Case{1920, 1080, "100%"}, Case{1280, 720, "100%"}, Case{1280, 720, "7%"}}) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.screenWidth));
        // Set before the indicator is built, because its size is used right after construction
        // without any resize.
        scale.setScreen(c.screenWidth, c.screenHeight, 1);
        BatteryIndicator battery(1.0, c.text);
        QImage image(battery.size(), QImage::Format_ARGB32_Premultiplied);
        // On a fully transparent image, a pixel with some alpha is one the widget has drawn.
        image.fill(Qt::transparent);
        battery.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPointF centre(image.width() / 2.0, image.height() / 2.0);
        const double radius = image.width() / 2.0;
        int outside = 0, drawnInside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const double distance = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                // Distances are measured from pixel centres, hence the 0.5. One pixel of slack
                // allows for smoothed edges: at a radius of 30 a pixel counts as outside beyond
                // 31, and as text within 21.
                if (distance > radius + 1.0 && pixel.alpha() > 0) ++outside;
                if (distance < radius * 0.7 && pixel.alpha() > 0) ++drawnInside;
            }
        }
        EXPECT_EQ(outside, 0) << "nothing is drawn beyond the ring";
        // Without this check an indicator that draws nothing at all would pass the one above.
        EXPECT_GT(drawnInside, 0) << "the text is drawn";
    }
    scale = before;
}

TEST(GapRowWidget, GapsOnlyBetweenNeighbours) {
    luxa::test::offscreenApp();
    // A row of n items has n - 1 gaps, so one item gives 0 and three give 2.
    EXPECT_EQ(GapRow({new QLabel("a")}, 10).gapCount(), 0);
    EXPECT_EQ(GapRow({new QLabel("a"), new QLabel("b"), new QLabel("c")}, 10).gapCount(), 2);
}

}  // namespace
}  // namespace luxa::shell
