#pragma once
// The lighting mode of a product (or of the linked group) and the settings of its
// screen-driven modes. Plain data: the running effects of a product live in the
// lighting engine, keyed by its identity, so copying a product copies no timer.

#include <optional>
#include <string>

#include "model/Enums.h"
#include "model/ModeEntry.h"

namespace luxa::model {

// Mode keys as stored on a ModeAttribute; "NULL" means no mode chosen yet.
inline constexpr const char* kModeNull = "NULL";
inline constexpr const char* kModeSync = "SYNC";
inline constexpr const char* kModeMovie = "MOVIE";
inline constexpr const char* kModeGame = "GAME";
inline constexpr const char* kModeWhite = "WHITE";
inline constexpr const char* kModeColor = "COLOR";
inline constexpr const char* kModeScene = "SCENE";
inline constexpr const char* kModeMusic = "MUSIC";
inline constexpr const char* kModeSpecialDeviceScene = "SPECIAL_DEVICE_SCENE";

struct ScreenModeSettings {
    // The mode page fills these settings from the preferences the first time it
    // shows them, then clears the flag.
    bool reloadFromConfig = true;
    double brightness = 1.0;  // 0-1
    double smoothing = 0.65;  // put into every colour request of the mode
    bool musicSync = false;
    ScreenCaptureColorModeEmun captureLayout = ScreenCaptureColorModeEmun::multiGrid;
};

struct SyncModeSettings : ScreenModeSettings {};

struct MovieModeSettings : ScreenModeSettings {
    int movieScreenIndex = 0;  // chosen picture aspect
};

struct GameModeSettings : ScreenModeSettings {
    std::optional<GameModel> gameModel;  // the selected game
};

struct ModeAttribute {
    std::string modeKey = kModeNull;
    SyncModeSettings syncSettings;
    MovieModeSettings movieSettings;
    GameModeSettings gameSettings;
};

}  // namespace luxa::model
