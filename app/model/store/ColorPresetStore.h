#pragma once
// colorConfig.json: the user's presets (user folder) and the built-in presets,
// whose first entry is the automatically saved "AutoSave" (used through their
// copy in the user folder, see ConfigStores).

#include <optional>

#include "model/ColorPreset.h"
#include "model/ProductModel.h"
#include "model/store/RecordListStore.h"

namespace luxa::model {

struct ColorPresetTraits {
    using Record = ColorPreset;
    static constexpr const char* key = "colors";
    static std::vector<ColorPreset> parse(const Json& list) { return parseColorPresets(list); }
    static Json serialize(const std::vector<ColorPreset>& list) { return serializeColorPresets(list); }
    static bool sameKey(const ColorPreset& a, const ColorPreset& b) { return a.id == b.id; }
};

class ColorPresetStore : public RecordListStore<ColorPresetTraits> {
public:
    using RecordListStore::RecordListStore;

    std::vector<ColorPreset> loadPresets() { return loadRecords(); }
    // Replaces the first preset with the same id, or appends it; saves.
    void upsertPreset(const ColorPreset& preset) { upsertRecord(preset); }
    // In the preset's own sub-device list replaces the first entry with the same
    // subdeviceId (or appends it), then upsertPreset of the preset.
    void upsertPresetSubdevice(ColorPreset& preset, const SubdeviceConfigFileModel& entry);
    // Removes the first preset with the same id and saves; nothing when absent.
    bool deletePreset(const ColorPreset& preset) { return deleteRecord(preset); }
    // A new preset whose id is unique in this store's list.
    ColorPreset newPreset();
};

// The built-in store's "colors" parsed afresh (it becomes the store's list); its
// preset with id 0 ("AutoSave"), or none when there is no such preset.
std::optional<ColorPreset> autoSavedColorPreset(ColorPresetStore& defaultStore);

}  // namespace luxa::model
