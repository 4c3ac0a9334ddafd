// The special tab with the real program and simulated devices, driven as a person
// drives it: the manager's scan prompts, "goToSetting" opens the sub-device page,
// a found sub-device dragged onto an area is placed (also after the scan's news
// has passed, also the eighth of a row scrolled with the wheel, also after all
// were unbound and found again) and lights with that area in sync mode; the
// manager's refusal reaches the page; a light bar's placement chosen on its page
// lays out the bar's frames, also after a restart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <csignal>

#include "ChildProcess.h"
#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "PaintedScreen.h"
#include "SimulatedBars.h"
#include "WaitFor.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

const nlohmann::ordered_json kSyncAtStart = {{"isStartAppLightKey", true}, {"isStartAppSyncKey", true}, {"languageKey", 1}};

// The window goes to the middle of the screen, where no capture area reaches.
void clearTheEdges(LuxaSession& luxa) { luxa.window()->move(320, 180); }

// The found sub-device of DeviceProfile::wirelessManager(), and a profile in which
// it is the only one without an area (bound: index 0 on the right's bottom, index 1
// on the left).
constexpr int kFoundIndex = 2;
const device::Bytes kFoundAddress{0x11, 0x22, 0x33, 0x44, 0x55, 0x03};
constexpr int kRightArea = 1;
constexpr int kT1 = 2;

devsim::DeviceProfile managerWithOneFound() {
    devsim::DeviceProfile profile = devsim::DeviceProfile::wirelessManager();
    profile.bound.at(1).areaIndex = 5;
    return profile;
}

// Places in the sub-device area view, laid out in design units of 870 x 810 (the
// horizontal ones scaled by the view's width, the vertical ones by its height):
// a tile of the new-devices row (the row scrolled by `scrolled`), a free spot in
// that row, and the middle of an area's box.
struct ViewLayout {
    explicit ViewLayout(const QWidget* view) : sx(view->width() / 870.0), sy(view->height() / 810.0) {}
    QPoint newTile(int position, double scrolled = 0) const {
        return {qRound((115 + 130 * position - scrolled) * sx), rowMiddle()};
    }
    // Between the first two places of the row: never under a tile.
    QPoint freeSpot() const { return {qRound(180 * sx), rowMiddle()}; }
    QPoint rightArea() const { return {qRound(815 * sx), qRound(200 * sy + 110 * sx)}; }
    QPoint t1() const { return {qRound(707.5 * sx), qRound(15 * sy + 40 * sx)}; }
    int rowMiddle() const { return qRound(645 * sy + 45 * sx); }
    // How far the row scrolls with `tiles` in it: 10 on each side, tiles 90 wide
    // and 40 apart, in a row 750 wide.
    static double fullScroll(int tiles) { return std::max(0.0, 20.0 + 130.0 * tiles - 40.0 - 750.0); }
    double sx, sy;
};

// The found sub-device is drawn in the view, not a widget of its own: its tile
// shows when the list's first place no longer looks like the empty list.
bool firstUnassignedTileShown(QWidget* view) {
    const QImage image = view->grab().toImage();
    const ViewLayout at(view);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(at.newTile(0) * ratio) != image.pixelColor(at.freeSpot() * ratio);
}

// A person's drag with the mouse, in a few steps.
void dragWithTheMouse(QWidget* view, QPoint from, QPoint to) {
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step) QTest::mouseMove(view, from + (to - from) * step / 5);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
}

void dragFirstUnassignedToTheRight(QWidget* view) {
    const ViewLayout at(view);
    dragWithTheMouse(view, at.newTile(0), at.rightArea());
}

// Turns the mouse wheel over the new-devices row, one notch at a time.
void wheelOverTheRow(QWidget* view, int notches) {
    const QPointF at = ViewLayout(view).newTile(0);
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
}

// The change-area payload: index, area, then the address (built whole: GCC 12
// at -O2 warns wrongly about growing a two-byte vector by insertion).
device::Bytes areaChange(int index, int area, const device::Bytes& address) {
    device::Bytes payload(2 + address.size());
    payload[0] = static_cast<std::uint8_t>(index);
    payload[1] = static_cast<std::uint8_t>(area);
    std::copy(address.begin(), address.end(), payload.begin() + 2);
    return payload;
}

