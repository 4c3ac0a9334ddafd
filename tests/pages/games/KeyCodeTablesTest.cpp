/*
 * Pins down the key code table, the labels made from codes, the layout of the on-screen keyboard
 * and the lists of template names. Most checks compare with literal values, so changing a code, a
 * label or a width in the tables must be matched here. The tables are constant and share no state,
 * which lets the tests run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "pages/editors/TemplateNames.h"
#include "model/ModeEntry.h"
#include "pages/games/KeyMouseCodeOutputMap.h"

namespace luxa::pages {
namespace {

// The first entry is a blank with code -1, ahead of the real keys. Codes must be unique because
// labels are also looked up by code, and a repeated one would make that answer ambiguous. insert()
// reports false for a value already in the set, which names the offending key.
TEST(KeyCodeTables, KeyMapHasTheWindowsCodesInOrderWithoutDuplicates) {
    const auto& map = KeyMouseCodeOutputMap::keyCodeMap();
    ASSERT_EQ(map.size(), 120u);
    EXPECT_EQ(map.front().first, " ");
    EXPECT_EQ(map.front().second.value, -1);
    EXPECT_EQ(map[1].first, "VK_BACK");
    EXPECT_EQ(map.back().first, "Z");
    std::set<int> values;
    for (const auto& [name, entry] : map) EXPECT_TRUE(values.insert(entry.value).second) << name;

    struct Case {
        const char* name;
        int value;
        const char* label;
    };
    // An empty label is a valid entry: VK_OEM_8 and VK_DIVIDE are found and simply have no text.
    // The space at the end of "Stop Media " belongs to the label.
    const Case cases[] = {
        {"VK_BACK", 8, "BackSpace"},    {"VK_RETURN", 13, "Enter"},   {"VK_SPACE", 32, "SpaceBar"},
        {"VK_SHIFT", 16, "Shift"},      {"VK_CONTROL", 17, "Ctrl"},   {"VK_MENU", 18, "Alt"},
        {"VK_LEFT", 37, "\u2190"},      {"VK_UP", 38, "\u2191"},      {"VK_RIGHT", 39, "\u2192"},
        {"VK_DOWN", 40, "\u2193"},      {"0", 48, "0"},               {"A", 65, "A"},
        {"VK_F1", 112, "F1"},           {"VK_F17", 128, "F17"},       {"VK_OEM_1", 186, ";:"},
        {"VK_OEM_3", 192, "~"},         {"VK_OEM_5", 220, "\\|"},     {"VK_OEM_8", 223, ""},
        {"VK_ATTN", 246, "Attn"},       {"VK_DIVIDE", 111, ""},       {"VK_MEDIA_STOP", 178, "Stop Media "},
        {"VK_BROWSER_HOME", 172, "Browser Start and Home"},           {"VK_PACKET", 231, "PACKET"},
    };
    for (const auto& c : cases) {
        const auto entry = KeyMouseCodeOutputMap::findKey(c.name);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(entry.has_value()) << c.name;
        EXPECT_EQ(entry->value, c.value) << c.name;
        EXPECT_EQ(entry->label, c.label) << c.name;
    }
    // Ties the model's default binding key to the table, so that the two cannot drift apart.
    EXPECT_EQ(KeyMouseCodeOutputMap::findKey("A")->value, model::kDefaultBindingKeyCode);
}

TEST(KeyCodeTables, LabelRuleCoversKeysMouseCodesAndUnknownCodes) {
    EXPECT_EQ(keyNamesOf({17, 65}), (std::vector<std::string>{"Ctrl", "A"}));
    EXPECT_EQ(keyNamesOf({17, -10}), (std::vector<std::string>{"Ctrl", "Left mouse button pressed"}));
    struct Case {
        int code;
        const char* label;
    };
    // Codes -10 and -12 share a label, as do -11 and -13, and 107 and 187 both read "+", so a
    // label cannot be turned back into a code. Unknown codes such as 255 or -5 give an empty
    // label, just as the known key 223 does.
    const Case cases[] = {{-10, "Left mouse button pressed"}, {-11, "Right mouse button pressed"},
                          {-12, "Left mouse button pressed"}, {-13, "Right mouse button pressed"},
                          {-1, " "},   {223, ""}, {111, ""}, {255, ""}, {-5, ""}, {0, ""},
                          {37, "\u2190"}, {40, "\u2193"}, {107, "+"}, {187, "+"}};
    for (const auto& c : cases) EXPECT_EQ(keyNameOf(c.code), c.label) << c.code;
}

TEST(KeyCodeTables, KeyboardRowsHoldFiftyFivePickableKeysAndSixBlanks) {
    const auto rows = keyboardRows();
    ASSERT_EQ(rows.size(), 5u);
    const int units[] = {16, 16, 17, 18, 15};
    int enabled = 0;
    int blanks = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rowUnits(rows[r]), units[r]) << r;
        // The conditional yields the counter itself, so the increment reaches either the enabled
        // or the blank count. Together they cover all 61 cells.
        for (const auto& cell : rows[r]) (cell.enabled ? enabled : blanks)++;
    }
    EXPECT_EQ(enabled, 55);
    EXPECT_EQ(blanks, 6);
    EXPECT_EQ(rows[0].front().label, "~");
    EXPECT_EQ(rows[1].back().label, "\\|");
    EXPECT_FALSE(rows[3].back().enabled);
    // A blank cell has a width too and counts towards its row's units; this one fills the last
    // four of the 18.
    EXPECT_EQ(rows[3].back().widthUnits, 4);
    EXPECT_EQ(rows[4][3].code, 32);
    EXPECT_EQ(rows[4][3].widthUnits, 8);
    // A name missing from the table throws instead of making a blank cell, so a misspelt key in
    // the layout shows up at once.
    EXPECT_THROW(makeKeyCell("VK_NOT_A_KEY", 1), std::logic_error);
}

TEST(TemplateNamesTest, ListsAndTheFallbackIndex) {
    EXPECT_EQ(TemplateNames::colorTemplateNames().size(), 9u);
    EXPECT_EQ(TemplateNames::keyTemplateNames().size(), 7u);
    EXPECT_EQ(TemplateNames::musicTemplateNames().size(), 7u);
    EXPECT_EQ(TemplateNames::sceneTemplateNames().size(), 5u);
    EXPECT_EQ(templateIndexOf(TemplateNames::colorTemplateNames(), "DefaultTemplateName"), 0);
    EXPECT_EQ(templateIndexOf(TemplateNames::colorTemplateNames(), "AllOneDynamicColorTemplate"), 2);
    EXPECT_EQ(templateIndexOf(TemplateNames::musicTemplateNames(), "DefaultTemplateName"), 0);
    // The function translates one name and hands the others back. Label 1 shows that it is
    // applied, label 0 that untranslated names pass through in the same order.
    const auto labels = templateLabels(TemplateNames::sceneTemplateNames(), [](const std::string& name) {
        return name == "MarqueeSceneTemplate" ? std::string("Horse Race Lamp") : name;
    });
    EXPECT_EQ(labels[1], "Horse Race Lamp");
    EXPECT_EQ(labels[0], "EmptySceneTemplate");
}

}  // namespace
}  // namespace luxa::pages
