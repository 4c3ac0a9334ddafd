/*
 * Reads and writes single keys of the store's JSON map, checking values on the way out and not on
 * the way in. Number getters run through getOffered and boolean ones through getBool; both fall
 * back to a default and hand unusable values to reportBadValue. Setters go through put, which
 * saves a changed copy of the whole map. The const getters also update reported_, the memory that
 * keeps repeated reads from filling the error log, so even a read can change shared state.
 */
#include "model/PreferencesService.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/IdentifiedEntry.h"
#include "model/i18n/SupportedLocales.h"
#include "model/store/JsonValues.h"

namespace luxa::model {
namespace {

// The JSON library's type_name() says "number" for integers and reals alike, so these two are told
// apart first.
std::string typeName(const Json& value) {
    if (value.is_number_float()) return "real";
    if (value.is_number_integer()) return "integer";
    return value.type_name();
}


}  // namespace

// The getters and setters spell their keys as literals of their own, so a new preference has to be
// added here as well as there. The array is built on the first call and the returned reference
// stays valid.
const std::array<const char*, 22>& PreferencesService::keys() {
    static const std::array<const char*, 22> names{
        "modeIndex",        "syncLightRate",          "syncSpeed",
        "isSyncMusic",      "movieScreenIndex",       "isGameInitTip",
        "gameSyncSpeed",    "isGameSyncMusic",        "gameId",
        "sceneIndex",       "whiteValueKey",          "coolWarmIndexKey",
        "musicIndexKey",    "languageKey",            "isSysTray",
        "sysTrayHandleOption", "isSystemStartKey",    "isStartAppSyncKey",
        "isStartAppLightKey", "isCloseAppToOffLightKey", "isGiveLightToGameModeKey",
        "isGiveLightToVideoModeKey"};
    return names;
}

// Gives a copy without any type or range check. A key that holds JSON null comes back as a null
// value, not as nullopt.
std::optional<Json> PreferencesService::getPreference(std::string_view key) const {
    const auto& map = store_.json();
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return *it;
}

void PreferencesService::reportBadValue(std::string_view key, const Json& value, std::string_view expected) const {
    std::string text = encodeJson(value);
    const auto it = reported_.find(key);
    // Just the latest bad text is remembered per key: a different bad value is reported again, and
    // so is an earlier one that returns after it.
    if (it != reported_.end() && it->second == text) return;
    reportError("config.json: \"" + std::string(key) + "\" holds " + typeName(value) + " " + text + " where " +
                std::string(expected) + " is expected");
    reported_[std::string(key)] = std::move(text);
}

OfferedValues offeredSpeedRates() {
    return OfferedValues::choices({kSpeedRates[0], kSpeedRates[1], kSpeedRates[2]});
}

// Works in double for both kinds of number. A missing key is normal and leaves no report; a
// present but unusable one does.
double PreferencesService::getOffered(std::string_view key, double fallback, bool whole,
                                      const OfferedValues& offered) const {
    const auto& map = store_.json();
    const auto it = map.find(key);
    if (it == map.end()) return fallback;
    double value = 0;
    bool isNumber = false;
    if (whole) {
        int integer = 0;
        isNumber = jsonToInt(*it, integer);
        // When jsonToInt fails this value means nothing, but isNumber is then false and keeps it
        // from being returned.
        value = integer;
    } else if (it->is_number()) {
        isNumber = true;  // a whole number reads as that real
        value = it->get<double>();
    }
    // The fallback is accepted before the offer is asked, since it may lie outside it:
    // whiteValueKey 100.0 passes although its range is 0.1 to 1.0.
    if (isNumber && (value == fallback || offered.holds(value))) return value;
    // The report names the failed test. For syncSpeed, 0.5 is a number but not offered, so the
    // choices are listed; the text "fast" gets "a real number".
    reportBadValue(key, *it, isNumber ? offered.describe() : (whole ? "an integer" : "a real number"));
    return fallback;
}

double PreferencesService::getSpeed(std::string_view key) const {
    return getOffered(key, kDefaultSpeedRate, false, offeredSpeedRates());
}

int PreferencesService::getIntIn(std::string_view key, int fallback, int low, int high) const {
    // The cast loses nothing, because double holds every 32-bit int exactly.
    return static_cast<int>(getOffered(key, fallback, true, OfferedValues::range(low, high)));
}

bool PreferencesService::getBool(std::string_view key, bool fallback) const {
    const auto& map = store_.json();
    const auto it = map.find(key);
    if (it == map.end()) return fallback;
    // Just true and false count; a stored 0 or 1 is reported and gives the fallback.
    if (it->is_boolean()) return it->get<bool>();
    reportBadValue(key, *it, "a boolean");
    return fallback;
}

// Edits a copy and hands it to the store, so the other keys, even ones unknown to this class, are
// written back unchanged. The value is not checked here; one outside the offer is rejected at the
// next read.
void PreferencesService::put(std::string_view key, Json value) {
    Json map = store_.json();
    map[std::string(key)] = std::move(value);
    store_.save(std::move(map));
}

int PreferencesService::modeIndexOf(std::string_view modeKey) const {
    // The position in this array is the number stored as modeIndex, so reordering it would change
    // the meaning of saved files.
    static constexpr std::array<std::string_view, 8> modes{"SYNC",  "MOVIE", "GAME",  "WHITE",
                                                           "COLOR", "SCENE", "MUSIC", "SPECIAL_DEVICE_SCENE"};
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == modeKey) return static_cast<int>(i);
    }
    return getStartModeIndex();
}

int PreferencesService::getStartModeIndex() const {
    // With the sync start on, modeIndex is not read at all, so a bad value there goes unreported.
    return getIsStartAppSyncKey() ? 0 : getIntIn("modeIndex", 0, 0, kModeTabCount - 1);
}

