// The sync, movie and white pages' rules on the fake scheduler.

#include <gtest/gtest.h>

#include <functional>

#include "ModesFixture.h"
#include "pages/modes/MoviePageState.h"
#include "pages/modes/SyncPageState.h"
#include "pages/modes/WhitePageState.h"

namespace luxa::pages::test {
namespace {

using model::RgbColor;
using model::ScreenCaptureColorModeEmun;
using namespace std::chrono_literals;

// Runs the page states without widgets, on the fixture's clock, so delays pass only when a test
// advances it.
class ScreenModePagesTest : public ModesFixture {
protected:
    template <class Page>
    std::unique_ptr<Page> makePage(bool withControllers = true) {
        // The page is created but not shown: stored values are loaded, while taking over the mode
        // is left to the test's own showPage call.
        auto page = std::make_unique<Page>(language, clock, services(withControllers));
        page->create();
        return page;
    }
    model::PreferencesService& prefs() { return stores.preferences(); }
};

TEST_F(ScreenModePagesTest, SpeedOptionsAndTheirRates) {
    ASSERT_EQ(speedOptions().size(), 3u);
    EXPECT_EQ(speedOptions()[0].rate, 0.95);
    EXPECT_EQ(speedOptions()[1].rate, 0.65);
    EXPECT_EQ(speedOptions()[2].rate, 0.1);
    EXPECT_EQ(speedOptionIndexOf(0.1), 2);
    // A rate that belongs to no option gives an empty result, not a nearest match.
    EXPECT_FALSE(speedOptionIndexOf(50.0).has_value());
}

// With no speed stored, showing the page selects option 1 and also writes its rate, 0.65, into the
// current product's mode settings.
TEST_F(ScreenModePagesTest, MissingSyncSpeedReadsAsNormal) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<SyncPageState>();
    page->showPage();
    EXPECT_EQ(page->selectedSpeedIndex(), 1);
    EXPECT_EQ(products.currentModeAttribute()->syncSettings.smoothing, 0.65);
}

TEST_F(ScreenModePagesTest, SyncBrightnessIsClampedAndStoredAtTheEndOfADrag) {
    struct Case {
        double moved;
        int stored;
        double fraction;
    };
    // The range is 10 to 100 percent. 37.8 is stored as the whole number 37, cut and not rounded,
    // while the running mode gets the exact fraction 0.378. 5 is raised to 10 and 140 lowered to
    // 100 before either use.
    for (const Case c : {Case{37.8, 37, 0.378}, Case{5, 10, 0.1}, Case{140, 100, 1.0}}) {
        // A new bar per case brings fresh mode settings, so the brightness left by the case before
        // can't satisfy the check.
        addBar("A", 2, 3, 6, 3, 2);
        prefs().saveSyncLightRate(80);
        auto page = makePage<SyncPageState>();
        page->showPage();
        page->onSyncBrightnessChanged(c.moved);
        EXPECT_EQ(prefs().getSyncLightRate(), 80) << "a move stores nothing";
        // The move reaches the running mode at once; only the preference waits for the end of the
        // drag.
        EXPECT_DOUBLE_EQ(products.currentModeAttribute()->syncSettings.brightness, c.fraction) << c.moved;
        page->onSyncBrightnessChangeEnd(c.moved);
        EXPECT_EQ(prefs().getSyncLightRate(), c.stored) << c.moved;
    }
}

// Unlike a dragged value, a stored one outside 10 to 100 is not clamped to the nearest end: 5
// reads as 100, not 10. No product is needed, since the brightness is loaded when the page is
// created.
TEST_F(ScreenModePagesTest, StoredSyncBrightnessOutsideTheSliderReadsAsTheDefault) {
    for (const int stored : {5, 101, -3}) {
        prefs().saveSyncLightRate(stored);
        auto page = makePage<SyncPageState>();
        EXPECT_EQ(page->brightnessPercent(), 100.0) << stored;
        EXPECT_EQ(prefs().getPreference("syncLightRate"), stored) << "the file is left as it is";
    }
}

TEST_F(ScreenModePagesTest, StoredMusicSyncIsOnBeforeTheSourcesAreEvaluated) {
    addBar("A", 2, 3, 6, 3, 2);
    prefs().saveIsSyncMusic(true);
    auto page = makePage<SyncPageState>();
    page->showPage();
    EXPECT_TRUE(page->musicSync().on());
    // The audio worker runs right after the first show, which requires the stored switch to be
    // loaded before the mode decides which sources it needs.
    EXPECT_EQ(workers.stateOf(engine::kAudioWorkerName), "resume");
    EXPECT_EQ(products.currentModeAttribute()->modeKey, "SYNC");
}

// The speed lives in the product's own mode settings. The first bar gets 0.1 and the second 0.95,
// and returning to the first must bring back 0.1 although 0.95 was picked last.
TEST_F(ScreenModePagesTest, SyncSettingsArePerDevice) {
    auto first = addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<SyncPageState>();
    page->showPage();
    page->onSyncSpeedSelected(2);
    page->closePage();
    // Closing the page releases the product's mode, which resets its key to the text "NULL".
    EXPECT_EQ(first->modeAttribute.modeKey, "NULL");
    addBar("B", 2, 3, 6, 3, 2);
    page->showPage();
    page->onSyncSpeedSelected(0);
    page->closePage();
    select(first);
    page->showPage();
    EXPECT_EQ(page->speed(), 0.1) << "the first bar keeps its own speed";
    // An index past the three options is ignored, leaving the speed as it was.
    page->onSyncSpeedSelected(7);  // no such option
    EXPECT_EQ(page->speed(), 0.1);
}

TEST_F(ScreenModePagesTest, MusicSwitchBlinksThePictureForTwoSeconds) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<SyncPageState>();
    page->showPage();
    page->onSyncMusicSwitch(true);
    EXPECT_TRUE(prefs().getIsSyncMusic());
    EXPECT_TRUE(products.currentModeAttribute()->syncSettings.musicSync);
    std::vector<double> opacities;
    for (int i = 0; i < 5; ++i) {
        // The opacity is read before the clock moves, so the samples fall at 0, 500, 1000, 1500
        // and 2000 ms. The last one is already past the blink and shows the resting value 1.
        opacities.push_back(page->blink().opacity());
        clock.advance(500ms);
    }
    EXPECT_EQ(opacities, (std::vector<double>{0, 1, 0, 1, 1}));
    EXPECT_FALSE(page->blink().blinking());
}

