#pragma once
// subdeviceConfig.json in the user folder: the user's names for wireless
// sub-devices, keyed by subdeviceConfigId. Colours are never stored here.

#include <optional>

#include "model/ColorPreset.h"
#include "model/ProductModel.h"
#include "model/store/RecordListStore.h"

namespace luxa::model {

struct SubdeviceEntryTraits {
    using Record = SubdeviceConfigFileModel;
    static constexpr const char* key = "subdevice";
    static std::vector<Record> parse(const Json& list) { return parseSubdeviceEntries(list); }
    static Json serialize(const std::vector<Record>& list) { return serializeSubdeviceEntries(list); }
    static bool sameKey(const Record& a, const Record& b) { return a.subdeviceId == b.subdeviceId; }
};

class SubdeviceConfigStore : public RecordListStore<SubdeviceEntryTraits> {
public:
    using RecordListStore::RecordListStore;

    std::vector<SubdeviceConfigFileModel> loadSubdevices() { return loadRecords(); }
    // Replaces the first entry with the same subdeviceId, or appends; saves.
    void upsertSubdevice(const SubdeviceConfigFileModel& entry) { upsertRecord(entry); }
    // Searches the list in memory only: before any load or upsert it finds nothing.
    std::optional<SubdeviceConfigFileModel> findSubdevice(const std::string& subdeviceId) const;
    // The user's name for the sub-device (parsed afresh), else its model name.
    std::string subdeviceNickname(const WirelessSubdeviceModel& subdevice) const;
};

}  // namespace luxa::model
