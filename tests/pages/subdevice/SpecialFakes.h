#pragma once
// A wireless manager with one bound and one found sub-device, a light bar, and
// recorders for what the special pages send, show and register.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "device/colour/ColorOutput.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "pages/subdevice/SpecialPagePorts.h"
#include "shell/dialogs/DialogService.h"
#include "shell/page/LanguageState.h"

namespace luxa::pages::test {

using luxa::test::FakeScheduler;

// Every payload as a line: "scan", "unbindAll", "unbindOne [..]", "changeArea [..]",
// "queryList", "light <direction> <reversal> -> <id>", "colours <id>".
class RecordingDeviceThread final : public device::DeviceThreadClient {
public:
    void sendToDeviceThread(device::MainSendPayload payload) override;
    std::vector<std::string> lines;
    std::vector<device::MainSendPayload> payloads;
    std::vector<std::string> commands() const;  // lines without the colour requests
    int colourCount() const;
};

class RecordingDialogHost final : public shell::DialogHost {
public:
    void showDialog(Key key, const shell::DialogModel& model) override;
    void removeDialog(Key key) override;
    std::vector<std::pair<Key, shell::DialogModel>> shown;
    std::vector<std::string> log;  // "show <title>", "remove <title>"
    std::string top() const { return shown.empty() ? "" : shown.back().second.title; }
};

class FakeListenerHub final : public PageListenerHub {
public:
    void addPageListener(const std::string& pageName, Listener listener) override { listeners[pageName] = listener; }
    void removePageListener(const std::string& pageName) override { listeners.erase(pageName); }
    void report(int state);
    std::map<std::string, Listener> listeners;
};

class RecordingModeControl final : public SpecialModeControl {
public:
    void setModeKey(const std::string& modeKey) override { calls.push_back("mode " + modeKey); }
    void stopCurrentEffects() override { calls.push_back("stop"); }
    void applySceneEntry(const model::SceneModeEntry& entry) override { calls.push_back("scene " + entry.name); }
    std::vector<std::string> calls;
};

inline constexpr const char* kManagerId = "10-COM5-Manager";

// The program's main-thread pieces the special pages use, with one wireless
// manager selected: bound sub-device index 1 in area 0 (B2), found sub-device
// index 2 (area 255).
struct SpecialWorld {
    SpecialWorld();
    ~SpecialWorld();
    SpecialWorld(const SpecialWorld&) = delete;
    SpecialWorld& operator=(const SpecialWorld&) = delete;

    std::shared_ptr<model::ProductWirelessManagerModel> addManager(const std::string& port);
    std::shared_ptr<model::WirelessSubdeviceModel> addSubdevice(model::ProductWirelessManagerModel& manager, int index,
                                                                std::vector<int> mac, int area, bool bound);
    std::shared_ptr<model::LightBarModel> addLightBar(const std::string& port);
    // What a device report does: new objects with the same values.
    void replaceSubdeviceObjects();

    FakeScheduler clock;
    luxa::test::TempDir dir;
    shell::LanguageState language{1};
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    RecordingDeviceThread deviceThread;
    model::KeyedThrottle throttle{clock};
    RecordingDialogHost dialogHost;
    shell::DialogService dialogs{clock, dialogHost};
    FakeListenerHub listeners;
    RecordingModeControl modes;
    std::shared_ptr<model::ProductWirelessManagerModel> manager;
};

}  // namespace luxa::pages::test
