#pragma once
// Every configuration store of one thread, created on first use.
//
// Stores are never shared between threads: each thread that asks for
// ConfigStores::forThisThread() gets its own set, loaded from the files when first
// used. The folders are injectable, so tests (and the start sequence) can point a
// thread's stores at any folder with resetForThisThread.

#include <filesystem>
#include <memory>

#include "model/PreferencesService.h"
#include "model/store/ColorPresetStore.h"
#include "model/store/GamePreferencesStore.h"
#include "model/store/LightBarUserConfigStore.h"
#include "model/store/ModeEntryStores.h"
#include "model/store/SubdeviceConfigStore.h"

namespace luxa::model {

// The user copy of the built-in colorConfig.json (the AutoSave preset is its
// first entry); the user's own presets stay in colorConfig.json beside it.
inline constexpr const char* kBuiltInColorCopyName = "builtInColorConfig.json";

struct ConfigFolders {
    // The user's files: the current directory plus "user". Also holds the copies
    // of the two shipped files the program changes (config.json and the built-in
    // colours, kBuiltInColorCopyName), made from the shipped ones when missing.
    std::filesystem::path userFolder;
    // The shipped files (data/assets/config beside the program), only read.
    std::filesystem::path assetConfigFolder;

    // The folders of the running program (platform paths).
    static ConfigFolders fromPaths();
};

class ConfigStores {
public:
    explicit ConfigStores(ConfigFolders folders) : folders_(std::move(folders)) {}
    ConfigStores(const ConfigStores&) = delete;
    ConfigStores& operator=(const ConfigStores&) = delete;

    // This thread's stores, created on first use over ConfigFolders::fromPaths().
    static ConfigStores& forThisThread();
    // Replaces this thread's stores by a fresh set over `folders`; the old
    // stores' queued writes still complete.
    static ConfigStores& resetForThisThread(ConfigFolders folders);

    const ConfigFolders& folders() const { return folders_; }

    PreferencesStore& preferencesStore();         // user copy of config.json
    PreferencesService& preferences();
    ColorPresetStore& userColorPresetStore();     // user colorConfig.json
    ColorPresetStore& defaultColorPresetStore();  // user copy of the built-in colorConfig.json
    SubdeviceConfigStore& subdeviceConfigStore();
    GameKeyConfigStore& userGameKeyConfigStore();
    GameKeyConfigStore& defaultGameKeyConfigStore();
    MusicConfigStore& userMusicConfigStore();
    MusicConfigStore& defaultMusicConfigStore();
    SceneConfigStore& userSceneConfigStore();
    SceneConfigStore& defaultSceneConfigStore();
    GamePreferencesStore& gamePreferencesStore();
    LightBarUserConfigStore& lightBarUserConfigStore();
    LightBarConfigService& lightBarConfigService();

    // A new user game whose id is unique among the user's and the built-in games
    // (the selected game is kept by id across both lists).
    GameModel newUserGame();

    // Waits until every write queued so far has reached the disk.
    void flush();

private:
    std::filesystem::path userFile(const char* name) const { return folders_.userFolder / name; }
    std::filesystem::path assetFile(const char* name) const { return folders_.assetConfigFolder / name; }
    // Seeds the user copy `copyName` of the shipped `shippedName`, opens it and
    // falls back to the shipped content when the copy is unusable.
    template <class Store>
    Store& userCopyOf(std::unique_ptr<Store>& slot, const char* shippedName, const char* copyName);

    ConfigFolders folders_;
    std::unique_ptr<PreferencesStore> preferencesStore_;
    std::unique_ptr<PreferencesService> preferences_;
    std::unique_ptr<ColorPresetStore> userColorPresets_;
    std::unique_ptr<ColorPresetStore> defaultColorPresets_;
    std::unique_ptr<SubdeviceConfigStore> subdevices_;
    std::unique_ptr<GameKeyConfigStore> userGames_;
    std::unique_ptr<GameKeyConfigStore> defaultGames_;
    std::unique_ptr<MusicConfigStore> userMusic_;
    std::unique_ptr<MusicConfigStore> defaultMusic_;
    std::unique_ptr<SceneConfigStore> userScenes_;
    std::unique_ptr<SceneConfigStore> defaultScenes_;
    std::unique_ptr<GamePreferencesStore> gamePreferences_;
    std::unique_ptr<LightBarUserConfigStore> lightBarConfigs_;
    std::unique_ptr<LightBarConfigService> lightBarService_;
};

// Shorthands over this thread's stores.
PreferencesService& preferences();
std::optional<ColorPreset> autoSavedColorPreset();
bool deleteColorPresetFromUserStore(const ColorPreset& preset);
std::string subdeviceNickname(const WirelessSubdeviceModel& subdevice);

}  // namespace luxa::model
