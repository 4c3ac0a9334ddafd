#pragma once
// The running timed effects of the main thread, keyed by the identity of the
// product they light ("999999-linkName" for the linked group).
//
// Effects own timers, so they live here in the engine and not in the products'
// mode attributes: a product stays plain data that can be copied (into a report,
// a test, a page's state) without two copies sharing a live effect. A stopped
// effect stays in its slot, so a music or scene effect can be started again.
// Main thread only.

#include <map>
#include <memory>
#include <string>

namespace luxa::engine {

class BaseEffect;

// The effect slots of one identity.
struct DeviceEffects {
    std::shared_ptr<BaseEffect> keyEffect;  // game mode: the effect of the latest key result
    std::shared_ptr<BaseEffect> sceneEffect;
    std::shared_ptr<BaseEffect> musicEffect;
};

class EffectTable {
public:
    // The slots of `identity`; empty ones are made on first use.
    DeviceEffects& slotsOf(const std::string& identity) { return slots_[identity]; }
    // The slots of `identity`, or null when it never had any.
    DeviceEffects* find(const std::string& identity);
    const DeviceEffects* find(const std::string& identity) const;

    // Stops the key, scene and music effect of `identity`, each where set.
    void stopEffectsOf(const std::string& identity);
    // Stops the key effect of `identity`, where set.
    void stopKeyEffectOf(const std::string& identity);
    // Whether the key effect of `identity` is in action and has not finished.
    bool keyEffectRuns(const std::string& identity) const;

private:
    std::map<std::string, DeviceEffects> slots_;
};

}  // namespace luxa::engine
