#pragma once
// Music and scene effect entries, and the game entries with their key bindings.

#include <span>
#include <string>
#include <vector>

#include "model/IdentifiedEntry.h"
#include "model/RgbColor.h"
#include "model/store/Json.h"

namespace luxa::model {

inline constexpr const char* kDefaultTemplateName = "DefaultTemplateName";

// One music or scene effect. A new entry (newMusicModel / newSceneModel) has a
// random id, one random colour, both template names "DefaultTemplateName" and
// speed 50.
struct ModeEntry : IdentifiedEntry {
    std::string name;
    std::vector<RgbColor> colors;
    std::string colorTransform = kDefaultTemplateName;   // colour template name
    std::string effectTransform = kDefaultTemplateName;  // light template name
    int speed = 50;
};

struct MusicModeEntry : ModeEntry {};
struct SceneModeEntry : ModeEntry {};

// The effect of one key binding.
struct KeyMouseEffectConfig {
    std::vector<RgbColor> colorRgbs;
    std::string colorTemplate = kDefaultTemplateName;
    std::string effectTransform = kDefaultTemplateName;
    int speed = 50;

    // Two random colours, default template names, speed 50.
    static KeyMouseEffectConfig create();
};

// One key binding of a game.
struct GameKeyModel {
    // Windows virtual-key codes; -10 and -11 stand for the left and right mouse button.
    std::vector<int> keys;
    // The number the key hook reports when the key set is pressed.
    int result = 0;
    KeyMouseEffectConfig effect;
    bool isKeyboard = true;
};

struct GameModel : IdentifiedEntry {
    std::string name;
    std::vector<GameKeyModel> gameKeyModelList;
};

// The code of the key "A" in the key table of the game key editor.
inline constexpr int kDefaultBindingKeyCode = 65;

// New records. Each id (and binding result) is random, not 0, and unique among
// the ids of `existing`.
MusicModeEntry newMusicModel(std::span<const MusicModeEntry> existing = {});
SceneModeEntry newSceneModel(std::span<const SceneModeEntry> existing = {});
// Name "Game" and one new binding.
GameModel newGameModel(std::span<const GameModel> existing = {});
// Keys [65], a result unique among the results of `existing`, a new effect,
// keyboard.
GameKeyModel newGameKeyItem(std::span<const GameKeyModel> existing = {});

// File forms. Every field is required and strictly typed: one missing or
// mistyped value fails the parse of the whole list (ConfigParseError).
// Entry objects: {"id","name","colors","colorTransform","effectTransform","speed"}.
std::vector<MusicModeEntry> parseMusicModes(const Json& list);
std::vector<SceneModeEntry> parseSceneModes(const Json& list);
Json serializeModeEntries(std::span<const MusicModeEntry> entries);
Json serializeModeEntries(std::span<const SceneModeEntry> entries);
// Game objects: {"id","name","gameKeyModelList"}; bindings {"keys","result",
// "isKeyboard","KeyMouseEffect"}; effects {"colorRgbs","colorTemplate",
// "effectTransform","speed"}.
std::vector<GameModel> parseGameModels(const Json& list);
Json serializeGameModels(std::span<const GameModel> games);

}  // namespace luxa::model
