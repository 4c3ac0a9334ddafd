// Clicks a person makes in the real program's window, through the X server
// (XTEST) at the places things are drawn, are never lost: a dialog's button
// clicked anywhere on it at any moment while the devices report, and a device's
// tile taken by the first click after the start, while the page is rebuilt on
// every report.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PersonInput.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

const nlohmann::ordered_json kEnglish = {{"languageKey", 1}};
const QString kPromptTitle = "Discovering new light";

QString dialogTitle(const LuxaSession& luxa) {
    for (QWidget* title : luxa.findAll("DialogTitle")) {
        if (auto* label = qobject_cast<QLabel*>(title)) return label->text();
    }
    return {};
}

bool dialogShown(const LuxaSession& luxa) { return luxa.find("Dialog") != nullptr; }

// The shown dialog's button labelled `text`, or null.
QPushButton* dialogButton(const LuxaSession& luxa, const QString& text) {
    QWidget* dialog = luxa.find("Dialog");
    if (dialog == nullptr) return nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text) return button;
    }
    return nullptr;
}

// Where on a button a person may click.
enum class Spot { centre, text, leftEnd, rightEnd };

const char* nameOf(Spot spot) {
    switch (spot) {
        case Spot::centre: return "centre";
        case Spot::text: return "first letter";
        case Spot::leftEnd: return "left end";
        case Spot::rightEnd: return "right end";
    }
    return "?";
}

QPoint spotOn(const QPushButton* button, Spot spot) {
    const QRect r = button->rect();
    const int y = r.center().y();
    switch (spot) {
        case Spot::centre: return r.center();
        case Spot::text: {
            const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
            return {r.center().x() - textWidth / 2 + 3, y};
        }
        // Inside the rounded end, where the pill is still drawn.
        case Spot::leftEnd: return {r.left() + r.height() / 3, y};
        case Spot::rightEnd: return {r.right() - r.height() / 3, y};
    }
    return r.center();
}

struct Aim {
    Spot spot;
    std::chrono::milliseconds after;  // since the dialog showed
};

std::string describe(const Aim& aim) {
    return std::string(nameOf(aim.spot)) + " after " + std::to_string(aim.after.count()) + " ms";
}

// Waits for the prompt, lets `aim.after` pass (the devices go on reporting), then
// clicks `button` at the aimed spot; whether the dialog went within 3 s.
bool clickThePrompt(LuxaSession& luxa, PersonInput& person, const QString& button, const Aim& aim) {
    if (!luxa.waitUntil([&] { return dialogTitle(luxa) == kPromptTitle; }, 30s)) return false;
    luxa.settle(aim.after);
    QPushButton* target = dialogButton(luxa, button);
    if (target == nullptr) return false;
    return person.click(target, spotOn(target, aim.spot)) &&
           luxa.waitUntil([&] { return !dialogShown(luxa); }, 3s);
}

class PointerClicksEndToEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!PersonInput::available()) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
    }
};

// Several starts, each answering the start's prompt at another spot and moment,
// then taking the manager's tile with one click.
TEST_P(PointerClicksEndToEnd, TheStartPromptAndThenTheManagersTileTakeTheFirstClick) {
    const std::vector<Aim> aims{{Spot::centre, 500ms}, {Spot::text, 1500ms}, {Spot::leftEnd, 2500ms},
                                {Spot::rightEnd, 3500ms}, {Spot::text, 4500ms}};
    const Aim aim = aims.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(describe(aim));
    devsim::DeviceSimulator manager(devsim::DeviceProfile::wirelessManager());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);

    ASSERT_TRUE(clickThePrompt(luxa, person, "Cancel", aim)) << "the click on Cancel was lost\n" << luxa.errorLog();
    QWidget* tile = luxa.waitFor("productTile", 10s);
    ASSERT_NE(tile, nullptr);
    // Held a little longer in every start, as people's clicks differ.
    const auto held = PersonInput::kHeld + std::chrono::milliseconds(70 * GetParam());
    ASSERT_TRUE(person.click(tile, held));
    EXPECT_NE(luxa.waitFor("HomePage", 10s), nullptr) << "the first click on the tile was lost\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(, PointerClicksEndToEnd, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "start" + std::to_string(info.param); });

