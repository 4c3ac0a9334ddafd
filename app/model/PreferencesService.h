#pragma once
// config.json: the user's 22 preferences, and the only way to read or write them.
//
// Each getter returns its key's value, or the key's fixed default when the key is
// absent. Each setter puts the value into the store's map and rewrites the whole
// file without waiting (the map in memory is the truth between saves). A value of
// the wrong type never crashes: an integer under a real key reads as that real;
// any other mismatch gives the default and is reported to the error log
// (getLanguageKey gives -1 instead, "follow the system language"). So does a
// number the pages do not offer (a speed that is none of kSpeedRates, an index
// past its list, a brightness outside its slider): the pages and the engine
// only ever see what they could have stored. A key's default is always taken.
// A bad value is reported once, not at every read.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/OfferedValues.h"
#include "model/store/JsonFileStore.h"

namespace luxa::model {

// The store of config.json: the user folder's copy of the shipped file (see
// ConfigStores); with neither file every getter gives its default, and the
// first setter writes the copy.
class PreferencesStore : public JsonFileStore {
public:
    explicit PreferencesStore(std::filesystem::path path) : JsonFileStore(std::move(path), Mode::LoadOnly) {}
};

// The "normal" transition speed of the sync and game modes: what a missing speed
// reads as, so the speed panel shows a choice and the engine gets a usable
// smoothing factor (0-1).
inline constexpr double kDefaultSpeedRate = 0.65;
// The transition speeds the speed panels offer (slowest, normal, fast); a stored
// speed that is none of them reads as kDefaultSpeedRate.
inline constexpr std::array<double, 3> kSpeedRates{0.95, kDefaultSpeedRate, 0.1};
OfferedValues offeredSpeedRates();

// What the pages offer for the other stored numbers.
inline constexpr int kModeTabCount = 8;             // the modes of modeIndexOf
inline constexpr int kMinSyncLightRate = 10;        // the sync brightness slider, percent
inline constexpr int kMaxSyncLightRate = 100;
inline constexpr int kMovieAspectCount = 3;         // the movie page's picture aspects
inline constexpr double kMinWhiteBrightness = 0.1;  // the white brightness slider, a fraction
inline constexpr double kMaxWhiteBrightness = 1.0;
inline constexpr int kWhiteToneCount = 3;           // cool, natural, warm

class PreferencesService {
public:
    explicit PreferencesService(PreferencesStore& store) : store_(store) {}

    // The 22 keys, in their order.
    static const std::array<const char*, 22>& keys();

    // The value under the key, or none.
    std::optional<Json> getPreference(std::string_view key) const;

    // "SYNC" 0, "MOVIE" 1, "GAME" 2, "WHITE" 3, "COLOR" 4, "SCENE" 5, "MUSIC" 6,
    // "SPECIAL_DEVICE_SCENE" 7 (exact); any other text gives getStartModeIndex().
    int modeIndexOf(std::string_view modeKey) const;
    // 0 when "isStartAppSyncKey" is true, else "modeIndex" (default 0).
    int getStartModeIndex() const;

    int getSyncLightRate() const;      // "syncLightRate", 100
    double getSyncSpeed() const;       // "syncSpeed", kDefaultSpeedRate
    bool getIsSyncMusic() const;       // "isSyncMusic", false
    int getMovieScreenIndex() const;   // "movieScreenIndex", 0
    bool getIsGameInitTip() const;     // "isGameInitTip", false
    double getGameSyncSpeed() const;   // "gameSyncSpeed", kDefaultSpeedRate
    bool getIsGameSyncMusic() const;   // "isGameSyncMusic", false
    int getGameId() const;             // "gameId", 0
    // "sceneIndex", 0: a position in the merged scene list of `sceneCount` entries.
    int getSceneIndex(int sceneCount) const;
    double getWhiteValueKey() const;   // "whiteValueKey", 100.0
    int getCoolWarmIndexKey() const;   // "coolWarmIndexKey", 0
    // "musicIndexKey", 0: a position in the merged music list of `musicCount` entries.
    int getMusicIndexKey(int musicCount) const;
    int getLanguageKey() const;        // "languageKey", 0; -1 when unreadable
    bool getIsSysTray() const;         // "isSysTray", true
    bool getSysTrayHandleOption() const;        // "sysTrayHandleOption", true
    bool getIsSystemStartKey() const;           // "isSystemStartKey", false
    bool getIsStartAppSyncKey() const;          // "isStartAppSyncKey", false
    bool getIsStartAppLightKey() const;         // "isStartAppLightKey", false
    bool getIsCloseAppToOffLightKey() const;    // "isCloseAppToOffLightKey", false
    bool isGiveLightToGameMode() const;         // "isGiveLightToGameModeKey", false
    bool isGiveLightToVideoMode() const;        // "isGiveLightToVideoModeKey", false

    void saveModeIndex(int value);
    void saveSyncLightRate(int value);
    void saveSyncSpeed(double value);
    void saveIsSyncMusic(bool value);
    void saveMovieScreenIndex(int value);
    void clearGameInitTip();  // stores false
    void saveGameSyncSpeed(double value);
    void saveIsGameSyncMusic(bool value);
    void saveGameId(int value);
    void saveSceneIndex(int value);
    void saveWhiteValueKey(double value);
    void saveCoolWarmIndexKey(int value);
    void saveMusicIndex(int value);
    void saveLanguageKey(int value);
    void saveIsSysTray(bool value);
    void setSysTrayHandleOption(bool value);
    void saveIsSystemStartKey(bool value);
    void saveIsStartAppSyncKey(bool value);
    void saveIsStartAppLightKey(bool value);
    void saveIsCloseAppToOffLightKey(bool value);
    void saveIsGiveLightToGameModeKey(bool value);
    void saveIsGiveLightToVideoModeKey(bool value);

    PreferencesStore& store() { return store_; }

private:
    // The value under `key` when it is a number (an integer when `whole`)
    // that `offered` holds, or the key's `fallback`; else `fallback`, the
    // value reported once. Missing: `fallback`.
    double getOffered(std::string_view key, double fallback, bool whole, const OfferedValues& offered) const;
    int getIntIn(std::string_view key, int fallback, int low, int high) const;
    double getSpeed(std::string_view key) const;
    void reportBadValue(std::string_view key, const Json& value, std::string_view expected) const;
    bool getBool(std::string_view key, bool fallback) const;
    void put(std::string_view key, Json value);

    PreferencesStore& store_;
    // The bad values reported so far, by key.
    mutable std::map<std::string, std::string, std::less<>> reported_;
};

}  // namespace luxa::model
