// The colour page's rules: send types, LED selection and colour changes, the
// AutoSave through a restart, the presets by id and what their list plays.

#include <gtest/gtest.h>

#include "ModesFixture.h"
#include "model/ConfigStores.h"
#include "pages/modes/ColorPageState.h"
#include "shell/controls/AnimatedItemList.h"

namespace luxa::pages::test {
namespace {

using model::DeviceLightModelSendType;
using model::RgbColor;
using namespace std::chrono_literals;

// The tests drive the page's state directly, move the clock by hand and read what was sent from
// the device thread's recorded requests. makePage stops before the first send, for tests about the
// delay itself; shownPage goes past it, so the page already holds its starting colours. What was
// saved is checked through a second set of stores opened on the same folders, after a flush.
class ColorPageStateTest : public ModesFixture {
protected:
    std::unique_ptr<ColorPageState> makePage(bool withControllers = true) {
        // Creating the page shows it.
        auto page = std::make_unique<ColorPageState>(language, clock, services(withControllers));
        page->create();
        return page;
    }
    // Shown and past the 50 ms step that applies the AutoSave.
    std::unique_ptr<ColorPageState> shownPage() {
        auto page = makePage();
        clock.advance(60ms);
        return page;
    }
};

TEST_F(ColorPageStateTest, SendTypeFollowsTheSelection) {
    struct Case {
        const char* name;
        // The lambdas work on the fixture's own products and are run one by one in the loop, not
        // while the table is built.
        std::function<void()> arrange;
        DeviceLightModelSendType type;
        bool wired;
        bool wireless;
    };
    const std::vector<Case> cases{
        {"light bar", [&] { addBar("A", 2, 3, 6, 3, 2); }, DeviceLightModelSendType::TERVO, true, false},
        {"manager", [&] { addManager("B", {4, 8}); }, DeviceLightModelSendType::WIRELESS, false, true},
        {"linked",
         [&] {
             addBar("A", 2, 3, 6, 3, 2);
             addManager("B", {4});
             link();
         },
         DeviceLightModelSendType::ALLSEND, true, true},
    };
    for (const auto& c : cases) {
        // Products, linked group and linkage flag are cleared together, because each of them
        // affects the next case: with bar A left in the list, the manager case would not be a
        // manager alone.
        products.products->clear();
        products.linkedGroup.reset();
        selection.isLinkage = false;
        c.arrange();
        auto page = shownPage();
        EXPECT_EQ(page->sendType(), c.type) << c.name;
        EXPECT_EQ(page->hasWiredLeds(), c.wired) << c.name;
        EXPECT_EQ(page->hasWirelessProducts(), c.wireless) << c.name;
        // Checked first because last() needs a request to return.
        ASSERT_FALSE(deviceThread.requests.empty()) << c.name;
        EXPECT_EQ(deviceThread.last().deviceLightModelSendType, c.type) << c.name;
    }
}

TEST_F(ColorPageStateTest, FirstSendAlreadyCarriesTheAutoSaveAndNothingBlank) {
    // The five sides have 2 + 3 + 6 + 3 + 2 = 16 LEDs, the number the expected frame is built
    // with.
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage();
    // The two steps pin the delay from both sides: nothing after 49 ms, exactly one request after
    // 50 ms.
    clock.advance(49ms);
    EXPECT_TRUE(deviceThread.requests.empty());
    clock.advance(1ms);
    ASSERT_EQ(deviceThread.requests.size(), 1u);
    // No AutoSave yet: the default blue on all 16 LEDs, not an empty frame.
    EXPECT_EQ(flatSides(deviceThread.last()), std::vector<RgbColor>(16, model::defaultBlue()));
}

// Fourteen colours of different hues, saturations and values, then white and
// black: the 16 LEDs of a 2/3/6/3/2 bar in flat order.
std::vector<RgbColor> rainbowWithGreys() {
    std::vector<RgbColor> colours;
    // The hues go from 0 to 325 in steps of 25, so none repeats. Saturation changes with every
    // second colour and value with every third: i = 3 gives hue 75, saturation 0.6 and value 0.8.
    for (int i = 0; i < 14; ++i) {
        colours.push_back(RgbColor::fromHsv(i * 25.0, i % 2 == 0 ? 1.0 : 0.6, i % 3 == 0 ? 0.8 : 1.0));
    }
    colours.push_back(RgbColor{255, 255, 255});
    colours.push_back(RgbColor{0, 0, 0});
    return colours;
}

// Cuts the flat list back into sides, in the order in which flatSides and ledColors are compared
// with it. Each start is the sum of the counts before it: 0, 2, 5, 11 and 14. The list must hold
// at least 16 colours, as nothing here checks its length.
model::ColorPreset presetOf(const std::vector<RgbColor>& flat) {
    model::ColorPreset preset;
    auto take = [&](std::size_t from, std::size_t count) {
        return std::vector<RgbColor>(flat.begin() + static_cast<std::ptrdiff_t>(from),
                                     flat.begin() + static_cast<std::ptrdiff_t>(from + count));
    };
    preset.rightBottomLightList = take(0, 2);
    preset.rightLightList = take(2, 3);
    preset.topLightList = take(5, 6);
    preset.leftLightList = take(11, 3);
    preset.leftBottomLightList = take(14, 2);
    return preset;
}

// A hue swatch, the saturation slider and the brightness slider each change
// their own component of every selected colour and keep the other two of each:
// "Select All" and 50 % brightness dim a rainbow, it does not turn one colour.
// A grey has hue 0 and a black saturation 0 of their own: a brightness change
// makes them lighter or darker greys, never tinted.
TEST_F(ColorPageStateTest, EachControlChangesOnlyItsOwnComponentOfEverySelectedColour) {
    struct Case {
        const char* name;
        std::function<void(ColorPageState&)> act;
        // Turns the colour an LED had before into the one it should have afterwards, so one rule
        // covers the whole rainbow.
        std::function<model::Hsv(const model::Hsv& before)> expected;
    };
    using model::Hsv;
    // Two rules have exceptions. At 40 % saturation white keeps its hue 0 and becomes {255, 153,
    // 153}, but black stays black, since a colour with value 0 cannot hold a saturation. Likewise
    // the green swatch leaves white and black at hue 0, because a grey has no hue to change.
    const std::vector<Case> cases{
        {"brightness 50 %", [](ColorPageState& p) { p.moveValue(0.5); },
         [](const Hsv& b) { return Hsv{b.hue, b.saturation, 0.5}; }},
        {"brightness 10 %", [](ColorPageState& p) { p.moveValue(0.1); },
         [](const Hsv& b) { return Hsv{b.hue, b.saturation, 0.1}; }},
        {"saturation 40 %", [](ColorPageState& p) { p.moveSaturation(0.4); },
         [](const Hsv& b) { return Hsv{b.hue, b.value == 0 ? 0.0 : 0.4, b.value}; }},
        {"green swatch", [](ColorPageState& p) { p.pickSwatchHue(120); },
         [](const Hsv& b) { return Hsv{b.saturation == 0 ? 0.0 : 120.0, b.saturation, b.value}; }},
    };
    const std::vector<RgbColor> rainbow = rainbowWithGreys();
    for (const auto& c : cases) {
        products.products->clear();
        addBar("A", 2, 3, 6, 3, 2);
        auto page = shownPage();
        page->applyColorPreset(presetOf(rainbow));
        // The preset must come back exactly before a control is used; otherwise a difference found
        // below would say nothing about that control.
        ASSERT_EQ(page->ledColors(), rainbow) << c.name;
        // The controls change selected LEDs, so the whole outline is selected after the preset is
        // in place.
        page->toggleAllLeds();
        c.act(*page);
        ASSERT_EQ(page->ledColors().size(), rainbow.size()) << c.name;
        for (std::size_t i = 0; i < rainbow.size(); ++i) {
            // The expectation starts from the stored 8-bit colour and not from the numbers it was
            // made of, so earlier rounding is not counted again.
            const Hsv want = c.expected(rainbow[i].toHsv());
            const Hsv got = page->ledColors()[i].toHsv();
            // Within what 8-bit channels can hold.
            EXPECT_NEAR(got.hue, want.hue, 2.5) << c.name << ", LED " << i;
            // At 10 % brightness the largest channel is only about 26, so rounding by half a step
            // shifts the saturation by about 0.02. For the value, half a step is 0.5 / 255, about
            // 0.002, hence the much narrower margin below.
            EXPECT_NEAR(got.saturation, want.saturation, 0.03) << c.name << ", LED " << i;
            EXPECT_NEAR(got.value, want.value, 0.003) << c.name << ", LED " << i;
        }
        EXPECT_EQ(flatSides(deviceThread.last()), page->ledColors()) << c.name << ": what is shown is sent";
        // The page is destroyed before the next round empties the product list it works on.
        page.reset();
    }
}

TEST_F(ColorPageStateTest, TappedLedTakesThePageColourWhateverItWas) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = shownPage();
    page->applyColorPreset(presetOf(rainbowWithGreys()));
    page->pickSwatchHue(0);
    page->moveSaturation(0.5);
    page->moveValue(0.8);
    // Hue 0 with saturation 0.5 and value 0.8 is {204, 102, 102}, which differs from the black,
    // the white and the colour it replaces.
    const RgbColor pageColour = RgbColor::fromHsv(0, 0.5, 0.8);
    for (int led : {15, 14, 3}) {  // black, white, a colour
        page->selectSingleLed(led);
        EXPECT_EQ(page->ledColors().at(static_cast<std::size_t>(led)), pageColour) << "LED " << led;
        // Exactly one flag is expected, so each tap must also drop the LED selected in the round
        // before.
        std::vector<bool> flags(16, false);
        flags[static_cast<std::size_t>(led)] = true;
        EXPECT_EQ(page->ledSelection(), flags);
        EXPECT_EQ(flatSides(deviceThread.last()).at(static_cast<std::size_t>(led)), pageColour);
    }
}

TEST_F(ColorPageStateTest, LedTapBeyondTheOutlineClearsTheSelectionAndPaintsNothing) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = shownPage();
    page->toggleAllLeds();
    const auto before = page->ledColors();
    // The LEDs are numbered 0 to 15, so 16 is the first number outside. Everything was selected
    // beforehand, which makes the clearing visible.
    page->selectSingleLed(16);
    EXPECT_EQ(page->ledColors(), before);
    EXPECT_FALSE(std::count(page->ledSelection().begin(), page->ledSelection().end(), true));
}

