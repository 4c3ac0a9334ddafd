/*
 * Turns colour presets and sub-device entries into JSON and back, and makes new ones with random
 * colours. Parsing is strict for a preset's own fields, where an exception leaves
 * parseColorPresets, and lenient for its sub-device list, whose faults are caught per preset.
 * Presets and the separate name list share one entry writer, and a flag decides whether the
 * colours go out.
 */
#include "model/ColorPreset.h"

#include "model/DebugPrint.h"
#include "model/store/JsonValues.h"

namespace luxa::model {
namespace {

Json subdeviceEntryToJson(const SubdeviceConfigFileModel& entry, bool withColors) {
    Json json = Json::object();
    json["subdeviceId"] = entry.subdeviceId;
    json["nikeName"] = entry.nikeName;
    // Without colours the key stays, with an empty list, so both kinds of entry have the same
    // three keys.
    json["colorRgbList"] = withColors ? colorListToJson(entry.colorRgbList) : Json::array();
    return json;
}

// Reads the preset's sub-device entries until the first fault.
void readPresetSubdevices(const Json& object, ColorPreset& preset) {
    // The try block surrounds the whole loop, so a fault ends the list instead of skipping one
    // entry. With three entries of which the second lacks "colorRgbList", the preset keeps the
    // first and the third is not looked at.
    try {
        const auto it = object.find("subdeviceConfigFileModelList");
        if (it == object.end()) throw ConfigParseError("\"subdeviceConfigFileModelList\" is missing");
        requireList(*it, "subdeviceConfigFileModelList");
        for (const auto& element : *it) {
            SubdeviceConfigFileModel entry;
            entry.subdeviceId = readOptionalString(element, "subdeviceId");
            entry.nikeName = readOptionalString(element, "nikeName");
            entry.colorRgbList = readColorList(requireField(element, "colorRgbList"), "colorRgbList");
            // Appended only after all three fields were read, so no half-filled entry reaches the
            // preset.
            preset.subdeviceConfigFileModelList.push_back(std::move(entry));
        }
    } catch (const std::exception& e) {
        debugPrint(std::string("颜色预设的子设备列表读取失败: ") + e.what());
    }
}

}  // namespace

SubdeviceConfigFileModel SubdeviceConfigFileModel::create() {
    SubdeviceConfigFileModel entry;
    entry.colorRgbList = {RgbColor::random()};
    return entry;
}

ColorPreset newColorPreset(std::span<const ColorPreset> existing) {
    ColorPreset preset;
    // `existing` only rules out taken ids; the new preset is not added to it. 0 stays reserved for
    // kAutoSavePresetId.
    preset.id = drawUniqueId(existing);
    preset.topLightList = {RgbColor::random()};
    preset.leftBottomLightList = {RgbColor::random()};
    preset.rightBottomLightList = {RgbColor::random()};
    preset.leftLightList = {RgbColor::random()};
    preset.rightLightList = {RgbColor::random()};
    return preset;
}

std::vector<ColorPreset> parseColorPresets(const Json& list) {
    requireList(list, "colors");
    std::vector<ColorPreset> presets;
    presets.reserve(list.size());
    // The result is local, so a throw at the third element also discards the first two presets.
    for (const auto& element : list) {
        requireObject(element, "a colour preset");
        ColorPreset preset;
        preset.id = readInt(element, "id");
        preset.name = readString(element, "name");
        preset.topLightList = readColorList(requireField(element, "topLightList"), "topLightList");
        preset.leftBottomLightList =
            readColorList(requireField(element, "leftBottomLightList"), "leftBottomLightList");
        preset.rightBottomLightList =
            readColorList(requireField(element, "rightBottomLightList"), "rightBottomLightList");
        preset.leftLightList = readColorList(requireField(element, "leftLightList"), "leftLightList");
        preset.rightLightList = readColorList(requireField(element, "rightLightList"), "rightLightList");
        readPresetSubdevices(element, preset);
        presets.push_back(std::move(preset));
    }
    return presets;
}

Json serializeColorPresets(const std::vector<ColorPreset>& presets) {
    Json list = Json::array();
    for (const auto& preset : presets) {
        Json json = Json::object();
        json["id"] = preset.id;
        json["name"] = preset.name;
        json["rightBottomLightList"] = colorListToJson(preset.rightBottomLightList);
        json["rightLightList"] = colorListToJson(preset.rightLightList);
        json["topLightList"] = colorListToJson(preset.topLightList);
        json["leftLightList"] = colorListToJson(preset.leftLightList);
        json["leftBottomLightList"] = colorListToJson(preset.leftBottomLightList);
        Json subdevices = Json::array();
        for (const auto& entry : preset.subdeviceConfigFileModelList) {
            subdevices.push_back(subdeviceEntryToJson(entry, true));
        }
        // Written even when empty, because readPresetSubdevices treats a missing key as a fault.
        json["subdeviceConfigFileModelList"] = std::move(subdevices);
        list.push_back(std::move(json));
    }
    return list;
}

std::vector<SubdeviceConfigFileModel> parseSubdeviceEntries(const Json& list) {
    // Printed before the type check, so a value that is no list shows up too. The replace handler
    // keeps invalid UTF-8 from making dump throw.
    debugPrint("无线子设备的配置--subdevice = " + list.dump(-1, ' ', false, Json::error_handler_t::replace));
    requireList(list, "subdevice");
    std::vector<SubdeviceConfigFileModel> entries;
    entries.reserve(list.size());
    for (const auto& element : list) {
        SubdeviceConfigFileModel entry;
        entry.subdeviceId = readOptionalString(element, "subdeviceId");
        entry.nikeName = readOptionalString(element, "nikeName");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// An entry's colours are dropped here, including the random one from
// SubdeviceConfigFileModel::create().
Json serializeSubdeviceEntries(const std::vector<SubdeviceConfigFileModel>& entries) {
    Json list = Json::array();
    for (const auto& entry : entries) list.push_back(subdeviceEntryToJson(entry, false));
    return list;
}

}  // namespace luxa::model
