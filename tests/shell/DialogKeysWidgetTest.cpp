// Every kind of dialog answers Enter and Escape, also in a window that is not the
// active one (keys then reach the window's focus widget, but no shortcut runs):
// the dialog takes the keyboard when it opens, Enter confirms, Escape cancels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "OffscreenApp.h"
#include "pages/editors/EffectEditorControls.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/ThemeColours.h"

namespace luxa::shell {
namespace {

using luxa::test::FakeScheduler;

// A window that is shown but never made the active one, with a widget of its own
// that had the keyboard before the dialog opened.
struct InactiveWindow {
    InactiveWindow() {
        window.resize(1280, 720);
        before->setObjectName("before");
        before->setGeometry(10, 10, 200, 30);
        window.show();
        QApplication::setActiveWindow(nullptr);
        before->setFocus();
    }
    QWidget* keyboard() const { return window.focusWidget(); }
    // As the window system delivers a key: to the window's focus widget.
    void press(Qt::Key key) { QTest::keyClick(keyboard(), key); }

    QApplication& app = luxa::test::offscreenApp();
    FakeScheduler clock;
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    DialogOverlay overlay{&window};
    DialogService dialogs{clock, overlay};
};

struct Case {
    const char* what;
    DialogModel model;
    const char* onEnter;   // what Enter leaves in the log
    const char* onEscape;  // what Escape leaves in the log ("" : it only closes)
};

TEST(DialogKeysWidget, EveryKindOfDialogTakesTheKeyboardEnterConfirmsAndEscapeCancels) {
    std::vector<std::string> log;
    InactiveWindow w;
    // Every button closes the dialog after noting itself, as the program's do.
    auto button = [&](const char* text, std::uint32_t colour) {
        return dialogButton(text, colour, [&, text] {
            log.emplace_back(text);
            w.dialogs.closeAllDialogs();
        });
    };

    DialogModel mustAnswer = buildStandardDialog(
        "Restart?", "", {button("cancel", theme::kNeutralButton), button("restart", theme::kAccent)});
    mustAnswer.closesOnOutsideTap = false;
    const std::vector<Case> cases{
        {"found-device prompt",
         buildStandardDialog("Discovering new light", "",
                             {button("cancel", theme::kFaintButton), button("goToSetting", theme::kAccent)}),
         "goToSetting", ""},
        {"notice of one button", buildStandardDialog("Nothing found", "", {button("cancel", theme::kFaintButton)}),
         "cancel", ""},
        {"tray question (no cancel button)",
         dialogModel("exit", {button("minimizeTray", theme::kAccent), button("exitApplication", theme::kFaintButton)}),
         "minimizeTray", ""},
        {"question that must be answered", mustAnswer, "restart", "cancel"},
        {"name", textInputDialogModel(nullptr, "Name", "hint",
                                      {button("cancel", theme::kNeutralButton), button("sure", theme::kAccent)}, {}),
         "sure", "cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            log.clear();
            w.dialogs.openDialog(c.model);
            w.clock.advance(DialogService::kOpenDelay);
            ASSERT_EQ(w.overlay.dialogCount(), 1u);
            ASSERT_NE(w.keyboard(), w.before) << "the dialog takes the keyboard";
            w.press(key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(w.overlay.dialogCount(), 0u) << (key == Qt::Key_Return ? "Enter" : "Escape") << " closes it";
            const std::string expected = key == Qt::Key_Return ? c.onEnter : c.onEscape;
            EXPECT_EQ(log, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
            w.dialogs.closeAllDialogs();
        }
    }
}

// A button reached with Tab is the one Enter presses.
TEST(DialogKeysWidget, EnterPressesTheButtonTheKeyboardIsOn) {
    InactiveWindow w;
    std::vector<std::string> log;
    w.dialogs.openDialog(buildStandardDialog(
        "Discovering new light", "",
        {dialogButton("cancel", theme::kFaintButton, [&] { log.emplace_back("cancel"); }),
         dialogButton("goToSetting", theme::kAccent, [&] { log.emplace_back("goToSetting"); })}));
    w.clock.advance(DialogService::kOpenDelay);
    QPushButton* cancel = nullptr;
    for (auto* b : w.overlay.findChildren<QPushButton*>()) {
        if (b->text() == "cancel") cancel = b;
    }
    ASSERT_NE(cancel, nullptr);
    cancel->setFocus(Qt::TabFocusReason);
    w.press(Qt::Key_Return);
    EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

// The list of a pick dialog has the keyboard: arrows move, Enter picks the
// highlighted row (never the cancel button), Escape picks nothing.
TEST(DialogKeysWidget, APickListPicksTheHighlightedRowOnEnterAndNothingOnEscape) {
    InactiveWindow w;
    LanguageState language{1};
    DialogOwner owner(&w.dialogs);
    std::vector<int> picked;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        pages::showTemplatePickDialog(owner, language, 1, "Pick", {"a", "b", "c"},
                                      [&](int row) { picked.push_back(row); });
        w.clock.advance(DialogService::kOpenDelay);
        ASSERT_NE(qobject_cast<QListWidget*>(w.keyboard()), nullptr) << "the list takes the keyboard";
        w.press(Qt::Key_Down);
        w.press(key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.overlay.dialogCount(), 0u);
    }
    EXPECT_EQ(picked, std::vector<int>{2});
}

}  // namespace
}  // namespace luxa::shell