TEST_F(ColorPageStateTest, AutoSaveSurvivesARestart) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = shownPage();
    // LED 0 in flat order is the first of the right bottom side, which is where the saved preset
    // is looked at below.
    page->selectSingleLed(0);
    page->pickSwatchHue(0);  // LED 0 red
    // The order matters: the page closes, then goes, and the flush then brings pending writes to
    // disk before the files are read again.
    page->closePage();
    page.reset();
    stores.flush();

    // Nothing is written beside the shipped files.
    EXPECT_FALSE(std::filesystem::exists(dir / "assets" / "colorConfig.json"));
    // Opening new stores on the same folders reads the files, so a value held only in memory would
    // not be found.
    model::ConfigStores restarted(stores.folders());
    const auto saved = model::autoSavedColorPreset(restarted.defaultColorPresetStore());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->id, 0);
    EXPECT_EQ(saved->name, "AutoSave");
    EXPECT_EQ(saved->rightBottomLightList.at(0), (RgbColor{255, 0, 0}));

    // Cleared so that front() below is the new page's first request: the saved colour must be in
    // that one, not just in a later one.
    deviceThread.requests.clear();
    auto again = std::make_unique<ColorPageState>(language, clock, services());
    again->create();
    clock.advance(60ms);
    ASSERT_FALSE(deviceThread.requests.empty());
    EXPECT_EQ(flatSides(deviceThread.requests.front()).at(0), (RgbColor{255, 0, 0}));
}

