/*
 * Hands each thread its own set of configuration stores and opens each store the first time it is
 * asked for. A getter names a slot, a file in the user or asset folder and an opening mode; an
 * empty slot is filled and later calls return the same object. Two stores instead work on a user
 * copy seeded from a shipped file. The free functions at the end go through the calling thread's
 * set.
 */
#include "model/ConfigStores.h"

#include <type_traits>

#include "model/store/FileWriter.h"
#include "paths/Paths.h"

namespace luxa::model {
namespace {

using Mode = JsonFileStore::Mode;

// The thread_local pointer frees the set when its thread ends, so a reference to a store must not
// outlive the thread that got it.
std::unique_ptr<ConfigStores>& threadStores() {
    thread_local std::unique_ptr<ConfigStores> stores;
    return stores;
}

template <class Store>
Store& lazy(std::unique_ptr<Store>& slot, const std::filesystem::path& path, Mode mode) {
    // Path and mode count only on the first call; once the slot is filled they are ignored.
    if (!slot) slot = std::make_unique<Store>(path, mode);
    return *slot;
}

}  // namespace

ConfigFolders ConfigFolders::fromPaths() {
    return ConfigFolders{paths::userDir(), paths::assetDir() / "config"};
}

ConfigStores& ConfigStores::forThisThread() {
    auto& stores = threadStores();
    if (!stores) stores = std::make_unique<ConfigStores>(ConfigFolders::fromPaths());
    return *stores;
}

ConfigStores& ConfigStores::resetForThisThread(ConfigFolders folders) {
    auto& stores = threadStores();
    // The old set is destroyed by this assignment, so references taken from it earlier, stores and
    // services alike, dangle afterwards.
    stores = std::make_unique<ConfigStores>(std::move(folders));
    return *stores;
}

template <class Store>
Store& ConfigStores::userCopyOf(std::unique_ptr<Store>& slot, const char* shippedName, const char* copyName) {
    if (!slot) {
        const auto shipped = assetFile(shippedName);
        const auto copy = userFile(copyName);
        // Seeding comes before the store is built, so a missing copy can be filled from the
        // shipped file before the store opens it.
        seedUserCopy(shipped, copy);
        // Chosen at compile time: a store whose constructor takes no mode gets the path alone.
        if constexpr (std::is_constructible_v<Store, std::filesystem::path, Mode>) {
            slot = std::make_unique<Store>(copy, Mode::LoadOnly);
        } else {
            slot = std::make_unique<Store>(copy);
        }
        slot->startFromShippedIfUnusable(shipped);
    }
    return *slot;
}

PreferencesStore& ConfigStores::preferencesStore() {
    return userCopyOf(preferencesStore_, "config.json", "config.json");
}

PreferencesService& ConfigStores::preferences() {
    // preferencesStore() opens the store first if needed. The service's member is declared after
    // the store's, so it is destroyed before the store.
    if (!preferences_) preferences_ = std::make_unique<PreferencesService>(preferencesStore());
    return *preferences_;
}

ColorPresetStore& ConfigStores::userColorPresetStore() {
    return lazy(userColorPresets_, userFile("colorConfig.json"), Mode::CreateIfMissing);
}

ColorPresetStore& ConfigStores::defaultColorPresetStore() {
    // The copy needs a name of its own, since colorConfig.json in the user folder belongs to
    // userColorPresetStore().
    return userCopyOf(defaultColorPresets_, "colorConfig.json", kBuiltInColorCopyName);
}

SubdeviceConfigStore& ConfigStores::subdeviceConfigStore() {
    return lazy(subdevices_, userFile("subdeviceConfig.json"), Mode::CreateIfMissing);
}

GameKeyConfigStore& ConfigStores::userGameKeyConfigStore() {
    return lazy(userGames_, userFile("gameKeyConfig.json"), Mode::CreateIfMissing);
}

GameKeyConfigStore& ConfigStores::defaultGameKeyConfigStore() {
    return lazy(defaultGames_, assetFile("gameKeyConfig.json"), Mode::Shipped);
}

MusicConfigStore& ConfigStores::userMusicConfigStore() {
    return lazy(userMusic_, userFile("musicConfig.json"), Mode::CreateIfMissing);
}

MusicConfigStore& ConfigStores::defaultMusicConfigStore() {
    return lazy(defaultMusic_, assetFile("musicConfig.json"), Mode::Shipped);
}

SceneConfigStore& ConfigStores::userSceneConfigStore() {
    return lazy(userScenes_, userFile("sceneConfig.json"), Mode::CreateIfMissing);
}

SceneConfigStore& ConfigStores::defaultSceneConfigStore() {
    return lazy(defaultScenes_, assetFile("sceneConfig.json"), Mode::Shipped);
}

GamePreferencesStore& ConfigStores::gamePreferencesStore() {
    return lazy(gamePreferences_, userFile("gamePreferencesConfig.json"), Mode::CreateIfMissing);
}

LightBarUserConfigStore& ConfigStores::lightBarUserConfigStore() {
    return lazy(lightBarConfigs_, userFile("nimraZavelUserConfig.json"), Mode::CreateIfMissing);
}

LightBarConfigService& ConfigStores::lightBarConfigService() {
    if (!lightBarService_) lightBarService_ = std::make_unique<LightBarConfigService>(lightBarUserConfigStore());
    return *lightBarService_;
}

GameModel ConfigStores::newUserGame() {
    // Both lists are read once, before the draw, so the check below runs on these copies.
    const auto user = userGameKeyConfigStore().parseRecords();
    const auto builtIn = defaultGameKeyConfigStore().parseRecords();
    GameModel game = newGameModel();
    // The check returns true for a taken id: with user ids 12 and 40 and built-in id 7, 7 gives
    // true and 8 gives false. The game is not saved here, so a second call before saving does not
    // know this id.
    game.id = drawEntryId([&](int id) {
        for (const auto* list : {&user, &builtIn}) {
            for (const auto& other : *list) {
                if (other.id == id) return true;
            }
        }
        return false;
    });
    return game;
}

void ConfigStores::flush() {
    // The writer is shared, and nothing of this set is passed to it, so the call is not limited to
    // these stores.
    FileWriter::shared().flush();
}

PreferencesService& preferences() {
    return ConfigStores::forThisThread().preferences();
}

std::optional<ColorPreset> autoSavedColorPreset() {
    // Reads the user copy of the built-in colours, not the user's own presets.
    return autoSavedColorPreset(ConfigStores::forThisThread().defaultColorPresetStore());
}

bool deleteColorPresetFromUserStore(const ColorPreset& preset) {
    return ConfigStores::forThisThread().userColorPresetStore().deletePreset(preset);
}

std::string subdeviceNickname(const WirelessSubdeviceModel& subdevice) {
    return ConfigStores::forThisThread().subdeviceConfigStore().subdeviceNickname(subdevice);
}

}  // namespace luxa::model