device::Bytes areaChangeOfFound(int area) { return areaChange(kFoundIndex, area, kFoundAddress); }

bool allOf(const std::string& letters, char letter) {
    return !letters.empty() && letters.find_first_not_of(letter) == std::string::npos;
}

// The title of the dialog on the screen, "" without one.
QString dialogTitle(const LuxaSession& luxa) {
    for (QWidget* title : luxa.findAll("DialogTitle")) {
        if (auto* label = qobject_cast<QLabel*>(title)) return label->text();
    }
    return {};
}

// Clicks the shown button with this text (a dialog's); false when there is none.
bool clickButton(LuxaSession& luxa, const QString& text) {
    for (auto* button : luxa.window()->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text) {
            luxa.click(button);
            return true;
        }
    }
    return false;
}

// Waits for the dialog with `title`, then answers it with `button`.
bool answerDialog(LuxaSession& luxa, const QString& title, const QString& button) {
    return luxa.waitUntil([&] { return dialogTitle(luxa) == title; }, 30s) && clickButton(luxa, button);
}

// The manager's first scan at the start finds what it has to offer: the person is
// asked, and answers "Cancel" for now.
bool dismissTheStartPrompt(LuxaSession& luxa) { return answerDialog(luxa, "Discovering new light", "Cancel"); }

// Opens the special tab of the only device, the wireless manager, and waits for
// the found sub-device in the page's unassigned list.
QWidget* openSubdevicePage(LuxaSession& luxa) {
    if (!luxa.clickWhenShown("productTile", 30s) || !luxa.clickWhenShown("ModeTab-special", 30s)) return nullptr;
    QWidget* view = luxa.waitFor("SubDeviceAreaPage-buildView", 30s);
    if (view == nullptr) return nullptr;
    return luxa.waitUntil([&] { return firstUnassignedTileShown(view); }, 30s) ? view : nullptr;
}

// The session started, the start's prompt answered, the subdevice page open
// with the found sub-devices shown; null where any step failed.
QWidget* startedOnTheSubdevicePage(LuxaSession& luxa) {
    if (!luxa.started() || !dismissTheStartPrompt(luxa)) return nullptr;
    return openSubdevicePage(luxa);
}

// Whether the page lists the sub-device among the placed ones (a row of its own).
bool listedAsPlaced(const LuxaSession& luxa, const std::string& identityMac) {
    return luxa.find(QString::fromStdString(identityMac)) != nullptr;
}

bool boundInArea(const devsim::DeviceSimulator& manager, int index, int area) {
    const auto bound = manager.profile().bound;
    return std::any_of(bound.begin(), bound.end(),
                       [&](const devsim::SimSubdevice& s) { return s.deviceIndex == index && s.areaIndex == area; });
}

// In English, without the start's own turn to the lights (which opens the home page
// of all devices 2 s after the start, while the person is still reading the prompt).
const nlohmann::ordered_json kEnglish = {{"languageKey", 1}};

