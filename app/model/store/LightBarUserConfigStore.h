#pragma once
// nimraZavelUserConfig.json (user folder): how the user mounted each type 9
// light bar, keyed by the bar's product identity.

#include <optional>

#include "model/GamePreference.h"
#include "model/store/RecordListStore.h"

namespace luxa::model {

struct LightBarConfigTraits {
    using Record = LightBarUserConfig;
    static constexpr const char* key = "NimraZavel";
    static std::vector<Record> parse(const Json& list) { return parseLightBarConfigs(list); }
    static Json serialize(const std::vector<Record>& list) { return serializeLightBarConfigs(list); }
    static bool sameKey(const Record& a, const Record& b) { return a.id == b.id; }
};

class LightBarUserConfigStore : public RecordListStore<LightBarConfigTraits> {
public:
    // Also fills the list right after the load; a list that fails to parse is
    // reported and leaves the list empty.
    LightBarUserConfigStore(std::filesystem::path path, Mode mode);

    std::vector<LightBarUserConfig> loadLightBarConfigs() { return loadRecords(); }
    // The first record of the list in memory with that id, or none.
    std::optional<LightBarUserConfig> find(const std::string& id) const;
    // Replaces the first record with the same id, or appends; saves.
    void upsert(const LightBarUserConfig& record) { upsertRecord(record); }
};

// The light-bar page's per-thread service: the store and the flag that lets the
// page show its mounting tip once per run.
struct LightBarConfigService {
    explicit LightBarConfigService(LightBarUserConfigStore& store) : store(store) {}
    LightBarUserConfigStore& store;
    bool showMountingTip = true;
};

}  // namespace luxa::model
