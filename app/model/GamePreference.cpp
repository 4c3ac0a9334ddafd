/*
 * Converts game preferences and light bar mountings between JSON lists and vectors, with one
 * parser and one serializer for each record type. A parser fills a local vector and returns it
 * only after the last element was read, so a throw midway leaves the caller no partial list. Each
 * serializer writes the same keys its parser reads, so a key renamed on one side must be renamed
 * on the other.
 */
#include "model/GamePreference.h"

#include "model/IdentifiedEntry.h"
#include "model/PreferencesService.h"
#include "model/store/JsonValues.h"

namespace luxa::model {

std::vector<GamePreference> parseGamePreferenceList(const Json& list) {
    requireList(list, "gamePreferences");
    std::vector<GamePreference> preferences;
    preferences.reserve(list.size());
    for (const auto& element : list) {
        requireObject(element, "a game preference");
        GamePreference preference;
        preference.exeName = readString(element, "exeName");
        preference.exeImgPath = readString(element, "exeImgPath");
        preference.isAutoGame = readBool(element, "isAutoGame");
        preference.speedRate = readOfferedReal(element, "speedRate", offeredSpeedRates(), kDefaultSpeedRate);
        // The range starts at 0 because that means no game chosen, and ends at 9999998, the
        // largest id drawEntryId can return.
        preference.gameModeId = readOfferedInt(element, "gameModeId", OfferedValues::range(0, kEntryIdBound - 1), 0);
        preference.isMusicSync = readBool(element, "isMusicSync");
        preferences.push_back(std::move(preference));
    }
    return preferences;
}

Json serializeGamePreferences(const std::vector<GamePreference>& preferences) {
    // Starts as an array, so that an empty vector still gives the list that the parser requires.
    Json list = Json::array();
    for (const auto& preference : preferences) {
        Json json = Json::object();
        json["exeName"] = preference.exeName;
        json["exeImgPath"] = preference.exeImgPath;
        json["isAutoGame"] = preference.isAutoGame;
        json["speedRate"] = preference.speedRate;
        json["gameModeId"] = preference.gameModeId;
        json["isMusicSync"] = preference.isMusicSync;
        list.push_back(std::move(json));
    }
    return list;
}

std::vector<LightBarUserConfig> parseLightBarConfigs(const Json& list) {
    requireList(list, "NimraZavel");
    std::vector<LightBarUserConfig> configs;
    configs.reserve(list.size());
    for (const auto& element : list) {
        LightBarUserConfig config;
        // These keys may be missing, unlike those of a game preference: an element with only an id
        // gives a bar with both flags false.
        config.id = readOptionalString(element, "id");
        config.isReversal = readOptionalBool(element, "isReversal");
        config.isLeftRightReversal = readOptionalBool(element, "isLeftRightReversal");
        configs.push_back(std::move(config));
    }
    return configs;
}

Json serializeLightBarConfigs(const std::vector<LightBarUserConfig>& configs) {
    Json list = Json::array();
    for (const auto& config : configs) {
        Json json = Json::object();
        json["id"] = config.id;
        json["isReversal"] = config.isReversal;
        json["isLeftRightReversal"] = config.isLeftRightReversal;
        list.push_back(std::move(json));
    }
    return list;
}

}  // namespace luxa::model
