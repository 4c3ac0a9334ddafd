// The colour and white pages with the real program and a simulated light bar: what
// a person picks on the page is what the bar's lamps show.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ostream>
#include <string>
#include <utility>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;

// A default bar has 4 + 6 + 12 + 6 + 4 lamps.
constexpr std::size_t kLamps = 32;

std::string allLamps(char letter) { return std::string(kLamps, letter); }

// How the person chooses the bar: its tile on the product page, or the start
// preference that lights every bar (as the linked group) without a click.
enum class Choice { tile, lightsAtStart };

LuxaStart startWith(const devsim::DeviceSimulator& bar, Choice choice, nlohmann::ordered_json preferences) {
    if (choice == Choice::lightsAtStart) preferences["isStartAppLightKey"] = true;
    return {{bar.portPath()}, std::move(preferences)};
}

// The bar chosen, then the home page with the mode tab `tab`.
void openModeTab(LuxaSession& luxa, Choice choice, const QString& tab) {
    ASSERT_TRUE(luxa.started()) << luxa.error();
    if (choice == Choice::tile) {
        ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << "the bar's tile\n" << luxa.errorLog();
    }
    ASSERT_NE(luxa.waitFor("HomePage", 30s), nullptr) << luxa.errorLog();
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

void PrintTo(Choice choice, std::ostream* out) { *out << (choice == Choice::tile ? "tile" : "lights at start"); }

class ModePagesEndToEnd : public ::testing::TestWithParam<Choice> {};

TEST_P(ModePagesEndToEnd, TheColourTabPaintsTheWholeBarInTheTappedSwatch) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa(startWith(bar, GetParam(), nlohmann::ordered_json::object()));
    openModeTab(luxa, GetParam(), "ModeTab-colorMode");
    if (HasFatalFailure()) return;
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

    // Away to the white tab and back: the page brings its colours back, and never
    // shows the default blue on the way.
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-whiteMode", 10s));
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('W'); }, 30s))
        << "last frame: " << lastLampLetters(bar);
    const std::size_t back = bar.receivedFrames().size();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-colorMode", 10s));
    EXPECT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == allLamps('R'); }, 30s))
        << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    const auto frames = bar.receivedFrames();
    for (std::size_t i = back; i < frames.size(); ++i) {
        EXPECT_EQ(lampLetters(frames[i]).find('B'), std::string::npos) << "frame " << i << ": " << lampLetters(frames[i]);
    }
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

TEST_P(ModePagesEndToEnd, TheWhiteTabSendsTheTappedPresetAtTheStoredBrightness) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa(startWith(bar, GetParam(), {{"whiteValueKey", 0.5}, {"coolWarmIndexKey", 0}}));
    openModeTab(luxa, GetParam(), "ModeTab-whiteMode");
    if (HasFatalFailure()) return;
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
    // The preferences file is written in the background.
    EXPECT_TRUE(luxa.waitUntil([&] { return luxa.savedPreferences().value("coolWarmIndexKey", -1) == 2; }, 10s))
        << luxa.savedPreferences().dump();
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(, ModePagesEndToEnd, ::testing::Values(Choice::tile, Choice::lightsAtStart),
                         [](const auto& info) { return info.param == Choice::tile ? "ByTile" : "LinkedAtStart"; });

}  // namespace
}  // namespace luxa::test