TEST_F(ColorPageStateTest, AutoSaveIsFoundByIdNotByPlace) {
    model::ColorPreset other;
    other.id = 5;
    other.name = "first";
    other.topLightList = {RgbColor{1, 1, 1}};
    // Stored before the AutoSave, so a lookup that simply took the first entry would return this
    // one.
    stores.defaultColorPresetStore().upsertPreset(other);
    model::ColorPreset autoSave;
    autoSave.id = 0;
    autoSave.name = "AutoSave";
    autoSave.rightBottomLightList = {RgbColor{9, 9, 9}, RgbColor{9, 9, 9}};
    stores.defaultColorPresetStore().upsertPreset(autoSave);
    EXPECT_EQ(model::autoSavedColorPreset(stores.defaultColorPresetStore())->name, "AutoSave");
}

TEST_F(ColorPageStateTest, ClosingWithinTheApplyDelaySendsNothingLater) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage();
    clock.advance(10ms);
    page->closePage();
    // Two seconds cover both the 50 ms apply step and a whole 1500 ms refresh period, so a timer
    // left running in either place would have sent something.
    clock.advance(2000ms);
    EXPECT_TRUE(deviceThread.requests.empty());
    EXPECT_FALSE(page->refreshRunning());
}

TEST_F(ColorPageStateTest, WirelessRefreshResendsAndShowsNewSubdevices) {
    auto manager = addManager("B", {4});
    auto page = shownPage();
    int repaints = 0;
    page->setRebuild([&] { ++repaints; });
    EXPECT_TRUE(page->refreshRunning());
    page->showPage();  // a second show starts no second timer
    // Set back to zero because showing the page again may repaint, and only the refresh is to be
    // counted.
    repaints = 0;
    clock.advance(1500ms);
    ASSERT_EQ(page->wirelessItems().size(), 1u);
    EXPECT_EQ(repaints, 1) << "the sub-device's tile appeared";
    page->selectWirelessProduct(0);
    EXPECT_EQ(page->wirelessItems()[0].color, RgbColor::fromHsv(240, 1, 1));
    // One sub-device takes five colours in the request; after the second one appears the list has
    // ten.
    EXPECT_EQ(deviceThread.last().subdeviceColorList.size(), 5u);
    // A refresh that finds nothing new still sends, but does not repaint.
    repaints = 0;
    const auto before = deviceThread.requests.size();
    clock.advance(1500ms);
    // Exactly one more request per period also proves that the second show left a single timer, as
    // two would have sent twice.
    EXPECT_EQ(deviceThread.requests.size(), before + 1);
    EXPECT_EQ(repaints, 0);
    // The factory returns the general product type, and the two indexes exist only on the
    // sub-device type.
    auto sub = std::dynamic_pointer_cast<model::WirelessSubdeviceModel>(model::createProductModel(8));
    sub->type = 8;
    sub->deviceIndex = 7;
    sub->areaIndex = 2;
    // The page is not told of this change; it can notice it only by reading the manager at its
    // next refresh.
    manager->wirelessDeviceList.push_back(sub);
    const auto sent = deviceThread.requests.size();
    clock.advance(1500ms);
    ASSERT_EQ(page->wirelessItems().size(), 2u);
    // The refresh must carry the selection over from the old items when it makes the list longer.
    EXPECT_TRUE(page->wirelessItems()[0].selected) << "the old item keeps its selection";
    EXPECT_EQ(deviceThread.requests.size(), sent + 1);
    EXPECT_EQ(deviceThread.last().subdeviceColorList.size(), 10u);
    EXPECT_EQ(repaints, 1) << "the new sub-device's tile appeared";
}

