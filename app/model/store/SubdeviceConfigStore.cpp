/*
 * Looks up sub-device entries by id, either in the list in memory or, for nicknames, in a fresh
 * parse that leaves that list as it was.
 */
#include "model/store/SubdeviceConfigStore.h"

namespace luxa::model {

std::optional<SubdeviceConfigFileModel> SubdeviceConfigStore::findSubdevice(const std::string& subdeviceId) const {
    for (const auto& entry : records()) {
        if (entry.subdeviceId == subdeviceId) return entry;
    }
    return std::nullopt;
}

std::string SubdeviceConfigStore::subdeviceNickname(const WirelessSubdeviceModel& subdevice) const {
    const auto id = subdeviceConfigId(subdevice);
    for (const auto& entry : parseRecords()) {
        // The first match wins even if its name is empty.
        if (entry.subdeviceId == id) return entry.nikeName;
    }
    return productModelName(subdevice.type);
}

}  // namespace luxa::model