// A folder that takes no writes (read-only or full): the switch and the mode
// keep what the file holds.
TEST_F(ScreenModePagesTest, AMusicSwitchWhoseSaveFailsShowsAndRunsWhatIsStored) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<SyncPageState>();
    page->showPage();
    // A directory takes the name of the temporary file beside the preferences, so the save can't
    // write there. The entry inside keeps it from being removed as an empty directory would be.
    const std::filesystem::path blocker = prefs().store().path().string() + ".tmp";
    std::filesystem::create_directories(blocker / "in the way");
    page->onSyncMusicSwitch(true);
    EXPECT_FALSE(page->musicSync().on());
    EXPECT_FALSE(prefs().getIsSyncMusic());
    EXPECT_FALSE(products.currentModeAttribute()->syncSettings.musicSync);

    // With the name free again the same switch goes through, so the failed attempt left no state
    // that blocks a later one.
    std::filesystem::remove_all(blocker);
    page->onSyncMusicSwitch(true);
    EXPECT_TRUE(page->musicSync().on());
    EXPECT_TRUE(products.currentModeAttribute()->syncSettings.musicSync);
}

TEST_F(ScreenModePagesTest, ASwitchDuringTheBlinkBlinksTwoSecondsFromThatSwitch) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<SyncPageState>();
    page->showPage();
    page->onSyncMusicSwitch(true);
    clock.advance(1000ms);
    page->onSyncMusicSwitch(false);
    // The time is now 2500 ms: the first blink would have ended at 2000, while the second, started
    // at 1000, lasts until 3000.
    clock.advance(1500ms);
    EXPECT_TRUE(page->blink().blinking()) << "the first blink's end must not end the second";
    clock.advance(500ms);
    EXPECT_FALSE(page->blink().blinking());
    EXPECT_EQ(page->blink().opacity(), 1.0);
}

TEST_F(ScreenModePagesTest, IllustrationFollowsTheSubdeviceTypes) {
    struct Case {
        std::vector<int> types;
        bool link;
        IllustrationOverlay overlay;
    };
    // A mix of types 4 and 8 takes the link picture without an overlay. Sub-devices of a single
    // type get that type's overlay, however many there are, and a manager without sub-devices gets
    // the plain picture.
    for (const auto& c : {Case{{4, 4, 8}, true, IllustrationOverlay::none}, Case{{4, 4, 4}, false, IllustrationOverlay::k5t},
                          Case{{8}, false, IllustrationOverlay::k8r}, Case{{}, false, IllustrationOverlay::none}}) {
        // The list is emptied so that just this case's manager is left to choose from.
        products.products->clear();
        addManager("H", c.types);
        const auto choice = chooseIllustration(products);
        EXPECT_EQ(choice.linkPicture, c.link) << c.types.size();
        EXPECT_EQ(choice.overlay, c.overlay) << c.types.size();
    }
}

