// The special tab with the real program and simulated devices: a sub-device the
// wireless manager found is dragged onto an area of the sub-device page, the
// manager is told and the sub-device lights with that area in sync mode; the
// manager's refusal reaches the page; a light bar's placement chosen on its page
// lays out the bar's frames, also after a restart.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>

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

devsim::DeviceProfile managerWithOneFound() {
    devsim::DeviceProfile profile = devsim::DeviceProfile::wirelessManager();
    profile.bound.at(1).areaIndex = 5;
    return profile;
}

// Points of the sub-device area view, laid out in design units of 870 x 810
// scaled to its size: the first tile of the unassigned list, a free spot at the
// far end of that list, and the middle of the right area's box.
struct ViewPoints {
    QPoint firstUnassigned, freeUnassigned, rightArea;
};

ViewPoints pointsOf(const QWidget* view) {
    const double sx = view->width() / 870.0;
    const double sy = view->height() / 810.0;
    const int listMiddle = qRound(645 * sy + 45 * sx);
    return {QPoint(qRound(115 * sx), listMiddle), QPoint(qRound(790 * sx), listMiddle),
            QPoint(qRound(815 * sx), qRound(200 * sy + 110 * sx))};
}

// The found sub-device is drawn in the view, not a widget of its own: its tile
// shows when the list's first place no longer looks like the empty list.
bool firstUnassignedTileShown(QWidget* view) {
    const QImage image = view->grab().toImage();
    const ViewPoints at = pointsOf(view);
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(at.firstUnassigned * ratio) != image.pixelColor(at.freeUnassigned * ratio);
}

// Drags it with the mouse onto the right area's box.
void dragFirstUnassignedToTheRight(QWidget* view) {
    const ViewPoints at = pointsOf(view);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at.firstUnassigned);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view, at.firstUnassigned + (at.rightArea - at.firstUnassigned) * step / 5);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at.rightArea);
}

device::Bytes areaChangeOfFound(int area) {
    // Index and area, then the address (built whole: GCC 12 at -O2 warns wrongly
    // about growing a two-byte vector by insertion).
    device::Bytes payload(2 + kFoundAddress.size());
    payload[0] = static_cast<std::uint8_t>(kFoundIndex);
    payload[1] = static_cast<std::uint8_t>(area);
    std::copy(kFoundAddress.begin(), kFoundAddress.end(), payload.begin() + 2);
    return payload;
}

bool allOf(const std::string& letters, char letter) {
    return !letters.empty() && letters.find_first_not_of(letter) == std::string::npos;
}

// Opens the special tab of the only device, the wireless manager, and waits for
// the found sub-device in the page's unassigned list.
QWidget* openSubdevicePage(LuxaSession& luxa) {
    if (!luxa.clickWhenShown("productTile", 30s) || !luxa.clickWhenShown("ModeTab-special", 30s)) return nullptr;
    QWidget* view = luxa.waitFor("SubDeviceAreaPage-buildView", 30s);
    if (view == nullptr) return nullptr;
    return luxa.waitUntil([&] { return firstUnassignedTileShown(view); }, 30s) ? view : nullptr;
}

TEST(SpecialPagesEndToEnd, AFoundSubdeviceDroppedOnAnAreaIsPlacedAndLightsWithThatArea) {
    devsim::DeviceSimulator manager(managerWithOneFound());
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kSyncAtStart});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    clearTheEdges(luxa);
    ASSERT_TRUE(paintScreen(redRightBlueLeftYellowTop()));

    QWidget* view = openSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << "the found sub-device never showed on its page\n" << luxa.errorLog();
    dragFirstUnassignedToTheRight(view);
    ASSERT_TRUE(luxa.waitUntil(
        [&] { return !payloadsOf(manager, device::command::kChangeArea).empty(); }, 30s))
        << "no area change reached the manager\n" << luxa.errorLog();
    EXPECT_EQ(payloadsOf(manager, device::command::kChangeArea).front(), areaChangeOfFound(kRightArea));

    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-syncMode", 30s));
    EXPECT_TRUE(luxa.waitUntil(
        [&] {
            auto lamps = lastSubdeviceLetters(manager);
            return allOf(lamps[kFoundIndex], 'R') && allOf(lamps[0], 'R') && allOf(lamps[1], 'B');
        },
        30s))
        << "the placed sub-device lights with the right edge (red), the others with theirs: "
        << lastSubdeviceLetters(manager)[kFoundIndex] << " / " << lastSubdeviceLetters(manager)[0] << " / "
        << lastSubdeviceLetters(manager)[1] << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(SpecialPagesEndToEnd, AnAreaChangeTheManagerRefusesIsSentAgainOnceThenReported) {
    devsim::DeviceProfile refusing = managerWithOneFound();
    refusing.areaChangeSucceeds = false;
    devsim::DeviceSimulator manager(refusing);
    manager.runInBackground();
    LuxaSession luxa({{manager.portPath()}, kSyncAtStart});
    ASSERT_TRUE(luxa.started()) << luxa.error();

    QWidget* view = openSubdevicePage(luxa);
    ASSERT_NE(view, nullptr) << "the found sub-device never showed on its page\n" << luxa.errorLog();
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
