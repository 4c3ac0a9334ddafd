#include "model/store/ColorPresetStore.h"

namespace luxa::model {

void ColorPresetStore::upsertPresetSubdevice(ColorPreset& preset, const SubdeviceConfigFileModel& entry) {
    fillIfEmpty();
    auto& entries = preset.subdeviceConfigFileModelList;
    const auto found = findEntryByKey(entries, entry, [](const auto& e) -> const std::string& {
        return e.subdeviceId;
    });
    if (found.found) {
        entries[static_cast<std::size_t>(found.index)] = entry;
    } else {
        entries.push_back(entry);
    }
    upsertPreset(preset);
}

ColorPreset ColorPresetStore::newPreset() {
    fillIfEmpty();
    return newColorPreset(records());
}

std::optional<ColorPreset> autoSavedColorPreset(ColorPresetStore& defaultStore) {
    const auto presets = defaultStore.loadPresets();
    if (presets.empty()) return std::nullopt;
    return presets.front();
}

}  // namespace luxa::model
