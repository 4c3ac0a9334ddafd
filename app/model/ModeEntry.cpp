/*
 * Reads, writes and creates the entries of the music, scene and game lists. Music and scene
 * entries share one set of templates, so a key changed there changes both formats; games have
 * their own pair of functions because they nest key bindings, each with an effect. Parsers return
 * a list only when the whole of it was read. The creating functions draw a free id and return the
 * new entry without adding it to a list, which is left to the caller.
 */
#include "model/ModeEntry.h"

#include "model/store/JsonValues.h"

namespace luxa::model {
namespace {

// The speed sliders of the effect and key editors.
const OfferedValues kOfferedEffectSpeeds = OfferedValues::range(0, 100);

// The id is checked only against `existing`, so the span must hold every entry it may not collide
// with. Two entries created before either is added are not checked against each other.
template <class Entry>
Entry newEffectEntry(std::span<const Entry> existing, const char* name) {
    Entry entry;
    entry.id = drawUniqueId(existing);
    entry.name = name;
    entry.colors = {RgbColor::random()};
    return entry;
}

// Works for an entry type that has all the fields set below; `key` is the name under which the
// list is checked.
template <class Entry>
std::vector<Entry> parseEffectEntries(const Json& list, std::string_view key) {
    requireList(list, key);
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (const auto& element : list) {
        requireObject(element, "an entry");
        Entry entry;
        entry.id = readInt(element, "id");
        entry.name = readString(element, "name");
        entry.colors = readColorList(requireField(element, "colors"), "colors");
        entry.colorTransform = readString(element, "colorTransform");
        entry.effectTransform = readString(element, "effectTransform");
        // The default comes from a fresh Entry, so each entry type keeps its own and the number is
        // not repeated here.
        entry.speed = readOfferedInt(element, "speed", kOfferedEffectSpeeds, Entry{}.speed);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes the keys parseEffectEntries reads, and gives an empty array for an empty span.
template <class Entry>
Json serializeEffectEntries(std::span<const Entry> entries) {
    Json list = Json::array();
    for (const auto& entry : entries) {
        Json json = Json::object();
        json["id"] = entry.id;
        json["name"] = entry.name;
        json["colors"] = colorListToJson(entry.colors);
        json["colorTransform"] = entry.colorTransform;
        json["effectTransform"] = entry.effectTransform;
        json["speed"] = entry.speed;
        list.push_back(std::move(json));
    }
    return list;
}

// The effect has no id or name of its own: it is stored inside its key binding and read once for
// each of them.
KeyMouseEffectConfig parseKeyEffect(const Json& value) {
    requireObject(value, "KeyMouseEffect");
    KeyMouseEffectConfig effect;
    effect.colorRgbs = readColorList(requireField(value, "colorRgbs"), "colorRgbs");
    effect.colorTemplate = readString(value, "colorTemplate");
    effect.effectTransform = readString(value, "effectTransform");
    effect.speed = readOfferedInt(value, "speed", kOfferedEffectSpeeds, KeyMouseEffectConfig{}.speed);
    return effect;
}

}  // namespace

std::vector<MusicModeEntry> parseMusicModes(const Json& list) {
    return parseEffectEntries<MusicModeEntry>(list, "musics");
}

std::vector<SceneModeEntry> parseSceneModes(const Json& list) {
    return parseEffectEntries<SceneModeEntry>(list, "scenes");
}

Json serializeModeEntries(std::span<const MusicModeEntry> entries) {
    return serializeEffectEntries(entries);
}

Json serializeModeEntries(std::span<const SceneModeEntry> entries) {
    return serializeEffectEntries(entries);
}

std::vector<GameModel> parseGameModels(const Json& list) {
    requireList(list, "game");
    std::vector<GameModel> games;
    games.reserve(list.size());
    for (const auto& element : list) {
        requireObject(element, "a game");
        GameModel game;
        // An empty list adds nothing in the loop, so a parsed game can have no bindings, while one
        // from newGameModel starts with one.
        const auto& bindings = requireList(requireField(element, "gameKeyModelList"), "gameKeyModelList");
        for (const auto& item : bindings) {
            requireObject(item, "a key binding");
            GameKeyModel binding;
            binding.effect = parseKeyEffect(requireField(item, "KeyMouseEffect"));
            binding.keys = readIntList(requireField(item, "keys"), "keys");
            binding.result = readInt(item, "result");
            binding.isKeyboard = readBool(item, "isKeyboard");
            game.gameKeyModelList.push_back(std::move(binding));
        }
        // Read after the bindings, so when a binding and the id are both faulty, the binding's
        // fault is the one raised.
        game.id = readInt(element, "id");
        game.name = readString(element, "name");
        games.push_back(std::move(game));
    }
    return games;
}

Json serializeGameModels(std::span<const GameModel> games) {
    Json list = Json::array();
    for (const auto& game : games) {
        Json bindings = Json::array();
        for (const auto& binding : game.gameKeyModelList) {
            // Built first and then moved into the binding's object, giving the nesting that
            // parseGameModels expects: game, gameKeyModelList, KeyMouseEffect.
            Json effect = Json::object();
            effect["colorRgbs"] = colorListToJson(binding.effect.colorRgbs);
            effect["colorTemplate"] = binding.effect.colorTemplate;
            effect["effectTransform"] = binding.effect.effectTransform;
            effect["speed"] = binding.effect.speed;
            Json json = Json::object();
            json["keys"] = binding.keys;
            json["result"] = binding.result;
            json["isKeyboard"] = binding.isKeyboard;
            json["KeyMouseEffect"] = std::move(effect);
            bindings.push_back(std::move(json));
        }
        Json json = Json::object();
        json["id"] = game.id;
        json["name"] = game.name;
        json["gameKeyModelList"] = std::move(bindings);
        list.push_back(std::move(json));
    }
    return list;
}

// Sets only the two colours, drawn independently of each other; the templates and the speed keep
// the defaults of the struct.
KeyMouseEffectConfig KeyMouseEffectConfig::create() {
    KeyMouseEffectConfig effect;
    effect.colorRgbs = {RgbColor::random(), RgbColor::random()};
    return effect;
}

MusicModeEntry newMusicModel(std::span<const MusicModeEntry> existing) {
    return newEffectEntry(existing, "Music");
}

SceneModeEntry newSceneModel(std::span<const SceneModeEntry> existing) {
    return newEffectEntry(existing, "Scene");
}

GameModel newGameModel(std::span<const GameModel> existing) {
    GameModel game;
    game.id = drawUniqueId(existing);
    game.name = "Game";
    // The game has no bindings yet, so there is no list to check the new result against.
    game.gameKeyModelList = {newGameKeyItem()};
    return game;
}

GameKeyModel newGameKeyItem(std::span<const GameKeyModel> existing) {
    GameKeyModel binding;
    binding.keys = {kDefaultBindingKeyCode};
    // Calls drawEntryId directly because `result` must be unique here, while drawUniqueId compares
    // `id`. With results 5 and 7 in use, a draw of 7 is repeated; 0 is never given. The lambda
    // copies only the span, which is enough as it runs within this call.
    binding.result = drawEntryId([existing](int result) {
        for (const auto& other : existing) {
            if (other.result == result) return true;
        }
        return false;
    });
    binding.effect = KeyMouseEffectConfig::create();
    binding.isKeyboard = true;
    return binding;
}

}  // namespace luxa::model