// Keeps the back-to-front order of the layers, so comparing paths also checks the stacking.
std::vector<std::string> pathsOf(const std::vector<IllustrationLayer>& layers) {
    std::vector<std::string> paths;
    for (const auto& layer : layers) paths.push_back(layer.path);
    return paths;
}

TEST_F(ScreenModePagesTest, PicturesPerSelectionWithDarkOnesBeneathWhileBlinking) {
    using O = IllustrationOverlay;
    using S = IllustrationSet;
    struct Case {
        S set;
        IllustrationChoice choice;
        bool blinking;
        std::vector<std::string> names;  // back to front, under "assets/images/"
    };
    // While blinking, a sync or game picture is preceded by its own dark version, background pair
    // first and overlay pair on top, which makes four layers with an overlay. The white set has no
    // dark versions, so blinking changes nothing there.
    const std::vector<Case> cases{
        {S::sync, {false, O::none}, false, {"sync_computer.jpg"}},
        {S::sync, {true, O::none}, true, {"sync_computer_dark_link.jpg", "sync_computer_link.jpg"}},
        {S::sync, {false, O::lightBar}, false, {"sync_computer.jpg", "sync_nimra_zavel.png"}},
        {S::sync,
         {false, O::lightBar},
         true,
         {"sync_computer_dark.jpg", "sync_computer.jpg", "sync_nimra_zavel_dark.png", "sync_nimra_zavel.png"}},
        {S::sync,
         {false, O::k5t},
         true,
         {"sync_computer_dark.jpg", "sync_computer.jpg", "sync_nimra_k5t_dark.png", "sync_nimra_k5t.png"}},
        {S::game,
         {false, O::k8r},
         true,
         {"game_computer_dark.jpg", "game_computer.jpg", "game_nimra_k8r_dark.png", "game_nimra_k8r.png"}},
        {S::game, {false, O::lightBar}, false, {"game_computer.jpg", "game_nimra_zavel.png"}},
        {S::game, {true, O::none}, false, {"game_computer_link.jpg"}},
        {S::white, {false, O::k8r}, true, {"white_computer.jpg", "white_nimra_k8r.png"}},
        {S::white, {true, O::none}, false, {"white_computer_link.jpg"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const auto& name : c.names) expected.push_back("assets/images/" + name);
        const auto layers = illustrationLayers(c.set, c.choice, c.blinking);
        EXPECT_EQ(pathsOf(layers), expected) << c.names.back();
        for (const auto& layer : layers) {
            const bool dark = layer.path.find("_dark") != std::string::npos;
            // Only the normal pictures of the sync and game pages fade; the dark
            // ones stay beneath them at full strength.
            EXPECT_EQ(layer.fades, !dark && c.set != S::white) << layer.path;
            // The file name tells an overlay from a background, and the size and position rules
            // below depend on that.
            const bool overlay = layer.path.find("nimra") != std::string::npos;
            EXPECT_EQ(layer.height, overlay ? 1069 : 1080) << layer.path;
            // Overlays sit 2 units higher on the sync and game pages, but at 0 on the white page,
            // as backgrounds do everywhere.
            EXPECT_EQ(layer.top, overlay && c.set != S::white ? -2 : 0) << layer.path;
            EXPECT_EQ(layer.cover, !overlay && c.set == S::white) << layer.path;
        }
    }
}

TEST_F(ScreenModePagesTest, SyncPageShowsTheDarkLightBarWhileTheMusicSwitchBlinks) {
    auto bar = addBar("A", 2, 3, 6, 3, 2);
    bar->type = model::kProductTypeZavel;
    // The bar was already selected with type 1 by addBar, so it must be selected again for the new
    // type to count.
    select(bar);  // the identity follows the type
    auto page = makePage<SyncPageState>();
    page->showPage();
    const std::vector<std::string> still{"assets/images/sync_computer.jpg", "assets/images/sync_nimra_zavel.png"};
    EXPECT_EQ(pathsOf(page->pictureLayers()), still);
    page->onSyncMusicSwitch(true);
    EXPECT_EQ(pathsOf(page->pictureLayers()),
              (std::vector<std::string>{"assets/images/sync_computer_dark.jpg", "assets/images/sync_computer.jpg",
                                        "assets/images/sync_nimra_zavel_dark.png",
                                        "assets/images/sync_nimra_zavel.png"}));
    // The dark layers last through 1999 ms and are gone at exactly 2000 ms, the moment the blink
    // ends.
    clock.advance(1999ms);
    EXPECT_EQ(page->pictureLayers().size(), 4u);
    clock.advance(1ms);
    EXPECT_EQ(pathsOf(page->pictureLayers()), still);
}

TEST_F(ScreenModePagesTest, WhitePageShowsTheSubdeviceOverlay) {
    addManager("H", {model::kProductTypeK8R});
    auto page = makePage<WhitePageState>();
    page->showPage();
    EXPECT_EQ(pathsOf(page->pictureLayers()),
              (std::vector<std::string>{"assets/images/white_computer.jpg", "assets/images/white_nimra_k8r.png"}));
}

TEST_F(ScreenModePagesTest, MovieIndexPerDeviceAndLinked) {
    auto first = addBar("A", 2, 3, 6, 3, 2);
    // The first bar has no index of its own yet, so it takes over the stored 2, which stands for
    // 4:3.
    prefs().saveMovieScreenIndex(2);
    auto page = makePage<MoviePageState>();
    page->showPage();
    EXPECT_EQ(page->aspectIndex(), 2);
    EXPECT_EQ(first->modeAttribute.movieSettings.captureLayout, ScreenCaptureColorModeEmun::movie_4_3);
    // Once the stored index has been taken over the flag is cleared, and the bar's own settings
    // count from then on.
    EXPECT_FALSE(first->modeAttribute.movieSettings.reloadFromConfig);
    page->closePage();

    auto second = addBar("B", 2, 3, 6, 3, 2);
    page->showPage();
    // This pick goes to the second bar's settings and to the shared preference, which now holds 1;
    // the first bar's settings still hold 2.
    page->selectMovieAspect(1);
    page->closePage();
    EXPECT_EQ(second->modeAttribute.movieSettings.captureLayout, ScreenCaptureColorModeEmun::movie_21_9);
    EXPECT_EQ(prefs().getMovieScreenIndex(), 1);

    select(first);
    page->showPage();
    EXPECT_EQ(page->aspectIndex(), 2) << "kept in the first bar's settings";
    page->closePage();

    // The group has mode settings separate from both bars. It is linked after the first bar's
    // second visit and starts from 2, not from the 1 picked on the second bar.
    auto& group = link();
    page->showPage();
    EXPECT_EQ(page->aspectIndex(), 2) << "the group starts from the last stored index";
    EXPECT_EQ(group.modeAttribute.movieSettings.movieScreenIndex, 2);
    EXPECT_EQ(group.modeAttribute.modeKey, "MOVIE");
}

// An index outside the range is also repaired in the preferences, so 7 is overwritten with 0,
// whereas a bad sync brightness stays in the file.
TEST_F(ScreenModePagesTest, StoredMovieIndexOutsideTheRangeBecomes169) {
    addBar("A", 2, 3, 6, 3, 2);
    prefs().saveMovieScreenIndex(7);
    auto page = makePage<MoviePageState>();
    page->showPage();
    EXPECT_EQ(page->aspectIndex(), 0);
    EXPECT_EQ(prefs().getMovieScreenIndex(), 0);
    EXPECT_EQ(products.currentModeAttribute()->movieSettings.captureLayout, ScreenCaptureColorModeEmun::movie_16_9);
}

TEST_F(ScreenModePagesTest, WhitePresetsAtABrightness) {
    struct Case {
        int index;
        double brightness;
        RgbColor expected;
    };
    addBar("A", 2, 3, 6, 3, 2);
    // The last case repeats preset 2 at half brightness, where the preset's colour is scaled
    // before it is sent.
    for (const auto& c : {Case{0, 1.0, {230, 200, 255}}, Case{1, 1.0, {255, 220, 220}}, Case{2, 1.0, {255, 120, 10}},
                          Case{2, 0.5, RgbColor{255, 120, 10}.setBrightness(0.5)}}) {
        auto page = makePage<WhitePageState>();
        // The brightness is set before the preset is picked because the colour sent by the pick is
        // what gets checked.
        page->setWhiteBrightness(c.brightness, false);
        page->selectWhitePreset(c.index, true);
        // One colour fills all 2 + 3 + 6 + 3 + 2 = 16 LEDs.
        EXPECT_EQ(flatSides(deviceThread.last()), std::vector<RgbColor>(16, c.expected)) << c.index;
        EXPECT_EQ(prefs().getCoolWarmIndexKey(), c.index);
    }
}

TEST_F(ScreenModePagesTest, WhiteFirstShowSendsCoolAtFullBrightnessAfter500ms) {
    addBar("A", 2, 3, 6, 3, 2);
    auto page = makePage<WhitePageState>();
    page->showPage();
    // Showing the page takes over the mode and pauses the screen worker at once; only the first
    // colour waits for the 500 ms.
    EXPECT_EQ(products.currentModeAttribute()->modeKey, "WHITE");
    EXPECT_EQ(workers.stateOf(engine::kScreenWorkerName), "pause");
    clock.advance(499ms);
    EXPECT_TRUE(deviceThread.requests.empty());
    clock.advance(1ms);
    ASSERT_EQ(deviceThread.requests.size(), 1u);
    EXPECT_EQ(flatSides(deviceThread.last()), std::vector<RgbColor>(16, RgbColor{230, 200, 255}));
    EXPECT_EQ(page->brightness(), 1.0);
}

// A page is set up before it shows, so not even its first drawing shows a default.
TEST_F(ScreenModePagesTest, ThePagesFirstDrawingShowsTheStoredBrightness) {
    prefs().saveWhiteValueKey(0.4);
    prefs().saveSyncLightRate(30);
    addBar("A", 2, 3, 6, 3, 2);

    // What each drawing of a page, from its creation on, shows.
    auto drawingsOf = [](shell::BasePageState& page, const std::function<double()>& shown) {
        std::vector<double> drawn;
        // The rebuild callback stands in for drawing: it records the value visible at that moment,
        // so a default shown before loading would appear in the list.
        page.setRebuild([&] { drawn.push_back(shown()); });
        page.create();
        // The callback refers to local variables of this lambda, so it must be removed before they
        // go out of scope.
        page.setRebuild({});
        return drawn;
    };
    // These pages are built directly because makePage would run create before the recording
    // callback is in place.
    WhitePageState white(language, clock, services(true));
    SyncPageState sync(language, clock, services(true));
    const std::vector<double> whiteDrawn = drawingsOf(white, [&] { return white.brightness(); });
    const std::vector<double> syncDrawn = drawingsOf(sync, [&] { return sync.brightnessPercent(); });
    // Without at least one drawing the loops below would check nothing and still pass.
    EXPECT_FALSE(whiteDrawn.empty());
    EXPECT_FALSE(syncDrawn.empty());
    for (double drawn : whiteDrawn) EXPECT_EQ(drawn, 0.4);
    for (double drawn : syncDrawn) EXPECT_EQ(drawn, 30.0);
}

TEST_F(ScreenModePagesTest, WhiteTakesTheLedCountAtEachSendAndRepairsStoredValues) {
    // Both stored values are out of range: preset 9 falls back to 0, and brightness 0.01 to the
    // default 1.0 and not to the slider's lower end.
    prefs().saveCoolWarmIndexKey(9);
    prefs().saveWhiteValueKey(0.01);
    auto page = makePage<WhitePageState>();
    EXPECT_EQ(page->presetIndex(), 0);
    EXPECT_EQ(page->brightness(), 1.0) << "below the slider: the default, full brightness";
    addBar("A", 1, 1, 2, 1, 1);  // chosen after the page was built
    page->sendWhite();
    // The page was built without a product, so the count 1 + 1 + 2 + 1 + 1 = 6 can only come from
    // the bar selected at the time of sending.
    EXPECT_EQ(flatSides(deviceThread.last()).size(), 6u);
    page->endBrightnessDrag(0.5);
    EXPECT_EQ(prefs().getWhiteValueKey(), 0.5);
}

TEST_F(ScreenModePagesTest, WhiteLinkedSendsTheGroupCounts) {
    addBar("A", 2, 3, 6, 3, 2);
    link();
    auto page = makePage<WhitePageState>();
    page->sendWhite();
    const auto& sides = *deviceThread.last().sides;
    EXPECT_EQ(sides.bindProductId, "999999-linkName");
    // The bar alone has 16 LEDs, so 32 shows that the zone counts come from the group and not from
    // the bar selected before linking.
    EXPECT_EQ(flatSides(deviceThread.last()).size(), 32u) << "the group's zone counts";
}

}  // namespace
}  // namespace luxa::pages::test
