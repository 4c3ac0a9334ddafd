// Arbitrary bytes as each configuration file: loading, parsing the record lists
// and reading every preference must never crash, and whatever parses must come
// back the same after a write and a re-read.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/store/JsonValues.h"

using namespace luxa::model;

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path = [] {
        // A memory file system when there is one: every run rewrites several files.
        char shm[] = "/dev/shm/luxa-fuzz-XXXXXX";
        char tmp[] = "/tmp/luxa-fuzz-XXXXXX";
        char* name = std::filesystem::is_directory("/dev/shm") ? shm : tmp;
        const char* made = ::mkdtemp(name);
        if (made == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return std::filesystem::path(made);
    }();
    return path;
}

void writeAll(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

template <class Parse, class Serialize>
void checkRoundTrip(const Json& map, const char* key, Parse parse, Serialize serialize) {
    const auto it = map.find(key);
    if (it == map.end()) return;
    try {
        const auto records = parse(*it);
        const Json written = serialize(records);
        const auto reread = parse(decodeJsonObject(Json{{key, written}}.dump())[key]);
        if (serialize(reread) != written) std::abort();
    } catch (const ConfigParseError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        setErrorHook([](const ErrorReport&) {});
        return true;
    }();
    (void)quiet;

    // One file on disk per run: the preferences read it, and one record store,
    // picked by the input, loads it too. The record parsers then all see the map.
    const auto& dir = folder();
    const char* files[] = {"colorConfig.json",       "subdeviceConfig.json",
                           "gameKeyConfig.json",     "musicConfig.json",
                           "sceneConfig.json",       "gamePreferencesConfig.json",
                           "nimraZavelUserConfig.json"};
    const char* recordFile = files[size % std::size(files)];
    writeAll(dir / "config.json", data, size);
    writeAll(dir / recordFile, data, size);

    ConfigStores stores(ConfigFolders{dir, dir});
    auto& p = stores.preferences();
    (void)p.getStartModeIndex();
    (void)p.modeIndexOf("COLOR");
    (void)p.getSyncLightRate();
    (void)p.getSyncSpeed();
    (void)p.getIsSyncMusic();
    (void)p.getMovieScreenIndex();
    (void)p.getIsGameInitTip();
    (void)p.getGameSyncSpeed();
    (void)p.getIsGameSyncMusic();
    (void)p.getGameId();
    (void)p.getSceneIndex();
    (void)p.getWhiteValueKey();
    (void)p.getCoolWarmIndexKey();
    (void)p.getMusicIndexKey();
    (void)p.getLanguageKey();
    (void)p.getIsSysTray();
    (void)p.getSysTrayHandleOption();
    (void)p.getIsSystemStartKey();
    (void)p.getIsStartAppSyncKey();
    (void)p.getIsStartAppLightKey();
    (void)p.getIsCloseAppToOffLightKey();
    (void)p.isGiveLightToGameMode();
    (void)p.isGiveLightToVideoMode();

    auto guarded = [](auto&& load) {
        try {
            load();
        } catch (const ConfigParseError&) {
        }
    };
    switch (size % std::size(files)) {
        case 0:
            guarded([&] { (void)stores.userColorPresetStore().loadPresets(); });
            guarded([&] { (void)autoSavedColorPreset(stores.userColorPresetStore()); });
            break;
        case 1:
            guarded([&] { (void)stores.subdeviceConfigStore().loadSubdevices(); });
            guarded([&] {
                luxa::model::K5TSubdeviceModel sub;
                (void)stores.subdeviceConfigStore().subdeviceNickname(sub);
            });
            break;
        case 2:
            guarded([&] { (void)stores.userGameKeyConfigStore().loadGameModes(); });
            break;
        case 3:
            guarded([&] { (void)stores.userMusicConfigStore().loadMusicModes(); });
            break;
        case 4:
            guarded([&] { (void)stores.userSceneConfigStore().loadSceneModes(); });
            break;
        case 5:
            guarded([&] { (void)stores.gamePreferencesStore().parseGamePreferences(); });
            break;
        default:
            guarded([&] { (void)stores.lightBarUserConfigStore().find("x"); });
            break;
    }

    const Json& map = stores.preferencesStore().json();
    checkRoundTrip(map, "colors", parseColorPresets, serializeColorPresets);
    checkRoundTrip(map, "subdevice", parseSubdeviceEntries, serializeSubdeviceEntries);
    checkRoundTrip(map, "game", parseGameModels, [](const auto& l) { return serializeGameModels(l); });
    checkRoundTrip(map, "musics", parseMusicModes, [](const auto& l) { return serializeModeEntries(std::span(l)); });
    checkRoundTrip(map, "gamePreferences", parseGamePreferenceList, serializeGamePreferences);
    checkRoundTrip(map, "NimraZavel", parseLightBarConfigs, serializeLightBarConfigs);
    return 0;
}