TEST(SpecialPagesEndToEnd, AScanPromptsGoToSettingOpensThePageAndAFoundSubdeviceDraggedOntoT1IsPlaced) {
    devsim::DeviceSimulator manager(managerWithOneFound());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    clearTheEdges(luxa);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));
    ASSERT_TRUE(dismissTheStartPrompt(luxa)) << "no prompt after the first scan\n" << luxa.errorLog();

    ASSERT_NE(openSubdevicePage(luxa), nullptr) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("scan", 30s));
    // The manager answers the scan once; the prompt replaces the loading dialog.
    ASSERT_TRUE(answerDialog(luxa, "Discovering new light", "Go to Setting"))
        << "no prompt after the scan: " << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kScan).size(), 2u) << "the start's scan and the person's";
    // The home page opens its special tab again, with a new sub-device page. A
    // person looks at it a moment: the report that carried the scan's news is gone.
    luxa.settle(3s);
    QWidget* view = luxa.waitFor("SubDeviceAreaPage-buildView", 30s);
    ASSERT_NE(view, nullptr) << "goToSetting opens the sub-device page\n" << luxa.errorLog();
    ASSERT_TRUE(luxa.waitUntil([&] { return firstUnassignedTileShown(view); }, 30s));

    const ViewLayout at(view);
    dragWithTheMouse(view, at.newTile(0), at.t1());
    ASSERT_TRUE(luxa.waitUntil([&] { return !payloadsOf(manager, device::command::kChangeArea).empty(); }, 30s))
        << "no area change reached the manager; the screen shows: " << dialogTitle(luxa).toStdString() << "\n"
        << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea),
              std::vector<device::Bytes>{areaChangeOfFound(kT1)});
    EXPECT_TRUE(luxa.waitUntil([&] { return boundInArea(manager, kFoundIndex, kT1); }, 30s));
    EXPECT_TRUE(luxa.waitUntil([&] { return listedAsPlaced(luxa, "8-2-[17, 34, 51, 68, 85, 3]"); }, 30s))
        << "the placed sub-device is listed\n" << luxa.errorLog();
    EXPECT_NE(dialogTitle(luxa), "Setting failed, please reset.");

    // Nothing is left to find: a scan now says so.
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa).isEmpty(); }, 30s));
    ASSERT_TRUE(luxa.clickWhenShown("scan", 30s));
    EXPECT_TRUE(answerDialog(luxa, "Not discovering new light", "Cancel"))
        << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();

    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-syncMode", 30s));
    EXPECT_TRUE(luxa.waitUntil(
        [&] {
            auto lamps = lastSubdeviceLetters(manager);
            return allOf(lamps[kFoundIndex], 'Y') && allOf(lamps[0], 'R') && allOf(lamps[1], 'B');
        },
        30s))
        << "the placed sub-device lights with the top edge (yellow), the others with theirs: "
        << lastSubdeviceLetters(manager)[kFoundIndex] << " / " << lastSubdeviceLetters(manager)[0] << " / "
        << lastSubdeviceLetters(manager)[1] << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(SpecialPagesEndToEnd, TheEighthFoundSubdeviceIsScrolledToAndPlaced) {
    devsim::DeviceProfile eight = devsim::DeviceProfile::wirelessManager();
    eight.bound.resize(1);
    eight.found.clear();
    for (int i = 0; i < 8; ++i) {
        eight.found.push_back(devsim::SimSubdevice{8, 10 + i, 255, 100, {0x11, 0x22, 0x33, 0x44, 0x66, 0x10 + i}});
    }
    devsim::DeviceSimulator manager(eight);
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    QWidget* view = startedOnTheSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << luxa.error() << luxa.errorLog();

    wheelOverTheRow(view, 3);
    const ViewLayout at(view);
    dragWithTheMouse(view, at.newTile(7, ViewLayout::fullScroll(8)), at.t1());
    ASSERT_TRUE(luxa.waitUntil([&] { return !payloadsOf(manager, device::command::kChangeArea).empty(); }, 30s))
        << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea),
              std::vector<device::Bytes>{areaChange(17, kT1, {0x11, 0x22, 0x33, 0x44, 0x66, 0x17})});
    EXPECT_TRUE(luxa.waitUntil([&] { return boundInArea(manager, 17, kT1); }, 30s));
    EXPECT_TRUE(luxa.waitUntil([&] { return listedAsPlaced(luxa, "8-17-[17, 34, 51, 68, 102, 23]"); }, 30s))
        << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// A new user's first meeting with a manager: the start's scan asks, and "Go to