TEST_F(ColorPageStateTest, PresetsAreSavedAppliedAndDeletedById) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = shownPage();
    EXPECT_FALSE(page->saveAsNewPreset("  ")) << "a blank name is refused";
    EXPECT_TRUE(page->presets().empty());

    page->toggleAllLeds();
    page->pickSwatchHue(0);
    ASSERT_TRUE(page->saveAsNewPreset("red"));
    page->pickSwatchHue(120);
    ASSERT_TRUE(page->saveAsNewPreset("green"));
    ASSERT_EQ(page->presets().size(), 2u);
    // Saving selects the new preset, so the second one saved is at index 1.
    EXPECT_EQ(page->selectedPresetIndex(), 1);
    const int greenId = page->presets()[1].id;
    EXPECT_NE(page->presets()[0].id, greenId);

    // Applying also selects the preset, which decides what the overwrite below replaces. The LEDs
    // stay selected, so hue 60 turns the whole frame to {255, 255, 0}.
    page->applyPresetAt(0);
    EXPECT_EQ(flatSides(deviceThread.last()), std::vector<RgbColor>(16, RgbColor{255, 0, 0}));
    page->pickSwatchHue(60);
    page->overwriteSelectedPreset();  // "red" becomes yellow, id and name kept
    stores.flush();
    // Read through new stores, so this checks the file and not the page's own list.
    auto stored = model::ConfigStores(stores.folders()).userColorPresetStore().loadPresets();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "red");
    EXPECT_EQ(stored[0].topLightList.at(0), (RgbColor{255, 255, 0}));

    page->deleteSelectedColorPreset();
    page->applyPresetAt(1);          // the selection moves during the animation ...
    page->deleteSelectedColorPreset();  // ... and a second tap is ignored
    // The deletion waits for the animation, and 80 ms is enough for it. It has to remember the
    // preset tapped first, because the selection has moved to "green" by the time it runs.
    clock.advance(80ms);
    ASSERT_EQ(page->presets().size(), 1u);
    EXPECT_EQ(page->presets()[0].id, greenId) << "the preset tapped first went";
    EXPECT_EQ(page->selectedPresetIndex(), 0);
}