// A device that comes while a person holds the button down on a tile draws the
// product page again (a tile more, and the linkage tile); the click still counts.
TEST_F(PointerClicksEndToEnd, ATileClickHeldWhileAnotherDeviceArrivesStillCounts) {
    devsim::DeviceProfile quiet = devsim::DeviceProfile::wirelessManager();
    quiet.found.clear();  // no prompt over the page
    devsim::DeviceSimulator manager(quiet);
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.setReplyStyle(devsim::ReplyStyle::silent);  // not there yet
    manager.runInBackground();
    bar.runInBackground();
    LuxaSession luxa({{manager.portPath(), bar.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    ASSERT_TRUE(luxa.waitUntil([&] { return luxa.findAll("productTile").size() == 1; }, 30s)) << luxa.errorLog();
    luxa.settle(1s);
    QWidget* tile = luxa.find("productTile");
    ASSERT_TRUE(person.press(tile, tile->rect().center()));
    bar.setReplyStyle(devsim::ReplyStyle::normal);
    const bool secondCame = luxa.waitUntil([&] { return luxa.findAll("productTile").size() == 2; }, 30s);
    ASSERT_TRUE(person.release());
    ASSERT_TRUE(secondCame) << "the second device never showed\n" << luxa.errorLog();
    EXPECT_NE(luxa.waitFor("HomePage", 10s), nullptr) << "the click on the tile was lost\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// The sub-device page asks the manager for its list every few seconds and draws
// its rows again; a click on a row's button held across such a refresh still
// counts: rename opens its dialog, unbind takes the row away.
struct RowButton {
    const char* name;
    const char* button;  // the object name's ending
    bool (*done)(const LuxaSession&, const QString& row);
};

const RowButton kRowButtons[] = {
    {"rename", "--subdevice_edit_name", [](const LuxaSession& luxa, const QString&) { return dialogShown(luxa); }},
    {"unbind", "--subdevice_unbind",
     [](const LuxaSession& luxa, const QString& row) { return luxa.find(row) == nullptr; }},
};

void PrintTo(const RowButton& button, std::ostream* out) { *out << button.name; }

class SubdeviceRowClicks : public ::testing::TestWithParam<RowButton> {
protected:
    void SetUp() override {
        if (!PersonInput::available()) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh)";
    }
};

TEST_P(SubdeviceRowClicks, AClickHeldAcrossThePagesRefreshStillCounts) {
    const RowButton& c = GetParam();
    const QString row = "8-0-[17, 34, 51, 68, 85, 1]";  // placed in an area: listed with its buttons
    devsim::DeviceSimulator manager(devsim::DeviceProfile::wirelessManager());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    // The start's scan finds a sub-device and asks; not now.
    ASSERT_TRUE(clickThePrompt(luxa, person, "Cancel", {Spot::centre, 500ms})) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-special", 30s)) << luxa.errorLog();
    const QString buttonName = row + c.button;
    ASSERT_NE(luxa.waitFor(buttonName, 30s), nullptr) << luxa.errorLog();
    luxa.settle(1s);
    QWidget* button = luxa.find(buttonName);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(person.press(button, button->rect().center()));
    // Longer than the page's refresh period, with room for a slow machine.
    luxa.settle(6500ms);
    ASSERT_TRUE(person.release());
    EXPECT_TRUE(luxa.waitUntil([&] { return c.done(luxa, row); }, 10s))
        << "the click held across the refresh was lost\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(, SubdeviceRowClicks, ::testing::ValuesIn(kRowButtons),
                         [](const ::testing::TestParamInfo<RowButton>& info) { return std::string(info.param.name); });

// The prompt over a mode page (the sub-device page, after a scan), its buttons
// clicked at every spot and at moments across the manager's reports.
TEST_F(PointerClicksEndToEnd, APromptOverAModePageTakesEveryClickOnItsButtons) {
    devsim::DeviceSimulator manager(devsim::DeviceProfile::wirelessManager());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    PersonInput person(luxa);
    ASSERT_TRUE(clickThePrompt(luxa, person, "Go to Setting", {Spot::centre, 300ms})) << luxa.errorLog();
    ASSERT_NE(luxa.waitFor("SubDeviceAreaPage-buildView", 30s), nullptr) << "Go to Setting opens the page";

    const std::vector<Aim> aims{{Spot::centre, 500ms}, {Spot::text, 1500ms}, {Spot::leftEnd, 2500ms},
                                {Spot::rightEnd, 3500ms}, {Spot::centre, 4500ms}};
    for (const Aim& aim : aims) {
        SCOPED_TRACE(describe(aim));
        QWidget* scan = luxa.waitFor("scan", 30s);
        ASSERT_NE(scan, nullptr);
        ASSERT_TRUE(person.click(scan));
        EXPECT_TRUE(clickThePrompt(luxa, person, "Cancel", aim)) << "the click on Cancel was lost\n" << luxa.errorLog();
        EXPECT_NE(luxa.find("SubDeviceAreaPage-buildView"), nullptr);
    }
    ASSERT_TRUE(person.click(luxa.waitFor("scan", 30s)));
    EXPECT_TRUE(clickThePrompt(luxa, person, "Go to Setting", {Spot::rightEnd, 2000ms})) << luxa.errorLog();
    EXPECT_NE(luxa.waitFor("SubDeviceAreaPage-buildView", 30s), nullptr);
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
