/*
 * Keeps a light bar's model, the device, the stored record and the shown frame in step. A build
 * schedules reading the route argument; once read, its key finds the bar's model, and until then
 * taps do nothing. Both taps go through applyDirectionAndReversal(), which writes the model, sends
 * the command and stores the choice. Separately, showing the page stops the running effects and
 * starts a preview scene shortly after.
 */
#include "pages/special/LightBarPageState.h"

#include "shell/dialogs/StandardDialogs.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using model::LightEffectDirectionEnum;

namespace {
// The reverse of directionOf(); keep the two in step. Directions outside the pair give none, so
// neither button is framed.
std::optional<LightBarPlacement> placementOf(LightEffectDirectionEnum direction) {
    if (direction == LightEffectDirectionEnum::leftOrderRightReversal) return LightBarPlacement::hanging;
    if (direction == LightEffectDirectionEnum::rightOrderLeftReversal) return LightBarPlacement::desk;
    return std::nullopt;
}
}  // namespace

// dialogs_ is initialised from services_.dialogs, so services_ has to stay declared before it in
// the class.
LightBarPageState::LightBarPageState(shell::LanguageState& language, Scheduler& scheduler,
                                     LightBarPageServices services)
    : BasePageState("NimraZavelPageState", language, scheduler), services_(std::move(services)) {}

// dispose() runs here while this class's members still exist; by the time the base destructor runs
// they are gone.
LightBarPageState::~LightBarPageState() { dispose(); }

LightEffectDirectionEnum LightBarPageState::directionOf(LightBarPlacement placement) {
    return placement == LightBarPlacement::hanging ? LightEffectDirectionEnum::leftOrderRightReversal
                                                   : LightEffectDirectionEnum::rightOrderLeftReversal;
}

model::SceneModeEntry LightBarPageState::previewEntry() {
    model::SceneModeEntry entry = model::newSceneModel();
    entry.id = 10;
    entry.name = kLightBarPageName;
    entry.colors = {model::RgbColor{33, 182, 246}, model::RgbColor{230, 80, 50}};
    entry.colorTransform = "AllOneStaticColorTemplate";
    entry.effectTransform = "TwoSidesUpTemplate";
    entry.speed = 70;
    return entry;
}

void LightBarPageState::onShowPage() {
    // Only queued: the effects stop and the mode key is set at once, and the preview follows 100
    // ms later, so the stop below does not hit it.
    timers().after(kPreviewDelay, [this] { previewLightBarScene(); });
    if (services_.sceneMode != nullptr) {
        services_.sceneMode->stopCurrentEffects();
        services_.sceneMode->setModeKey(kSpecialDeviceSceneKey);
    }
}

void LightBarPageState::previewLightBarScene() {
    const model::SceneModeEntry entry = previewEntry();
    // A preview refused by the throttle also skips the delayed mode key step.
    if (!services_.throttle.tryPass(kScenePreviewThrottleKey, kPreviewGapMs)) return;
    if (services_.sceneMode != nullptr) services_.sceneMode->applySceneEntry(entry);
    timers().after(kModeKeyAfterPreview, [this] {
        if (model::ModeAttribute* attribute = services_.products.currentModeAttribute())
            attribute->modeKey = kSpecialDeviceSceneKey;
    });
}

// Until an argument has been read, each build tries again: without one, firstBuild_ stays true.
void LightBarPageState::onBuild() {
    if (!firstBuild_) return;
    timers().afterReplacing("loadArgs", kLoadArgsDelay, [this] {
        if (!services_.routeArgument) return;
        std::optional<SpecialViewModel> argument = services_.routeArgument();
        if (!argument) return;
        timers().afterReplacing("applyArgs", Millis{0}, [this, argument] {
            // An earlier build's step may have read the argument meanwhile.
            if (!firstBuild_) return;
            // Order matters: the tip and the model lookup both need viewModel_, and firstBuild_ is
            // cleared before the refresh so that a rebuild it causes does not schedule the load
            // again.
            viewModel_ = argument;
            firstBuild_ = false;
            showLightBarTipOnce();
            readLightBarState();
            refreshIfMounted();
        });
    });
}