// Setting" opens the page where the found sub-device is placed, whatever mode
// the home page would otherwise start in.
TEST(SpecialPagesEndToEnd, TheStartPromptsGoToSettingOpensTheSubdevicePage) {
    devsim::DeviceSimulator manager(managerWithOneFound());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    ASSERT_TRUE(answerDialog(luxa, "Discovering new light", "Go to Setting")) << luxa.errorLog();
    QWidget* view = luxa.waitFor("SubDeviceAreaPage-buildView", 30s);
    ASSERT_NE(view, nullptr) << "the home page shows another tab\n" << luxa.errorLog();
    EXPECT_TRUE(luxa.waitUntil([&] { return firstUnassignedTileShown(view); }, 30s));
    luxa.settle(2s);
    EXPECT_TRUE(view->isVisible()) << "a later tab choice took the page away";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// The simulator as the README starts it: besides the found one, a bound
// sub-device that has no area yet waits in the new-devices row. Its address
// arrives after its index (the manager is asked for it).
TEST(SpecialPagesEndToEnd, ABoundSubdeviceWithoutAnAreaIsPlacedWithItsAddress) {
    devsim::DeviceSimulator manager(devsim::DeviceProfile::wirelessManager());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    QWidget* view = startedOnTheSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << luxa.error() << luxa.errorLog();
    const ViewLayout at(view);
    dragWithTheMouse(view, at.newTile(0), at.t1());
    ASSERT_TRUE(luxa.waitUntil([&] { return !payloadsOf(manager, device::command::kChangeArea).empty(); }, 30s))
        << "the screen shows: " << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea).front(),
              areaChange(1, kT1, {0x11, 0x22, 0x33, 0x44, 0x55, 0x02}));
    EXPECT_TRUE(luxa.waitUntil([&] { return boundInArea(manager, 1, kT1); }, 30s));
    EXPECT_NE(dialogTitle(luxa), "Setting failed, please reset.");
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(SpecialPagesEndToEnd, AfterAllUnbindAScanFindsTheSubdevicesAgainAndTheyArePlacedAgain) {
    devsim::DeviceSimulator manager(managerWithOneFound());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    QWidget* view = startedOnTheSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << luxa.error() << luxa.errorLog();
    const ViewLayout at(view);
    dragWithTheMouse(view, at.newTile(0), at.t1());
    ASSERT_TRUE(luxa.waitUntil([&] { return boundInArea(manager, kFoundIndex, kT1); }, 30s)) << luxa.errorLog();
    // The loading dialog stays a while after the manager's answer.
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa).isEmpty(); }, 30s));

    ASSERT_TRUE(luxa.clickWhenShown("unbind", 30s));
    ASSERT_TRUE(luxa.waitUntil([&] { return manager.profile().bound.empty(); }, 30s));
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa).isEmpty(); }, 30s));
    const std::size_t scansBefore = payloadsOf(manager, device::command::kScan).size();
    ASSERT_TRUE(luxa.clickWhenShown("scan", 30s));
    ASSERT_TRUE(answerDialog(luxa, "Discovering new light", "Cancel"))
        << "the unbound sub-devices are found again: " << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kScan).size(), scansBefore + 1);
    ASSERT_TRUE(luxa.waitUntil([&] { return firstUnassignedTileShown(view); }, 30s)) << luxa.errorLog();

    const std::size_t changesBefore = payloadsOf(manager, device::command::kChangeArea).size();
    dragWithTheMouse(view, at.newTile(0), at.t1());
    ASSERT_TRUE(luxa.waitUntil(
        [&] { return payloadsOf(manager, device::command::kChangeArea).size() == changesBefore + 1; }, 30s))
        << dialogTitle(luxa).toStdString() << "\n" << luxa.errorLog();
    // The first of the scan's list: the lamp that was bound in B2 before.
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea).back(),
              areaChange(0, kT1, {0x11, 0x22, 0x33, 0x44, 0x55, 0x01}));
    EXPECT_TRUE(luxa.waitUntil([&] { return boundInArea(manager, 0, kT1); }, 30s));
    ASSERT_TRUE(luxa.waitUntil([&] { return dialogTitle(luxa).isEmpty(); }, 30s));

    // With a sub-device placed, the other mode tabs open again.
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-syncMode", 30s));
    EXPECT_NE(luxa.waitFor("SyncPage", 30s), nullptr);
    EXPECT_EQ(dialogTitle(luxa), "") << "not the 'drag at least one' tip";
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(SpecialPagesEndToEnd, AnAreaChangeTheManagerRefusesIsSentAgainOnceThenReported) {
    devsim::DeviceProfile refusing = managerWithOneFound();
    refusing.areaChangeSucceeds = false;
    devsim::DeviceSimulator manager(refusing);
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kEnglish});
    QWidget* view = startedOnTheSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << luxa.error() << "the found sub-device never showed on its page\n" << luxa.errorLog();
    dragFirstUnassignedToTheRight(view);

    // The manager's answers reach the page through the device list: the first
    // refusal sends the change again, the second shows the failure.
    const auto failureShown = [&] {
        for (QWidget* title : luxa.findAll("DialogTitle")) {
            if (auto* label = qobject_cast<QLabel*>(title); label && label->text() == "Setting failed, please reset.")
                return true;
        }
        return false;
    };
    EXPECT_TRUE(luxa.waitUntil(failureShown, 30s)) << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea),
              (std::vector<device::Bytes>{areaChangeOfFound(kRightArea), areaChangeOfFound(kRightArea)}));
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

