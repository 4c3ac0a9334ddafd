/*
 * Merges one sub-device entry into a preset before the whole preset is stored, creates presets
 * against the loaded list, and finds the autosaved preset by its id.
 */
#include "model/store/ColorPresetStore.h"

namespace luxa::model {

void ColorPresetStore::upsertPresetSubdevice(ColorPreset& preset, const SubdeviceConfigFileModel& entry) {
    fillIfEmpty();
    // A reference into the caller's preset: the caller gets the merged list as well, not only the
    // store.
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
    // By id, not by place: a hand-edited file may hold other presets first.
    for (const auto& preset : defaultStore.loadPresets()) {
        if (preset.id == kAutoSavePresetId) return preset;
    }
    return std::nullopt;
}

}  // namespace luxa::model
