/*
 * Holds the constructors of two record stores and the light-bar lookup by id. The light-bar store
 * loads while it is built, because its find searches memory only and never triggers a load.
 */
#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/store/GamePreferencesStore.h"
#include "model/store/LightBarUserConfigStore.h"

namespace luxa::model {

GamePreferencesStore::GamePreferencesStore(std::filesystem::path path, Mode mode)
    : RecordListStore(std::move(path), mode) {
    // The parameter hides the path() method and has already been moved from, hence `this->path()`.
    debugPrint("游戏配置文件----" + this->path().string() + "--  AppConfig.USER_FOLDER_PATH==" +
               this->path().parent_path().string());
}

LightBarUserConfigStore::LightBarUserConfigStore(std::filesystem::path path, Mode mode)
    : RecordListStore(std::move(path), mode) {
    try {
        loadRecords();
    } catch (const ConfigParseError&) {
        // Told by the parse, with the file's name; the list stays empty.
    } catch (const std::exception& e) {
        // Takes the other failures; ConfigParseError is caught first because it is a
        // std::exception too.
        reportError("could not read the light-bar settings in " + this->path().string() + ": " + e.what());
    }
}

std::optional<LightBarUserConfig> LightBarUserConfigStore::find(const std::string& id) const {
    debugPrint("配置文件  _configDeviceList.length=" + std::to_string(records().size()));
    for (const auto& record : records()) {
        if (record.id == id) return record;
    }
    return std::nullopt;
}

}  // namespace luxa::model
