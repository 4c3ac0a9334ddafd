// The colour and white pages with the real program and a simulated light bar: what
// a person picks on the page is what the bar's lamps show.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// A default bar has 4 + 6 + 12 + 6 + 4 lamps.
constexpr std::size_t kLamps = 32;

std::string allLamps(char letter) { return std::string(kLamps, letter); }

// The single bar's tile, then the home page with the mode tab `tab`.
void openModeTab(LuxaSession& luxa, const QString& tab) {
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << "the bar's tile\n" << luxa.errorLog();
    ASSERT_NE(luxa.waitFor("HomePage", 10s), nullptr);
    ASSERT_TRUE(luxa.clickWhenShown(tab, 10s)) << tab.toStdString();
}

// Every lamp of the last frame passes `lamp(r, g, b)`.
template <class Lamp>
bool everyLamp(const devsim::DeviceSimulator& bar, Lamp lamp) {
    const auto frame = lastColourFrame(bar);
    if (!frame || lampLetters(*frame).size() != kLamps) return false;
    constexpr std::size_t kFirstLamp = device::kPayloadOffset + 1;
    for (std::size_t i = 0; i < kLamps; ++i) {
        const std::size_t at = kFirstLamp + 3 * i;
        if (!lamp((*frame)[at], (*frame)[at + 1], (*frame)[at + 2])) return false;
    }
    return true;
}

std::string lastFrameText(const devsim::DeviceSimulator& bar) {
    const auto frame = lastColourFrame(bar);
    std::string text;
    if (!frame) return "no frame";
    for (std::size_t i = device::kPayloadOffset + 1; i + 3 + 2 <= frame->size(); i += 3) {
        text += std::to_string((*frame)[i]) + "," + std::to_string((*frame)[i + 1]) + "," +
                std::to_string((*frame)[i + 2]) + " ";
    }
    return text;
}

TEST(ModePagesEndToEnd, TheColourTabPaintsTheWholeBarInTheTappedSwatch) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    openModeTab(luxa, "ModeTab-colorMode");
    ASSERT_NE(luxa.waitFor("ColorPage", 10s), nullptr);

    // Without a saved state the page starts in the default blue.
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('B'); }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();

    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-_buildColorView-ElevatedButton", 10s)) << "select all";
    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-_buildColorRect--------120.0", 10s)) << "the green swatch";
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('G'); }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();

    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-_buildColorRect--------0.0", 10s)) << "the red swatch";
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('R'); }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST(ModePagesEndToEnd, TheWhiteTabSendsTheTappedPresetAtTheStoredBrightness) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa({{bar.portPath()}, {{"whiteValueKey", 0.5}, {"coolWarmIndexKey", 0}}});
    ASSERT_TRUE(luxa.started()) << luxa.error();
    openModeTab(luxa, "ModeTab-whiteMode");
    ASSERT_NE(luxa.waitFor("WhitePage", 10s), nullptr);

    // Cool white (230, 200, 255) shows first: the stored preset.
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('W'); }, 30s))
        << "last frame: " << lastFrameText(bar) << "\n" << luxa.errorLog();

    ASSERT_TRUE(luxa.clickWhenShown("WhitePage-preset-2", 10s)) << "warm";
    // Warm (255, 120, 10) at half brightness: red about half its full value
    // before the bar's brightness curve, which takes 0.5 to about 0.28 (red about
    // 70 of 255); green about 0.47 of red, hardly any blue. At full brightness red
    // would settle near 253.
    const auto warmAtHalf = [](int r, int g, int b) {
        return r >= 55 && r <= 90 && g * 100 >= r * 35 && g * 100 <= r * 60 && b * 10 <= r;
    };
    EXPECT_TRUE(luxa.waitUntil([&] { return everyLamp(bar, warmAtHalf); }, 30s))
        << "last frame: " << lastFrameText(bar) << "\n" << luxa.errorLog();
    EXPECT_EQ(luxa.savedPreferences().value("coolWarmIndexKey", -1), 2);
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