int PreferencesService::getSyncLightRate() const {
    return getIntIn("syncLightRate", 100, kMinSyncLightRate, kMaxSyncLightRate);
}
double PreferencesService::getSyncSpeed() const { return getSpeed("syncSpeed"); }
bool PreferencesService::getIsSyncMusic() const { return getBool("isSyncMusic", false); }
int PreferencesService::getMovieScreenIndex() const {
    return getIntIn("movieScreenIndex", 0, 0, kMovieAspectCount - 1);
}
bool PreferencesService::getIsGameInitTip() const { return getBool("isGameInitTip", false); }
double PreferencesService::getGameSyncSpeed() const { return getSpeed("gameSyncSpeed"); }
bool PreferencesService::getIsGameSyncMusic() const { return getBool("isGameSyncMusic", false); }
// Game ids are drawn below kEntryIdBound; whether the game still exists is the
// game page's to find out.
int PreferencesService::getGameId() const { return getIntIn("gameId", 0, 0, kEntryIdBound - 1); }
// With a count of 0 the range is 0 to -1 and holds nothing, yet the result is still 0, so a caller
// with an empty list must not index with it.
int PreferencesService::getSceneIndex(int sceneCount) const { return getIntIn("sceneIndex", 0, 0, sceneCount - 1); }
// The default 100.0 (shipped so) is taken as full brightness by the page.
double PreferencesService::getWhiteValueKey() const {
    return getOffered("whiteValueKey", 100.0, false, OfferedValues::range(kMinWhiteBrightness, kMaxWhiteBrightness));
}
int PreferencesService::getCoolWarmIndexKey() const {
    return getIntIn("coolWarmIndexKey", 0, 0, kWhiteToneCount - 1);
}
int PreferencesService::getMusicIndexKey(int musicCount) const {
    return getIntIn("musicIndexKey", 0, 0, musicCount - 1);
}
bool PreferencesService::getIsSysTray() const { return getBool("isSysTray", true); }
bool PreferencesService::getSysTrayHandleOption() const { return getBool("sysTrayHandleOption", true); }
bool PreferencesService::getIsSystemStartKey() const { return getBool("isSystemStartKey", false); }
bool PreferencesService::getIsStartAppSyncKey() const { return getBool("isStartAppSyncKey", false); }
bool PreferencesService::getIsStartAppLightKey() const { return getBool("isStartAppLightKey", false); }
bool PreferencesService::getIsCloseAppToOffLightKey() const { return getBool("isCloseAppToOffLightKey", false); }
bool PreferencesService::isGiveLightToGameMode() const { return getBool("isGiveLightToGameModeKey", false); }
bool PreferencesService::isGiveLightToVideoMode() const { return getBool("isGiveLightToVideoModeKey", false); }

// Has two defaults: an absent key returns 0 early, while an unusable value ends as -1 through the
// fallback below.
int PreferencesService::getLanguageKey() const {
    const auto stored = getPreference("languageKey");
    if (!stored) return 0;
    int integer = 0;
    // This debug line appears at every read of a non-integer, unlike the error log entry. An
    // integer past the list skips it and is handled by getIntIn.
    if (!jsonToInt(*stored, integer)) debugPrint("配置读写-getLanguageKey--报错-" + encodeJson(*stored));
    // -1 is the "follow the system language" entry.
    return getIntIn("languageKey", -1, -1, static_cast<int>(supportedLocales().size()) - 1);
}

void PreferencesService::saveModeIndex(int value) { put("modeIndex", value); }
void PreferencesService::saveSyncLightRate(int value) { put("syncLightRate", value); }
void PreferencesService::saveSyncSpeed(double value) { put("syncSpeed", value); }
void PreferencesService::saveIsSyncMusic(bool value) { put("isSyncMusic", value); }
void PreferencesService::saveMovieScreenIndex(int value) { put("movieScreenIndex", value); }
// Takes no argument because the tip is only ever switched off here; no setter in this class turns
// it on.
void PreferencesService::clearGameInitTip() { put("isGameInitTip", false); }
void PreferencesService::saveGameSyncSpeed(double value) { put("gameSyncSpeed", value); }
void PreferencesService::saveIsGameSyncMusic(bool value) { put("isGameSyncMusic", value); }
void PreferencesService::saveGameId(int value) { put("gameId", value); }
void PreferencesService::saveSceneIndex(int value) { put("sceneIndex", value); }
void PreferencesService::saveWhiteValueKey(double value) { put("whiteValueKey", value); }
void PreferencesService::saveCoolWarmIndexKey(int value) { put("coolWarmIndexKey", value); }
void PreferencesService::saveMusicIndex(int value) { put("musicIndexKey", value); }
// -1 is a valid value to store, and differs from leaving the key absent, which reads as 0.
void PreferencesService::saveLanguageKey(int value) { put("languageKey", value); }
void PreferencesService::saveIsSysTray(bool value) { put("isSysTray", value); }
void PreferencesService::setSysTrayHandleOption(bool value) { put("sysTrayHandleOption", value); }
void PreferencesService::saveIsSystemStartKey(bool value) { put("isSystemStartKey", value); }
void PreferencesService::saveIsStartAppSyncKey(bool value) { put("isStartAppSyncKey", value); }
void PreferencesService::saveIsStartAppLightKey(bool value) { put("isStartAppLightKey", value); }
void PreferencesService::saveIsCloseAppToOffLightKey(bool value) { put("isCloseAppToOffLightKey", value); }
void PreferencesService::saveIsGiveLightToGameModeKey(bool value) { put("isGiveLightToGameModeKey", value); }
void PreferencesService::saveIsGiveLightToVideoModeKey(bool value) { put("isGiveLightToVideoModeKey", value); }

}  // namespace luxa::model
