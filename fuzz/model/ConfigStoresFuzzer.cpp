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
#include <string_view>
#include <vector>

#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/store/JsonValues.h"

using namespace luxa::model;

namespace {

// The folder the runs write into, removed when the fuzzer ends. A memory file
// system when there is one: every run rewrites several files.
class ScratchFolder {
public:
    ScratchFolder() {
        char shm[] = "/dev/shm/luxa-fuzz-XXXXXX";
        char tmp[] = "/tmp/luxa-fuzz-XXXXXX";
        char* name = std::filesystem::is_directory("/dev/shm") ? shm : tmp;
        const char* made = ::mkdtemp(name);
        if (made == nullptr) std::abort();
        path_ = made;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Empties the folder between runs, so that a run ended without clean-up (a
    // crash, an interrupt) leaves at most one run's files behind.
    void clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

private:
    std::filesystem::path path_;
};

const ScratchFolder& scratch() {
    // Destroyed by the exit() with which libFuzzer ends a run that found nothing.
    static const ScratchFolder folder;
    return folder;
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

// The loaders tell about every broken file on stderr; millions of those would bury
// libFuzzer's own output. libFuzzer closes stderr for the code under test with
// -close_fd_mask=2 and keeps its own output and the sanitizers' reports on a copy,
// so the flag is added here unless the command line sets it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments;
    static char quietStderr[] = "-close_fd_mask=2";
    bool maskGiven = false;
    for (int i = 0; i < *argc; ++i) {
        arguments.push_back((*argv)[i]);
        if (std::string_view((*argv)[i]).starts_with("-close_fd_mask=")) maskGiven = true;
    }
    if (!maskGiven) arguments.push_back(quietStderr);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    (void)scratch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        setErrorHook([](const ErrorReport&) {});
        return true;
    }();
    (void)quiet;

    // One file on disk per run: the preferences read it, and one record store,
    // picked by the input, loads it too. The record parsers then all see the map.
    const auto& dir = scratch().path();
    scratch().clear();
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
    (void)p.getSceneIndex(3);
    (void)p.getWhiteValueKey();
    (void)p.getCoolWarmIndexKey();
    (void)p.getMusicIndexKey(3);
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