// The list plays what the presets do: the swatch tapped for deletion slides
// out and its preset goes once that has played; a saved preset makes the list
// anew; a later visit replays the slide-in.
TEST_F(ColorPageStateTest, ThePresetListIsToldWhatToPlay) {
    addBar("A", 2, 3, 6, 3, 2);
    std::vector<std::string> played;
    // Made by hand and not with makePage, because creating the page already plays the first
    // slide-in and the hooks must be in place by then.
    auto page = std::make_unique<ColorPageState>(language, clock, services());
    // The reload hook writes down the number of presets at the moment it is called, so "reload 1"
    // also shows that the new preset was in the list before the hook ran.
    page->setViewHooks({[&](int index) { played.push_back("remove " + std::to_string(index)); },
                        [&] { played.push_back("reload " + std::to_string(page->presets().size())); },
                        [&] { played.push_back("slide in"); }});
    page->create();
    clock.advance(60ms);
    EXPECT_EQ(played, std::vector<std::string>{"slide in"}) << "the first visit";

    played.clear();
    ASSERT_TRUE(page->saveAsNewPreset("one"));
    ASSERT_TRUE(page->saveAsNewPreset("two"));
    EXPECT_EQ(played, (std::vector<std::string>{"reload 1", "reload 2"})) << "made anew with the new preset";

    played.clear();
    page->deleteSelectedColorPreset();
    // "two" was saved last and is therefore the selected one, at index 1.
    EXPECT_EQ(played, std::vector<std::string>{"remove 1"});
    // One millisecond short of the animation's length, so the preset must still be there; the next
    // step completes it.
    clock.advance(std::chrono::milliseconds(shell::AnimatedItemList::kRemoveMs - 1));
    EXPECT_EQ(page->presets().size(), 2u) << "the swatch is still sliding out";
    clock.advance(1ms);
    EXPECT_EQ(page->presets().size(), 1u);

    played.clear();
    page->closePage();
    page->showPage();
    EXPECT_EQ(played, std::vector<std::string>{"slide in"}) << "a later visit";
}

// A swatch sweeps the preset's sides in this order, then its sub-devices.
TEST(PresetPreviewColors, SidesInTheirOrderThenTheSubdevices) {
    model::ColorPreset preset;
    // The sides are filled out of order on purpose of the check: the red channel gives each its
    // expected place, from 1 for right bottom to 4 for left, with 6 and 7 for the sub-devices. The
    // empty left bottom side and the empty middle sub-device must leave no gap.
    preset.topLightList = {{3, 0, 0}};
    preset.rightBottomLightList = {{1, 0, 0}, {1, 1, 0}};
    preset.rightLightList = {{2, 0, 0}};
    preset.leftLightList = {{4, 0, 0}};
    preset.leftBottomLightList = {};
    preset.subdeviceConfigFileModelList = {{"-1", "", {{6, 0, 0}}}, {"-2", "", {}}, {"-3", "", {{7, 0, 0}}}};
    EXPECT_EQ(presetPreviewColors(preset), (std::vector<RgbColor>{{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0},
                                                                  {4, 0, 0}, {6, 0, 0}, {7, 0, 0}}));
}

TEST_F(ColorPageStateTest, PresetSubdeviceEntryWithoutColoursIsSkipped) {
    addManager("B", {4});
    auto page = shownPage();
    // The sub-device's item is made by the first refresh, so a whole period has to pass before it
    // can be looked up.
    clock.advance(1500ms);
    ASSERT_EQ(page->wirelessItems().size(), 1u);
    model::ColorPreset preset;
    // The id matches the sub-device on the page, so the entry is found but has no colour to give,
    // and the item must keep the default blue.
    preset.subdeviceConfigFileModelList.push_back({page->wirelessItems()[0].subdeviceId(), "", {}});
    page->applyColorPreset(preset);
    EXPECT_EQ(page->wirelessItems()[0].color, model::defaultBlue());
}

TEST_F(ColorPageStateTest, WithoutAControllerNothingIsSentOrStored) {
    addBar("A", 2, 3, 6, 3, 2);
    // The page has to work without its controllers: colours can still be changed and saving a
    // preset still reports success, yet no request goes out and no file appears in the user
    // folder.
    auto page = makePage(false);
    clock.advance(60ms);
    page->toggleAllLeds();
    page->pickSwatchHue(0);
    EXPECT_TRUE(page->saveAsNewPreset("x"));
    page->closePage();
    stores.flush();
    EXPECT_TRUE(deviceThread.requests.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "user" / "colorConfig.json"));
}

}  // namespace
}  // namespace luxa::pages::test
