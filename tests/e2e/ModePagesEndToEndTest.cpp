// The colour and white pages with the real program and a simulated light bar: what
// a person picks on the page is what the bar's lamps show.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QLabel>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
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

// A user preset of four colours, one a side: red below, yellow on the right,
// green on top, blue on the left.
std::string rainbowPresetFile() {
    const auto side = [](int count, int r, int g, int b) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i) list.push_back({{"r", r}, {"g", g}, {"b", b}});
        return list;
    };
    nlohmann::ordered_json preset{{"id", 4242},
                                  {"name", "rainbow"},
                                  {"rightBottomLightList", side(2, 255, 0, 0)},
                                  {"rightLightList", side(3, 255, 255, 0)},
                                  {"topLightList", side(6, 0, 255, 0)},
                                  {"leftLightList", side(3, 0, 0, 255)},
                                  {"leftBottomLightList", side(2, 255, 0, 0)},
                                  {"subdeviceConfigFileModelList", nlohmann::ordered_json::array()}};
    return nlohmann::ordered_json{{"colors", {preset}}}.dump();
}

int strongestChannel(const device::Bytes& frame) {
    int strongest = 0;
    for (std::size_t i = device::kPayloadOffset + 1; i + 2 < frame.size(); ++i) strongest = std::max<int>(strongest, frame[i]);
    return strongest;
}

// The AutoSave entry of the user's copy of the built-in presets, once written.
std::optional<nlohmann::json> autoSaved(const LuxaSession& luxa) {
    std::ifstream in(luxa.userFile("builtInColorConfig.json"));
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("colors")) return std::nullopt;
    for (const auto& preset : json["colors"]) {
        if (preset.value("id", -1) == 0) return preset;
    }
    return std::nullopt;
}

// "Select All" and the brightness slider halfway dim every lamp and keep its
// colour; the dimmed rainbow is what the page saves for the next visit.
TEST(ColourPageEndToEnd, DimmingARainbowKeepsEveryColour) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaStart start({bar.portPath()});
    start.userFiles.emplace_back("colorConfig.json", rainbowPresetFile());
    LuxaSession luxa(std::move(start));
    openModeTab(luxa, Choice::tile, "ModeTab-colorMode");
    if (HasFatalFailure()) return;
    ASSERT_NE(luxa.waitFor("ColorPage", 10s), nullptr);
    luxa.settle(1s);  // the presets have slid in

    const std::string rainbow = "RRRR" + std::string(6, 'Y') + std::string(12, 'G') + std::string(6, 'B') + "RRRR";
    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-buildBarItem-0", 10s)) << "the rainbow preset";
    ASSERT_TRUE(luxa.waitUntil([&] { return lastLampLetters(bar) == rainbow; }, 30s))
        << "last frame: " << lastFrameText(bar) << "\n" << luxa.errorLog();
    luxa.settle(500ms);  // the bar's transition ends at full strength
    const int full = strongestChannel(*lastColourFrame(bar));

    ASSERT_TRUE(luxa.clickWhenShown("ColorPage-_buildColorView-ElevatedButton", 10s)) << "select all";
    QWidget* slider = luxa.waitFor("ColorPage-_buildColorSlider-MySlider-2", 10s);
    ASSERT_NE(slider, nullptr) << "the brightness slider";
    // The track: the slider's one child that is not its icon or its percent text.
    QWidget* track = nullptr;
    for (QWidget* child : slider->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(child) == nullptr) track = child;
    }
    ASSERT_NE(track, nullptr);
    luxa.click(track);  // the middle: about half brightness, and the end of a drag

    // The bar fades to the new colours over a few frames: wait until it is
    // dimmer, then until its frames stand still, and look at the last.
    EXPECT_TRUE(luxa.waitUntil([&] { return strongestChannel(*lastColourFrame(bar)) * 4 <= full * 3; }, 30s))
        << "full strength " << full << ", last frame: " << lastFrameText(bar);
    luxa.settle(1500ms);
    const auto dimmed = lastColourFrame(bar);
    ASSERT_TRUE(dimmed.has_value());
    EXPECT_EQ(lampLetters(*dimmed), rainbow) << lastFrameText(bar);
    EXPECT_LE(strongestChannel(*dimmed) * 4, full * 3) << "full strength " << full << ", " << lastFrameText(bar);
    EXPECT_GE(strongestChannel(*dimmed) * 5, full) << "dimmed, not dark: " << lastFrameText(bar);

    // Saved as it shows: yellow at about half its value on the right.
    std::optional<nlohmann::json> saved;
    EXPECT_TRUE(luxa.waitUntil(
        [&] {
            saved = autoSaved(luxa);
            return saved && saved->contains("rightLightList") && (*saved)["rightLightList"][0].value("r", 255) < 200;
        },
        10s))
        << (saved ? saved->dump() : "no AutoSave");
    if (saved) {
        const auto yellow = (*saved)["rightLightList"][0];
        const auto green = (*saved)["topLightList"][0];
        EXPECT_EQ(yellow.value("r", -1), yellow.value("g", -2)) << yellow.dump();
        EXPECT_EQ(yellow.value("b", -1), 0) << yellow.dump();
        EXPECT_GT(yellow.value("r", -1), 100) << yellow.dump();
        EXPECT_EQ(green.value("r", -1), 0) << green.dump();
        EXPECT_EQ(green.value("g", -1), yellow.value("g", -2)) << green.dump();
    }
    EXPECT_EQ(luxa.close(), std::optional<int>(0));
}

}  // namespace
}  // namespace luxa::test
