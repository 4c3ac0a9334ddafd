/*
 * Drives the effect editor page for both kinds of effect with a fake clock and fake operations, so
 * the timing of previews is exact and each applied entry can be inspected. Edits go into the
 * page's own entry and reach the lights as throttled previews; save() writes the entry to the
 * user's list, while back() drops it. The fixture collects error keys and pop results through the
 * view hooks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeEffectModeOps.h"
#include "FakeScheduler.h"
#include "pages/effects/EffectEditorPageState.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;
using test::fakeEntry;
using test::FakeEffectModeOps;

class EditorFixture : public ::testing::TestWithParam<EffectKind> {
protected:
    const EffectTwin& twin() const { return twinOf(GetParam()); }

    // An editor that is already open is destroyed by the assignment, after the new one is
    // constructed and before create() runs on it. The hooks are set before create(). The 4 is the
    // index that coverIndex() gives back.
    void open(model::ModeEntry entry, bool isEdit = true) {
        page = std::make_unique<EffectEditorPageState>(twin(), language, clock, &ops, throttle, std::move(entry),
                                                       isEdit, 4);
        page->setViewHooks({[this](const std::string& key) { errors.push_back(key); },
                            [this](bool saved) { pops.push_back(saved); }});
        page->create();
    }
    // A colour the sliders read back as hue 120, saturation 0.5, value 0.8.
    static model::RgbColor green() { return model::RgbColor::fromHsv(120, 0.5, 0.8); }
    static model::RgbColor onlyColorOf(const model::ModeEntry& entry, std::size_t i) { return entry.colors.at(i); }

    // The order matters: throttle is built from clock, and page comes after the clock, language,
    // throttle and ops it was given, so it is destroyed before them.
    luxa::test::FakeScheduler clock;
    shell::LanguageState language{1};
    model::KeyedThrottle throttle{clock};
    FakeEffectModeOps ops;
    std::unique_ptr<EffectEditorPageState> page;
    std::vector<std::string> errors;
    std::vector<bool> pops;
};

// Runs each TEST_P twice, with Music or Scene at the end of its name.
INSTANTIATE_TEST_SUITE_P(Twins, EditorFixture, ::testing::Values(EffectKind::music, EffectKind::scene),
                         [](const auto& info) { return info.param == EffectKind::music ? "Music" : "Scene"; });

TEST_P(EditorFixture, OpensOnTheEntryWithTheSlidersOnItsFirstColourAndPreviewsAfter50ms) {
    open(fakeEntry(100, "Mine", {green(), {0, 0, 255}}));
    EXPECT_TRUE(page->hasBackButton());
    EXPECT_EQ(page->coverIndex(), 4);
    EXPECT_EQ(page->selectedColor(), 0);
    // The margins allow for the way from HSV to RGB and back.
    EXPECT_NEAR(page->hsv().hue, 120, 1);
    EXPECT_NEAR(page->hsv().saturation, 0.5, 0.01);
    EXPECT_NEAR(page->hsv().value, 0.8, 0.01);

    // A first value move changes the first colour from what it is, not from red.
    page->moveValue(0.4);
    const model::Hsv moved = onlyColorOf(page->entry(), 0).toHsv();
    EXPECT_NEAR(moved.hue, 120, 1);
    EXPECT_NEAR(moved.saturation, 0.5, 0.02);
    EXPECT_NEAR(moved.value, 0.4, 0.01);

    // Lets the previews of the first editor run out and the throttle open again; otherwise the
    // second editor's first preview could come later than 50 ms.
    clock.advance(200ms);
    open(fakeEntry(101, "New"), false);
    ops.applied.clear();
    clock.advance(49ms);
    EXPECT_TRUE(ops.applied.empty());
    clock.advance(1ms);
    ASSERT_EQ(ops.applied.size(), 1u);
    EXPECT_EQ(ops.applied[0].id, 101);
}

TEST_P(EditorFixture, ThePreviewIsThrottledAndItsLastPositionAlwaysReachesTheLights) {
    open(fakeEntry(100, "Mine"));
    clock.advance(50ms);
    ASSERT_EQ(ops.applied.size(), 1u);

    // A quick hue drag: one preview per 100 ms, then the final position.
    for (int step = 1; step <= 12; ++step) {
        clock.advance(10ms);
        page->moveHue(step * 20.0);
    }
    page->endHue(250);
    const auto during = ops.applied.size();
    EXPECT_LE(during, 3u);
    // The end of the drag fell inside the interval, so hue 250 waits for the delayed preview,
    // which must carry the latest value and not the one that was current when it was scheduled.
    clock.advance(100ms);
    ASSERT_EQ(ops.applied.size(), during + 1);
    EXPECT_NEAR(ops.applied.back().colors[0].toHsv().hue, 250, 1);
    clock.advance(500ms);
    EXPECT_EQ(ops.applied.size(), during + 1);  // nothing more to show

    // Between previews no two are closer than the interval.
    clock.advance(30ms);
    // More than 100 ms have passed since the last preview, so this one goes out at once. The
    // fraction is cut off, not rounded: 70.9 becomes 70.
    page->endSpeed(70.9);
    EXPECT_EQ(ops.applied.back().speed, 70);
}

TEST_P(EditorFixture, ThePreviewKeyIsSharedWithOthersOfTheSameKey) {
    open(fakeEntry(100, "Mine"));
    clock.advance(200ms);
    const auto before = ops.applied.size();
    // Takes the slot as another user of the same key would. The pick that follows is held back and
    // applied when the interval has passed, not lost.
    ASSERT_TRUE(throttle.tryPass(twin().editorStateName, kEffectPreviewIntervalMs));
    page->pickColorTemplate(2);
    EXPECT_EQ(ops.applied.size(), before);
    clock.advance(100ms);
    ASSERT_EQ(ops.applied.size(), before + 1);
    EXPECT_EQ(ops.applied.back().colorTransform, "AllOneDynamicColorTemplate");
}

TEST_P(EditorFixture, ChipsAddAndRemoveKeepBetweenOneAndEightColours) {
    open(fakeEntry(100, "Mine", {{255, 0, 0}, green()}));
    page->tapChip(1);
    EXPECT_NEAR(page->hsv().hue, 120, 1);
    // Two colours and ten additions would be twelve; the list stops at eight, and the colour added
    // last stays selected.
    for (int i = 0; i < 10; ++i) page->addColor();
    EXPECT_EQ(page->entry().colors.size(), 8u);
    EXPECT_EQ(page->selectedColor(), 7);

    // Removing the first while it is selected keeps index 0; the sliders follow.
    page->tapChip(0);
    // Red goes and green moves to index 0. The selected index stays the same although its colour
    // changed, so the sliders have to be read again.
    page->removeColor();
    EXPECT_EQ(page->selectedColor(), 0);
    EXPECT_NEAR(page->hsv().hue, 120, 1);
    while (page->entry().colors.size() > 1) page->removeColor();
    // With one colour left the call does nothing, so an entry is not left without colours.
    page->removeColor();
    EXPECT_EQ(page->entry().colors.size(), 1u);
    // Colour edits wait for the next preview.
    const auto applied = ops.applied.size();
    page->addColor();
    EXPECT_EQ(ops.applied.size(), applied);
}

TEST_P(EditorFixture, TemplatePicksStoreTheNamesOfTheirLists) {
    open(fakeEntry(100, "Mine"));
    // The two kinds have different lists of light templates, so each uses an index and name of its
    // own.
    page->pickLightTemplate(twin().kind == EffectKind::music ? 3 : 1);
    EXPECT_EQ(page->entry().effectTransform,
              twin().kind == EffectKind::music ? "EnterTheCornerMusicTemplate" : "MarqueeSceneTemplate");
    page->pickLightTemplate(99);  // outside the list: unchanged
    page->pickColorTemplate(-1);
    // Still the default, so the index of -1 was ignored in the same way as the 99.
    EXPECT_EQ(page->entry().colorTransform, model::kDefaultTemplateName);
    page->setName("Renamed");
    EXPECT_EQ(page->entry().name, "Renamed");
}

TEST_P(EditorFixture, SaveWritesTheFileShapeAppendsNewAndReplacesInPlace) {
    // Ids 100 and 101 are taken, so the new entry with 102 has no match and goes to the end, at
    // index 2.
    ops.user = {fakeEntry(100, "First"), fakeEntry(101, "Second")};
    open(fakeEntry(102, twin().kind == EffectKind::music ? "Music" : "Dynamic Theme"), false);
    EXPECT_TRUE(page->save());
    EXPECT_EQ(pops, (std::vector<bool>{true}));
    EXPECT_TRUE(page->popsWithResult());
    const model::Json file = ops.userFile();
    ASSERT_EQ(file.size(), 3u);
    const auto& stored = file.at(2);
    EXPECT_EQ(stored.at("id"), 102);
    EXPECT_EQ(stored.at("name"), twin().kind == EffectKind::music ? "Music" : "Dynamic Theme");
    // Nothing was edited after open(), so the stored values are those the entry was opened with.
    // Comparing whole JSON values fixes the key names as well.
    EXPECT_EQ(stored.at("colors"), model::Json::parse(R"([{"r":255,"g":0,"b":0}])"));
    EXPECT_EQ(stored.at("colorTransform"), "DefaultTemplateName");
    EXPECT_EQ(stored.at("effectTransform"), "DefaultTemplateName");
    EXPECT_EQ(stored.at("speed"), 50);

    // Reopens the first stored entry as an edit. open() passes index 4 here too, yet entry 0 is
    // replaced and the count stays 3, so the place in the file does not come from that index.
    open(ops.user[0]);
    page->setName("Edited");
    EXPECT_TRUE(page->save());
    ASSERT_EQ(ops.user.size(), 3u);
    EXPECT_EQ(ops.user[0].name, "Edited");
}

TEST_P(EditorFixture, ASaveThatCannotBeWrittenShowsAnErrorAndStays) {
    ops.writable = false;
    open(fakeEntry(100, "Mine"));
    EXPECT_FALSE(page->save());
    // The hook receives a language key, not a finished text. Without a pop the editor stays open,
    // and the edits are not lost.
    EXPECT_EQ(errors, (std::vector<std::string>{"effect_mode_error_save"}));
    EXPECT_TRUE(pops.empty());
    EXPECT_FALSE(page->popsWithResult());
}

TEST_P(EditorFixture, BackStoresNothingAndCancelsAPendingPreview) {
    open(fakeEntry(100, "Mine"));
    // The first preview ran at 50 ms, so the move at 60 ms falls inside the interval and leaves a
    // preview waiting. back() must cancel it, or it would reach the lights after the page has
    // gone.
    clock.advance(60ms);
    page->moveHue(200);
    const auto applied = ops.applied.size();
    page->back();
    clock.advance(300ms);
    EXPECT_EQ(pops, (std::vector<bool>{false}));
    EXPECT_EQ(ops.applied.size(), applied);
    EXPECT_TRUE(ops.user.empty());
}

TEST_P(EditorFixture, TheEditorsControllerIsInPlaceOnlyWhileItIsOpen) {
    // Picks the two controller calls out of the log, since applied entries are logged there as
    // well.
    const auto controllerCalls = [this] {
        std::vector<std::string> calls;
        for (const auto& call : ops.log) {
            if (call == "install" || call == "restore") calls.push_back(call);
        }
        return calls;
    };
    open(fakeEntry(100, "Mine"));
    EXPECT_EQ(controllerCalls(), (std::vector<std::string>{"install"}));
    clock.advance(60ms);
    page->moveHue(10);
    page->closePage();
    EXPECT_EQ(controllerCalls().back(), "restore");
    const auto applied = ops.applied.size();
    clock.advance(300ms);
    EXPECT_EQ(ops.applied.size(), applied);  // no preview outlives the editor

    // Gone without a close: the controller is restored all the same, once.
    open(fakeEntry(101, "Other"));
    page.reset();
    // One pair for each editor: the first was restored by closePage(), and its later destruction
    // inside open() did not restore a second time.
    EXPECT_EQ(controllerCalls(), (std::vector<std::string>{"install", "restore", "install", "restore"}));
}

}  // namespace
}  // namespace luxa::pages
