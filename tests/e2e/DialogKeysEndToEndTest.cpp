// The real program's dialogs answer the keyboard in its real window on an X server
// without a window manager (where the window is never made the active one): every
// dialog takes the keyboard when it opens, Escape cancels it and Enter confirms it.
// Keys go through the X server (XTEST), the way a person's keyboard does.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PersonInput.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

const nlohmann::ordered_json kEnglish = {{"languageKey", 1}};

QString dialogTitle(const LuxaSession& luxa) {
    for (QWidget* title : luxa.findAll("DialogTitle")) {
        if (auto* label = qobject_cast<QLabel*>(title)) return label->text();
    }
    return {};
}

bool dialogShown(const LuxaSession& luxa) { return luxa.find("Dialog") != nullptr; }

// Whether any file of the user folder holds `text`.
bool userFilesHold(const LuxaSession& luxa, const std::string& text) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(luxa.workDir() / "user", error)) {
        if (entry.is_regular_file() && readFile(entry.path()).find(text) != std::string::npos) return true;
    }
    return false;
}

// The name field of the shown dialog, once it has the keyboard.
QLineEdit* focusedNameField(LuxaSession& luxa) {
    QLineEdit* field = nullptr;
    luxa.waitUntil(
        [&] {
            field = qobject_cast<QLineEdit*>(luxa.find("DialogTextField"));
            return field != nullptr && field->window()->focusWidget() == field;
        },
        10s);
    return field;
}

// Presses `keys` and waits for the dialog to go.
bool keysCloseTheDialog(LuxaSession& luxa, PersonInput& person, const std::vector<std::string>& keys) {
    return person.keys(keys) && luxa.waitUntil([&] { return !dialogShown(luxa); }, 10s);
}

class DialogKeysEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PersonInput::available()) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
    }
};

// The preset name: Escape drops what was typed, Enter saves it.
TEST_F(DialogKeysEndToEnd, ThePresetNameDialogCancelsOnEscapeAndSavesTheTypedNameOnEnter) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-colorMode", 30s));

    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-buildAddItem", 10s));
    ASSERT_NE(focusedNameField(luxa), nullptr) << "the field takes the keyboard";
    ASSERT_TRUE(person.type("Dropped"));
    ASSERT_TRUE(luxa.waitUntil([&] { return focusedNameField(luxa)->text() == "Dropped"; }, 10s));
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Escape"}));
    luxa.settle(1s);
    EXPECT_FALSE(userFilesHold(luxa, "Dropped"));

    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-buildAddItem", 10s));
    QLineEdit* field = focusedNameField(luxa);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->text().isEmpty()) << "a cancelled name is not offered again";
    ASSERT_TRUE(person.type("Evening"));
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Return"}));
    EXPECT_TRUE(luxa.waitUntil([&] { return userFilesHold(luxa, "Evening"); }, 10s));
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// A question without a text field: Enter answers "Discovering new light" with
// "Go to Setting"; on the sub-device page the rename dialog keeps the old name on
// Escape and takes the typed one on Enter; Escape puts a scan's prompt away.
TEST_F(DialogKeysEndToEnd, ThePromptGoesOnWithEnterTheRenameKeepsTheNameOnEscapeAndTakesItOnEnter) {
    devsim::DeviceSimulator manager(devsim::DeviceProfile::wirelessManager());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa) == "Discovering new light"; }, 30s)) << luxa.errorLog();
    luxa.settle(300ms);
    ASSERT_TRUE(keysCloseTheDialog(luxa, person, {"Return"}));
    ASSERT_NE(luxa.waitFor("SubDeviceAreaPage-buildView", 30s), nullptr) << "Enter went to the settings";

    auto editButton = [&]() -> QWidget* {
        for (QWidget* w : luxa.window()->findChildren<QWidget*>()) {
            if (w->isVisible() && w->objectName().endsWith("--subdevice_edit_name")) return w;
        }
        return nullptr;
    };
    ASSERT_TRUE(luxa.waitUntil([&] { return editButton() != nullptr; }, 30s)) << "a bound sub-device's row";
    luxa.click(editButton());
    QLineEdit* field = focusedNameField(luxa);
    ASSERT_NE(field, nullptr) << "the field takes the keyboard";
    const QString oldName = field->text();
    ASSERT_FALSE(oldName.isEmpty());
    ASSERT_TRUE(person.keys({"ctrl+a"}));
    ASSERT_TRUE(person.type("Shelf"));
    ASSERT_TRUE(luxa.waitUntil([&] { return focusedNameField(luxa)->text() == "Shelf"; }, 10s));
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Escape"}));
    luxa.settle(1s);
    EXPECT_FALSE(userFilesHold(luxa, "Shelf"));

    ASSERT_TRUE(luxa.waitUntil([&] { return editButton() != nullptr; }, 10s));
    luxa.click(editButton());
    field = focusedNameField(luxa);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), oldName) << "Escape kept the old name";
    ASSERT_TRUE(person.keys({"ctrl+a"}));
    ASSERT_TRUE(person.type("Desk"));
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Return"}));
    EXPECT_TRUE(luxa.waitUntil([&] { return userFilesHold(luxa, "Desk"); }, 10s)) << "Enter confirmed the name";

    ASSERT_TRUE(luxa.clickWhenShown("scan", 30s));
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa) == "Discovering new light"; }, 30s));
    luxa.settle(300ms);
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Escape"}));
    EXPECT_NE(luxa.find("SubDeviceAreaPage-buildView"), nullptr) << "Escape stays where the person was";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// The question what the close button does has no cancel button: Escape puts it
// away unanswered, Enter gives its accepting answer (to the tray).
TEST_F(DialogKeysEndToEnd, TheTrayQuestionIsPutAwayByEscapeAndAnsweredByEnter) {
    LuxaSession luxa({{}, {{"languageKey", 1}, {"isSysTray", false}, {"sysTrayHandleOption", false}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    ASSERT_TRUE(luxa.clickWhenShown("Tab-SettingHomePage", 30s)) << luxa.errorLog();
    const QString traySwitch = "switch-4";

    ASSERT_TRUE(luxa.clickWhenShown(traySwitch, 10s));
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogShown(luxa); }, 10s)) << "turning the tray on asks";
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Escape"}));
    luxa.settle(500ms);
    EXPECT_EQ(luxa.savedPreferences().value("sysTrayHandleOption", true), false) << "Escape answers nothing";

    ASSERT_TRUE(luxa.clickWhenShown(traySwitch, 10s));  // off
    ASSERT_TRUE(luxa.clickWhenShown(traySwitch, 10s));  // on: asks again
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogShown(luxa); }, 10s));
    EXPECT_TRUE(keysCloseTheDialog(luxa, person, {"Return"}));
    EXPECT_TRUE(luxa.waitUntil([&] { return luxa.savedPreferences().value("sysTrayHandleOption", false); }, 10s))
        << "Enter minimises to the tray";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