// A light bar in front of a screen whose corners tell the ends of each side
// apart: green above red above blue on the right, yellow above blue above green
// on the left.
RegionColours cornersApart() {
    RegionColours colours{};
    colours[topRightCorner] = 0x00FF00;
    colours[right] = 0xFF0000;
    colours[bottomRightCorner] = 0x0000FF;
    colours[topLeftCorner] = 0xFFFF00;
    colours[left] = 0x0000FF;
    colours[bottomLeftCorner] = 0x00FF00;
    return colours;
}

// Hanging on the screen: the right side top to bottom, then the left side top to
// bottom (six lamps each).
const std::string kHangingBar = std::string("GRRRRB") + "YBBBBG";

// The stored records of light bars ({"NimraZavel": [records]}).
// The window of a program started as a child opens where it likes and may cover
// the left edge: the right side's order and the lamp count tell the layout.
bool hungOnTheScreen(const std::string& letters) {
    return letters.size() == kHangingBar.size() && letters.substr(0, 6) == kHangingBar.substr(0, 6);
}

nlohmann::json lightBarRecords(const LuxaSession& luxa) {
    const auto file = nlohmann::json::parse(readFile(luxa.userFile("nimraZavelUserConfig.json")), nullptr, false);
    return file.is_object() && file.contains("NimraZavel") ? file["NimraZavel"] : nlohmann::json::array();
}

bool storedAsHanging(const LuxaSession& luxa) {
    const nlohmann::json records = lightBarRecords(luxa);
    return records.is_array() && records.size() == 1 && records[0].value("isReversal", false);
}

TEST(SpecialPagesEndToEnd, ALightBarHungOnTheScreenIsLaidOutSoAndStaysSoAfterARestart) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar(9));
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, kSyncAtStart});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    clearTheEdges(luxa);
    ASSERT_TRUE(paintScreen(cornersApart()));

    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s));
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-special", 30s));
    QWidget* hanging = luxa.waitFor("nimra_bar_reversal_btn", 30s);
    ASSERT_NE(hanging, nullptr) << luxa.errorLog();
    // The page has read its bar once it stored the bar's first record.
    ASSERT_TRUE(luxa.waitUntil([&] { return !lightBarRecords(luxa).empty(); }, 30s)) << luxa.errorLog();
    luxa.click(hanging);
    ASSERT_TRUE(luxa.waitUntil([&] { return storedAsHanging(luxa); }, 30s)) << lightBarRecords(luxa).dump();

    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-syncMode", 30s));
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == kHangingBar; }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    ASSERT_EQ(luxa.close(), std::optional<int>(0));

    // The program again, in the same folder, with the bar as it reports itself
    // (its own direction, not the placement): the stored record lays it out.
    const std::size_t framesBefore = colourFrameCount(bar);
    ChildProcess::Options options;
    options.workingDir = luxa.workDir();
    options.stderrFile = luxa.workDir() / "restart-err";
    ChildProcess again(LUXA_EXECUTABLE, options);
    EXPECT_TRUE(waitUntil(
        [&] { return colourFrameCount(bar) > framesBefore && hungOnTheScreen(lastLampLetters(bar)); }, 30s))
        << "last frame after the restart: " << lastLampLetters(bar) << "\n" << readFile(luxa.workDir() / "restart-err");
    ::kill(again.pid(), SIGTERM);
    EXPECT_EQ(again.waitForExit(30s), std::optional<int>(0)) << readFile(luxa.workDir() / "restart-err");
}

}  // namespace
}  // namespace luxa::test