// Null before the argument is read, when no product has that key, or when the product is not a
// light bar. The pointer does not own the model, so callers fetch it afresh instead of keeping it.
model::LightBarModel* LightBarPageState::lightBar() const {
    if (!viewModel_) return nullptr;
    return dynamic_cast<model::LightBarModel*>(services_.products.findByIdentity(viewModel_->key).get());
}

void LightBarPageState::readLightBarState() {
    const model::LightBarModel* bar = lightBar();
    if (bar == nullptr) return;
    framed_ = placementOf(bar->direction);
    reversal_ = bar->isLeftRightReversal;
}

void LightBarPageState::tapPlacement(LightBarPlacement placement) {
    const model::LightBarModel* bar = lightBar();
    // Tapping the current placement sends nothing. A bar whose direction is neither placement
    // accepts a tap on either button.
    if (bar == nullptr || bar->direction == directionOf(placement)) return;
    applyDirectionAndReversal(directionOf(placement), std::nullopt);
    refreshIfMounted();
}

void LightBarPageState::tapColourReversal() {
    const model::LightBarModel* bar = lightBar();
    if (bar == nullptr) return;
    // No refresh follows, as the page draws nothing from the reversal.
    applyDirectionAndReversal(std::nullopt, !bar->isLeftRightReversal);
}

// An empty argument keeps the model's value, and the command still carries both. With a hanging
// bar and reversal off, tapping the colour button passes (none, true): the command carries
// leftOrderRightReversal and true, and the record gets both flags true.
void LightBarPageState::applyDirectionAndReversal(std::optional<LightEffectDirectionEnum> direction,
                                                  std::optional<bool> reversal) {
    model::LightBarModel* bar = lightBar();
    if (bar == nullptr) return;
    const std::string identity = viewModel_->key;
    bar->direction = direction.value_or(bar->direction);
    bar->isLeftRightReversal = reversal.value_or(bar->isLeftRightReversal);

    device::ExtraSendCommand command;
    command.targetId = identity;
    command.selection = services_.products.selection();
    command.command = device::ExtraSendCommandEnum::lightDirectionAndReversalColor;
    command.otherData = device::LightDirectionData{bar->direction, bar->isLeftRightReversal};
    services_.deviceThread.sendToDeviceThread(std::move(command));

    if (services_.config != nullptr) {
        model::LightBarUserConfig record = services_.config->store.find(identity).value_or(model::LightBarUserConfig{});
        record.id = identity;
        record.isReversal = bar->direction == LightEffectDirectionEnum::leftOrderRightReversal;
        record.isLeftRightReversal = bar->isLeftRightReversal;
        services_.config->store.upsert(record);
    }
    framed_ = placementOf(bar->direction);
    reversal_ = bar->isLeftRightReversal;
}

void LightBarPageState::showLightBarTipOnce() {
    if (!viewModel_ || services_.config == nullptr) return;
    const bool hadRecord = services_.config->store.find(viewModel_->key).has_value();
    if (!services_.config->showMountingTip) return;
    // The flag sits in the config service, not in the page, so a page opened later over the same
    // service does not show the tip again.
    services_.config->showMountingTip = false;
    showLightBarTipDialog();
    // Seeds a record for a bar that had none. It touches the store only; the bar's model, and so
    // the frame, stays as it was.
    if (!hadRecord) services_.config->store.upsert(model::LightBarUserConfig{viewModel_->key, false, false});
}

void LightBarPageState::showLightBarTipDialog() {
    shell::DialogModel dialog = shell::buildStandardDialog(
        translate("nimraZavelTip_1"), translate("nimraZavelTip"),
        {shell::dialogButton(translate("cancel"), shell::theme::kFaintButton, dialogs_.closer())});
    dialog.width = shell::scaleWidth(470);
    dialog.height = shell::scaleHeight(450);
    dialog.alignment = shell::DialogAlignment::start;
    dialog.leftInset = shell::scaleWidth(40);
    dialog.rightInset = shell::scaleWidth(40);
    dialogs_.open(std::move(dialog));
}

}  // namespace luxa::pages
