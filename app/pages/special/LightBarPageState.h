#pragma once
// The light-bar page's rules: the two placements (hanging on the screen, placed
// on the desk) and the colour reversal of one type 9 light bar, each choice
// written into the bar's model, sent to the bar and stored; a two-colour preview
// scene while the page shows; the mounting tip once per run.
//
// What the page frames is the bar's own placement: a bar whose placement was
// never set frames neither button, and a tap is judged against the bar's real
// direction, not against what the page showed last.

#include <functional>
#include <optional>
#include <string>

#include "device/colour/ColorOutput.h"
#include "model/KeyedThrottle.h"
#include "model/ModeEntry.h"
#include "model/ProductManager.h"
#include "model/store/LightBarUserConfigStore.h"
#include "pages/special/SpecialProductHomePageState.h"
#include "pages/subdevice/SpecialPagePorts.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

inline constexpr const char* kLightBarPageName = "NimraZavelPage";
// Shared with the scene editor's preview: one 100 ms gate for both.
inline constexpr const char* kScenePreviewThrottleKey = "SceneDiyPageState";

struct LightBarPageServices {
    model::ProductManager& products;
    device::DeviceThreadClient& deviceThread;
    model::KeyedThrottle& throttle;
    model::LightBarConfigService* config = nullptr;
    shell::DialogService* dialogs = nullptr;
    SpecialModeControl* sceneMode = nullptr;
    // The route's "specialViewModel", none when the arguments hold none.
    std::function<std::optional<SpecialViewModel>()> routeArgument;
};

enum class LightBarPlacement { hanging, desk };

class LightBarPageState : public shell::BasePageState {
public:
    static constexpr Millis kPreviewDelay{100};
    static constexpr Millis kLoadArgsDelay{100};
    static constexpr Millis kModeKeyAfterPreview{10};
    static constexpr int kPreviewGapMs = 100;

    LightBarPageState(shell::LanguageState& language, Scheduler& scheduler, LightBarPageServices services);
    ~LightBarPageState() override;

    // Every build of the page: schedules reading the route argument until it is read.
    void onBuild();
    void tapPlacement(LightBarPlacement placement);
    void tapColourReversal();
    void previewLightBarScene();

    // The placement framed on screen; none before the argument is read or when the
    // bar's direction is neither placement.
    std::optional<LightBarPlacement> framedPlacement() const { return framed_; }
    bool reversal() const { return reversal_; }
    const std::optional<SpecialViewModel>& viewModel() const { return viewModel_; }
    bool isFirstBuild() const { return firstBuild_; }
    std::string translate(const std::string& key) { return language().translate(key); }

    static model::LightEffectDirectionEnum directionOf(LightBarPlacement placement);
    static model::SceneModeEntry previewEntry();

protected:
    void initStep() override { onBuild(); }
    void onShowPage() override;

private:
    model::LightBarModel* lightBar() const;
    void applyDirectionAndReversal(std::optional<model::LightEffectDirectionEnum> direction,
                                   std::optional<bool> reversal);
    void readLightBarState();
    void showLightBarTipOnce();
    void showLightBarTipDialog();

    LightBarPageServices services_;
    bool firstBuild_ = true;
    std::optional<SpecialViewModel> viewModel_;
    std::optional<LightBarPlacement> framed_;
    bool reversal_ = false;
    shell::DialogOwner dialogs_{services_.dialogs};
};

}  // namespace luxa::pages
