/*
 * Covers the editor of a single key binding and the checks made before a game is saved. The editor
 * works directly on the binding it is given and tells its owner of changes through callbacks,
 * which the tests count. Validation is made of plain functions: one compares two key lists as
 * sets, the other returns the first fault of a game or nothing.
 */
#include <gtest/gtest.h>

#include "pages/games/GameKeyItemEditorState.h"
#include "pages/games/GameKeyValidation.h"

namespace luxa::pages {
namespace {

model::GameKeyModel binding(std::vector<int> keys, std::vector<model::RgbColor> colors = {{255, 0, 0}}) {
    model::GameKeyModel b;
    b.keys = std::move(keys);
    b.effect.colorRgbs = std::move(colors);
    return b;
}

// The callbacks capture this, so a Recorder must stay where it is and outlive the editor. The
// tests declare it first for that reason.
struct Recorder {
    int changes = 0;
    std::vector<int> expands;
    int removes = 0;
    GameKeyItemEditorState::Callbacks callbacks() {
        return {[this] { ++changes; }, [this](int i) { expands.push_back(i); }, [this] { ++removes; }};
    }
};

// Blue is chip 0, hence hue 240. Opening the editor must not count as a change, or merely looking
// at a binding would start a trial.
TEST(GameKeyItemEditor, StartsFromTheStoredKeysAndChipZero) {
    auto b = binding({17, -10}, {{0, 0, 255}, {255, 0, 0}});
    Recorder rec;
    GameKeyItemEditorState editor(b, rec.callbacks());
    EXPECT_EQ(editor.pickedCodes(), (std::vector<int>{17, -10}));
    EXPECT_DOUBLE_EQ(editor.hsv().hue, 240.0);
    EXPECT_EQ(rec.changes, 0);
}

TEST(GameKeyItemEditor, ChipsKeepOneToEightColoursAndReportOnlyRecolours) {
    auto b = binding({65}, {{255, 0, 0}, {0, 255, 0}});
    Recorder rec;
    GameKeyItemEditorState editor(b, rec.callbacks());
    // Chip 1 is green, hue 120. Removing it selects chip 0 again, and the picker follows to red,
    // hue 0.
    editor.tapChip(1);
    EXPECT_DOUBLE_EQ(editor.hsv().hue, 120.0);
    editor.removeChip();
    EXPECT_EQ(b.effect.colorRgbs.size(), 1u);
    EXPECT_EQ(editor.selectedChip(), 0);
    EXPECT_DOUBLE_EQ(editor.hsv().hue, 0.0);
    editor.removeChip();  // the last colour stays
    EXPECT_EQ(b.effect.colorRgbs.size(), 1u);
    // Starting from one colour, seven of the ten additions succeed and the rest do nothing,
    // leaving the eighth chip, index 7, selected.
    for (int i = 0; i < 10; ++i) editor.addChip();
    EXPECT_EQ(b.effect.colorRgbs.size(), 8u);
    EXPECT_EQ(editor.selectedChip(), 7);
    EXPECT_EQ(rec.changes, 0);

    editor.valueChanged(0.5);
    EXPECT_EQ(rec.changes, 1);
    // Half of 255 is 127.5, stored as 128 in an 8-bit channel, so the value read back is 128 / 255
    // and not exactly 0.5.
    EXPECT_DOUBLE_EQ(b.effect.colorRgbs[7].toHsv().value, 128.0 / 255.0);
}

TEST(GameKeyItemEditor, AnEmptyColourListGainsTheEditedColourInsteadOfWritingPastTheEnd) {
    auto b = binding({65}, {});
    Recorder rec;
    GameKeyItemEditorState editor(b, rec.callbacks());
    // With no saturation the starting colour becomes white, and the write has to create the first
    // list element to hold it.
    editor.saturationChanged(0.0);
    ASSERT_EQ(b.effect.colorRgbs.size(), 1u);
    EXPECT_EQ(b.effect.colorRgbs[0], (model::RgbColor{255, 255, 255}));
}

TEST(GameKeyItemEditor, PickersSpeedTemplatesAndHeader) {
    auto b = binding({65});
    Recorder rec;
    GameKeyItemEditorState editor(b, rec.callbacks());
    // Editing the picked codes alone does not touch the binding; pickerChanged() copies them over
    // and reports the change.
    editor.pickedCodes().push_back(-10);
    editor.pickerChanged();
    EXPECT_EQ(b.keys, (std::vector<int>{65, -10}));
    editor.pickedCodes().clear();
    EXPECT_EQ(b.keys.size(), 2u);  // the binding holds a copy

    editor.speedEnded(73.9);
    // The slider's fraction is cut off, not rounded: 73.9 becomes 73.
    EXPECT_EQ(b.effect.speed, 73);
    editor.pickColorTemplate(2);
    EXPECT_EQ(b.effect.colorTemplate, "AllOneDynamicColorTemplate");
    editor.pickKeyTemplate(6);
    EXPECT_EQ(b.effect.effectTransform, "AscendSegmentKeyMouseTemplate");
    editor.pickKeyTemplate(7);  // no such row
    EXPECT_EQ(b.effect.effectTransform, "AscendSegmentKeyMouseTemplate");
    editor.hueMoved(30.0);
    editor.hueEnded();
    // One report each for the picker, the speed, the colour template, key template 6, the hue move
    // and the hue end; the row that does not exist adds none.
    EXPECT_EQ(rec.changes, 6);

    // Tapping a closed header returns true and reports its index, 3. Tapping an open one returns
    // false and reports -1, meaning no binding is expanded.
    EXPECT_TRUE(editor.tapHeader(false, 3));
    EXPECT_FALSE(editor.tapHeader(true, 3));
    EXPECT_EQ(rec.expands, (std::vector<int>{3, -1}));
}

TEST(GameKeyValidation, SameKeySetIgnoresOrderAndDuplicatesInBothDirections) {
    struct Case {
        std::vector<int> a, b;
        bool same;
    };
    // {65, 65} against {65, 66} shows why both directions matter: each key of the first is in the
    // second, but 66 is missing from the first. Comparing sizes would fail too, since {65} and
    // {65, 65} count as the same.
    const Case cases[] = {{{65, 66}, {66, 65}, true}, {{65, 65}, {65, 66}, false}, {{65, 66}, {65, 65}, false},
                          {{65}, {65, 65}, true},     {{65}, {66}, false},         {{}, {}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(sameKeySet(c.a, c.b), c.same);
        EXPECT_EQ(sameKeySet(c.b, c.a), c.same);
    }
}

TEST(GameKeyValidation, FirstFaultInBindingOrder) {
    const auto game = [](std::vector<std::vector<int>> keySets) {
        model::GameModel g;
        for (auto& keys : keySets) g.gameKeyModelList.push_back(binding(std::move(keys)));
        return g;
    };
    EXPECT_EQ(validateGameModeEntry(game({})), "game_model_error_list_empty");
    // The first binding is compared with the second before the empty third one is reached; in the
    // next case the empty one comes first and wins.
    EXPECT_EQ(validateGameModeEntry(game({{65}, {65}, {}})), "game_model_error_key_same");
    EXPECT_EQ(validateGameModeEntry(game({{}, {65}, {65}})), "game_model_error_key_empty");
    EXPECT_EQ(validateGameModeEntry(game({{17, 65}, {65, 17}})), "game_model_error_key_same");
    // Sharing a key is allowed: {65} is only a part of {17, 65}, so the sets differ and no fault
    // is returned.
    EXPECT_EQ(validateGameModeEntry(game({{17, 65}, {65}})), std::nullopt);
}

}  // namespace
}  // namespace luxa::pages
