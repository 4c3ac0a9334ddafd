#pragma once
// The product selection page's rules: which tiles it shows, what a tap selects
// and the lights it switches on by itself at start.
//
// Lights at start: when "isStartAppLightKey" is set, the page drives every
// connected device as the linked group (in sync mode when "isStartAppSyncKey" is
// set too). Devices are identified a few seconds after the start, often later
// than the page's 2 s first look, so the page keeps watching the device reports
// until the start window closes (15 s after its creation) and acts on the first
// one that holds a device; it acts at most once per run.

#include <functional>
#include <string>
#include <vector>

#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "shell/devices/SerialPortListController.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr const char* kSelectProductPageName = "SelectProductPage";

// The picture of a tile by product type; a negative type is the linkage tile.
std::string productTileImage(int productType);

struct ProductTile {
    std::string image;      // "assets/images/..."
    std::string label;      // the model name, or the translated "linkage"
    bool isLinkage = false;
};

class SelectProductPageState final : public shell::BasePageState {
public:
    // (page name, device id): the main page opens that page.
    using GoCallback = std::function<void(const std::string& pageName, const std::string& deviceId)>;

    static constexpr Millis kFirstLookDelay{2000};
    static constexpr Millis kStartWindow{15000};

    // All must outlive the state. `devices` may be null (screens drawn without a
    // device thread): no device is shown; null `preferences` read as defaults.
    SelectProductPageState(shell::LanguageState& language, Scheduler& scheduler,
                           shell::SerialPortListController* devices, model::ProductManager& products,
                           model::PreferencesService* preferences);
    ~SelectProductPageState() override;

    void setGoCallback(GoCallback go) { go_ = std::move(go); }

    // The devices of the latest report, then the linkage tile with two or more.
    std::vector<ProductTile> tiles() const;
    bool showsLinkageTile() const { return deviceCount() >= 2; }
    // The translated status text, shown only while no device is connected.
    std::string statusLine() const;

    // Selects device `index`, or the linked group (the linkage tile's index, or
    // `forceLinked`), and opens the home page. An index past the tiles does nothing.
    void selectProduct(int index, bool forceLinked);
    // The start-up lighting step; true when it selected the linked group.
    bool autoStartLights();
    // Still waiting for a device to switch on at start.
    bool isAutoStartPending() const { return autoStartPending_; }

protected:
    void initStep() override;

private:
    std::size_t deviceCount() const;
    void onDeviceListChanged();
    void tryAutoStart();

    shell::LanguageState& texts_;  // the base hands its language out only to non-const callers
    shell::SerialPortListController* devices_;
    model::ProductManager& products_;
    model::PreferencesService* preferences_;
    GoCallback go_;
    // Not the page's own timers: those stop when the page closes, and the start
    // step belongs to the run, not to a visit of the page.
    ScopedTimer firstLook_;
    ScopedTimer windowEnd_;
    bool firstLookDone_ = false;
    bool autoStartPending_ = false;
};

}  // namespace luxa::pages
