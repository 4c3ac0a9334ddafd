#pragma once
// What the special pages reach outside themselves, as small interfaces: the
// device list controller's page listeners (area-change answers, in the shell) and
// the mode controllers (mode key, running effects, the light-bar preview). The program
// wires the real controllers behind them; tests record the calls.

#include <functional>
#include <string>

#include "model/ModeEntry.h"
#include "shell/page/PageListenerHub.h"

namespace luxa::pages {

using shell::PageListenerHub;

// The colour or scene mode controller as the special pages use it.
class SpecialModeControl {
public:
    virtual ~SpecialModeControl() = default;
    virtual void setModeKey(const std::string& modeKey) = 0;
    virtual void stopCurrentEffects() = 0;
    // Plays a scene entry (the scene controller; sets "SCENE" shortly after).
    virtual void applySceneEntry(const model::SceneModeEntry& entry) = 0;
};

inline constexpr const char* kSpecialDeviceSceneKey = "SPECIAL_DEVICE_SCENE";

}  // namespace luxa::pages
