#pragma once
// Per game executable preferences, and the user's mounting of type 9 light bars.

#include <string>
#include <vector>

#include "model/Enums.h"
#include "model/store/Json.h"

namespace luxa::model {

// Keyed by exeName (exact, case-sensitive).
struct GamePreference {
    std::string exeName;     // the game executable's file name
    std::string exeImgPath;  // saved icon of the executable
    bool isAutoGame = false;  // switch to the game mode when the executable starts
    double speedRate = 0.65;
    int gameModeId = 0;  // id of the GameModel to use; 0 = none chosen
    bool isMusicSync = false;
};

// Keyed by id, the light bar's product identity.
struct LightBarUserConfig {
    std::string id;
    bool isReversal = false;  // mounted the reversed way
    bool isLeftRightReversal = false;
};

// The directions a light bar is placed with: reversed mounting and normal.
inline constexpr LightEffectDirectionEnum kReversedLightBarDirection =
    LightEffectDirectionEnum::leftOrderRightReversal;
inline constexpr LightEffectDirectionEnum kNormalLightBarDirection =
    LightEffectDirectionEnum::rightOrderLeftReversal;

// All six keys required and strictly typed ("speedRate" a real with a fraction
// part); one fault fails the whole list (ConfigParseError).
std::vector<GamePreference> parseGamePreferenceList(const Json& list);
Json serializeGamePreferences(const std::vector<GamePreference>& preferences);

// "id" (absent or null: ""), "isReversal" and "isLeftRightReversal" (absent or
// null: false); another type fails the whole list.
std::vector<LightBarUserConfig> parseLightBarConfigs(const Json& list);
Json serializeLightBarConfigs(const std::vector<LightBarUserConfig>& configs);

}  // namespace luxa::model
