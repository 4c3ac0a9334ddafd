#pragma once
// Saved static colour themes of the colour mode, and the user's names for
// wireless sub-devices.

#include <span>
#include <string>
#include <vector>

#include "model/IdentifiedEntry.h"
#include "model/RgbColor.h"
#include "model/store/Json.h"

namespace luxa::model {

// The id and name of the automatically saved current colours, the first entry of
// the built-in colorConfig.json.
inline constexpr int kAutoSavePresetId = 0;
inline constexpr const char* kAutoSavePresetName = "AutoSave";

// A wireless sub-device's entry: in a preset its colours, in subdeviceConfig.json
// the user's name for it.
struct SubdeviceConfigFileModel {
    std::string subdeviceId;  // subdeviceConfigId of the sub-device
    std::string nikeName;     // the user's name for it
    std::vector<RgbColor> colorRgbList;

    // Empty id and name, one random colour.
    static SubdeviceConfigFileModel create();
};

struct ColorPreset : IdentifiedEntry {
    std::string name = "color";
    std::vector<RgbColor> topLightList;
    std::vector<RgbColor> leftBottomLightList;
    std::vector<RgbColor> rightBottomLightList;
    std::vector<RgbColor> leftLightList;
    std::vector<RgbColor> rightLightList;
    std::vector<SubdeviceConfigFileModel> subdeviceConfigFileModelList;
};

// A new preset: name "color", one random colour per side, no sub-device entries,
// a random id that is not 0 and not among the ids of `existing`.
ColorPreset newColorPreset(std::span<const ColorPreset> existing = {});

// The list under "colors". A missing or mistyped id, name or side list fails the
// whole parse (ConfigParseError); a bad sub-device list only ends that preset's
// sub-device entries (the ones read before the fault stay).
std::vector<ColorPreset> parseColorPresets(const Json& list);
// Keys per preset: id, name, rightBottomLightList, rightLightList, topLightList,
// leftLightList, leftBottomLightList, subdeviceConfigFileModelList.
Json serializeColorPresets(const std::vector<ColorPreset>& presets);

// The list under "subdevice": ids and names (absent or null give ""); colours are
// never read.
std::vector<SubdeviceConfigFileModel> parseSubdeviceEntries(const Json& list);
// Every entry with an empty "colorRgbList".
Json serializeSubdeviceEntries(const std::vector<SubdeviceConfigFileModel>& entries);

}  // namespace luxa::model
