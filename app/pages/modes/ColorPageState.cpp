/*
 * Keeps the colour page's working colours and selections and turns user actions into device
 * output. Edits change ledColors_ or the colours in wirelessItems_, then sendPageColors() outputs
 * both and rebuild() refreshes the view. Showing the page resolves the send type, clears the LED
 * selection and, after a delay, applies the auto-saved preset and starts a periodic refresh;
 * closing it stops the refresh and, once set-up is over, saves. Presets use the same working
 * colours: applyColorPreset() loads them and fillFromPage() writes them out.
 */
#include "pages/modes/ColorPageState.h"

#include <algorithm>
#include <cmath>

#include "device/colour/ColorOutput.h"
#include "engine/controllers/ModeControllers.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/ModeAttribute.h"
#include "model/ProductManager.h"
#include "shell/controls/AnimatedItemList.h"

namespace luxa::pages {

using model::DeviceLightModelSendType;
using model::RgbColor;

namespace {

// Each empty side of a saved preset is filled with this many default blues.
constexpr device::SideLengths kPadCounts{6, 2, 2, 3, 3};

// A store whose file is damaged refuses the change; the page goes on and the
// file stays as it is for the user to mend.
template <class Fn>
bool storeGuarded(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        model::reportError(error.what());
        return false;
    }
}

bool isIn(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

const model::ProductWirelessManagerModel* asManager(const model::ProductModel* product) {
    return dynamic_cast<const model::ProductWirelessManagerModel*>(product);
}

bool hasBoundSubdevices(const model::ProductModel* product) {
    const auto* manager = asManager(product);
    return manager != nullptr && !manager->wirelessDeviceList.empty();
}

}  // namespace

std::string WirelessColorModel::subdeviceId() const {
    return subdevice ? model::subdeviceConfigId(*subdevice) : std::string{};
}

// Cut at 0 because expandWirelessColors() uses it as an insert count, where a negative number
// would become a huge size.
int WirelessColorModel::ledCount() const { return subdevice ? std::max(0, subdevice->ledCount) : 0; }

// Compares the identifying fields, not the pointers, so an item is found again after its
// sub-device object was replaced. Two items without a sub-device never match.
bool WirelessColorModel::sameSubdevice(const WirelessColorModel& other) const {
    if (!subdevice || !other.subdevice) return false;
    return subdevice->type == other.subdevice->type && subdevice->deviceIndex == other.subdevice->deviceIndex &&
           subdevice->mac == other.subdevice->mac;
}

// Runs from the bottom right up, across the top and down to the bottom left, then appends the
// sub-devices' colours. Empty sides add nothing.
std::vector<model::RgbColor> presetPreviewColors(const model::ColorPreset& preset) {
    std::vector<model::RgbColor> colours;
    for (const auto* side : {&preset.rightBottomLightList, &preset.rightLightList, &preset.topLightList,
                             &preset.leftLightList, &preset.leftBottomLightList}) {
        colours.insert(colours.end(), side->begin(), side->end());
    }
    for (const auto& entry : preset.subdeviceConfigFileModelList) {
        colours.insert(colours.end(), entry.colorRgbList.begin(), entry.colorRgbList.end());
    }
    return colours;
}

const std::vector<double>& ColorPageState::swatchHues() {
    static const std::vector<double> hues{0, 30, 60, 120, 180, 240, 300};
    return hues;
}

ColorPageState::ColorPageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services)
    : BasePageState("ColorPageState", language, scheduler), services_(services) {}

std::string ColorPageState::currentDeviceId() const {
    return services_.products() != nullptr ? services_.products()->currentDeviceId() : std::string{};
}

device::SideLengths ColorPageState::cappedCounts() const {
    if (services_.products() == nullptr) return {};
    return device::CappedZoneCounts(*services_.products()).cappedCounts(currentDeviceId());
}

int ColorPageState::cappedLedCount() const {
    const auto c = cappedCounts();
    return c.top + c.leftBottom + c.rightBottom + c.left + c.right;
}

bool ColorPageState::allLedsSelected() const {
    return std::all_of(ledSelection_.begin(), ledSelection_.end(), [](bool on) { return on; });
}

std::string ColorPageState::wirelessNickname(const WirelessColorModel& item) const {
    if (!item.subdevice) return {};
    if (model::ConfigStores* stores = services_.stores()) return stores->subdeviceConfigStore().subdeviceNickname(*item.subdevice);
    return model::productModelName(item.subdevice->type);
}

bool ColorPageState::allWirelessSelected() const {
    return std::all_of(wirelessItems_.begin(), wirelessItems_.end(), [](const auto& item) { return item.selected; });
}

void ColorPageState::setHoveredPresetIndex(int index) {
    hoveredPresetIndex_ = index;
    rebuild();
}

void ColorPageState::initStep() {
    reloadPresets();
    // Until this fires, initialising_ stays set: onShowPage() leaves the list animation to it and
    // onClosePage() does not save, so a page closed during set-up cannot overwrite the saved
    // state.
    initTimer_ = ScopedTimer(timers().scheduler(), timers().scheduler().after(kInitDelay, [this] {
        if (hooks_.replayListAnimation) hooks_.replayListAnimation();
        initialising_ = false;
        rebuild();
    }));
}

void ColorPageState::onShowPage() {
    if (services_.colorMode() != nullptr) {
        services_.colorMode()->setModeKey(model::kModeColor);
        if (auto* effects = services_.colorMode()->services().effects) effects->stopCurrentEffects();
    }
    // The first visit's slide-in is the set-up's.
    if (!initialising_ && hooks_.replayListAnimation) hooks_.replayListAnimation();
    // The send type comes first because updateLayoutFlags() branches on it.
    resolveSendType();
    updateOnlySideStrips();
    // A visit starts with no LED selected, and the selection is sized to the current device's
    // capped count.
    ledSelection_.assign(static_cast<std::size_t>(cappedLedCount()), false);
    updateLayoutFlags();
    reloadPresets();
    // The refresh starts only after the saved state is applied, since its tick sends the page's
    // colours and would otherwise output stale or empty ones. The isActive() test keeps a running
    // refresh from being started again.
    timers().afterReplacing("apply", kApplyDelay, [this] {
        applyAutoSavedState();
        if (!refreshTimer_.isActive()) {
            refreshTimer_ = ScopedTimer(timers().scheduler(),
                                        timers().scheduler().every(kRefreshPeriod, [this] { refreshTick(); }));
        }
    });
    rebuild();
}

void ColorPageState::onClosePage() {
    refreshTimer_.reset();
    if (!initialising_) autoSave();
}

// A linked selection wins over the product's type. With no current product the previous send type
// stays.
void ColorPageState::resolveSendType() {
    if (services_.products() == nullptr) return;
    if (services_.products()->selection().isLinkage) {
        sendType_ = DeviceLightModelSendType::ALLSEND;
    } else if (const auto product = services_.products()->currentProduct()) {
        sendType_ = isIn(model::wirelessManagerTypes, product->type) ? DeviceLightModelSendType::WIRELESS
                                                                     : DeviceLightModelSendType::TERVO;
    }
}

void ColorPageState::updateLayoutFlags() {
    hasWiredLeds_ = false;
    hasWirelessProducts_ = false;
    if (services_.products() == nullptr) return;
    const bool linked = services_.products()->selection().isLinkage;
    // Linked devices can set both flags, whereas a single product sets one at most. A missing
    // group or list leaves both false.
    if (linked && (sendType_ == DeviceLightModelSendType::ALLSEND || sendType_ == DeviceLightModelSendType::COMMON)) {
        const auto& group = services_.products()->linkedGroup;
        if (!group || !group->devices) return;
        for (const auto& device : *group->devices) {
            if (!device) continue;
            if (isIn(model::lightBarProductTypes, device->type)) hasWiredLeds_ = true;
            if (hasBoundSubdevices(device.get())) hasWirelessProducts_ = true;
        }
    } else if (sendType_ == DeviceLightModelSendType::TERVO) {
        hasWiredLeds_ = true;
    } else if (sendType_ == DeviceLightModelSendType::WIRELESS) {
        hasWirelessProducts_ = hasBoundSubdevices(services_.products()->currentProduct().get());
    }
}

void ColorPageState::updateOnlySideStrips() {
    const auto c = cappedCounts();
    // The side counts are not looked at, so a device with no LEDs at all sets this too.
    onlySideStrips_ = c.top == 0 && c.leftBottom + c.rightBottom == 0;
}

// Builds a new list from the selected managers, leaving out sub-devices without an area. Items
// first take the auto-saved colour; those already on the page then get back their selection and
// working colour. That order matters: the other way round, a refresh would undo unsaved edits.
void ColorPageState::rebuildWirelessColorModels() {
    std::vector<std::shared_ptr<model::ProductWirelessManagerModel>> managers;
    if (services_.products() != nullptr) managers = services_.products()->selectedWirelessManagers();
    std::vector<WirelessColorModel> items;
    for (const auto& manager : managers) {
        for (const auto& subdevice : manager->wirelessDeviceList) {
            if (!subdevice || subdevice->areaIndex == model::kUnassignedArea) continue;
            WirelessColorModel item;
            item.subdevice = subdevice;
            items.push_back(std::move(item));
        }
    }
    applyAutoSavedSubdeviceColors(items);
    for (auto& item : items) {
        for (const auto& old : wirelessItems_) {
            if (item.sameSubdevice(old)) {
                item.selected = old.selected;
                item.color = old.color;
                break;
            }
        }
    }
    wirelessItems_ = std::move(items);
}

void ColorPageState::applyAutoSavedSubdeviceColors(std::vector<WirelessColorModel>& items) {
    if (services_.stores() == nullptr) return;
    std::optional<model::ColorPreset> saved;
    try {
        saved = model::autoSavedColorPreset(services_.stores()->defaultColorPresetStore());
    } catch (const std::exception& error) {
        model::reportError(error.what());
        return;
    }
    if (!saved) return;
    for (const auto& entry : saved->subdeviceConfigFileModelList) {
        if (entry.colorRgbList.empty()) continue;
        for (auto& item : items) {
            if (item.subdeviceId() == entry.subdeviceId) {
                // An item has a single colour, so only the first of the saved list is used.
                item.color = entry.colorRgbList.front();
                break;
            }
        }
    }
}

void ColorPageState::applyAutoSavedState() {
    std::optional<model::ColorPreset> saved;
    if (services_.stores() != nullptr) {
        // A store that throws is reported and then handled like one with nothing saved.
        try {
            saved = model::autoSavedColorPreset(services_.stores()->defaultColorPresetStore());
        } catch (const std::exception& error) {
            model::reportError(error.what());
        }
    }
    // Without a saved state the device shows the default blue everywhere (the
    // preset's empty sides are padded), never an empty frame.
    applyColorPreset(saved.value_or(model::ColorPreset{}));
}

// Copies what a refresh may change, including values such as the LED count that can change inside
// the same sub-device object. The raw pointers serve comparison only: rebuilding the items may
// release the objects behind an earlier view.
ColorPageState::RefreshedView ColorPageState::refreshedView() const {
    RefreshedView view{hasWiredLeds_, hasWirelessProducts_, cappedCounts(), {}};
    view.items.reserve(wirelessItems_.size());
    for (const auto& item : wirelessItems_) {
        view.items.push_back({item.subdevice.get(), item.subdevice ? item.subdevice->type : 0, item.ledCount(),
                              item.subdeviceId(), item.selected, item.color});
    }
    return view;
}

void ColorPageState::refreshTick() {
    // Taken before the rebuild, which replaces wirelessItems_. The colours are sent on each tick,
    // even when nothing on the page changed.
    const RefreshedView before = refreshedView();
    rebuildWirelessColorModels();
    updateLayoutFlags();
    sendPageColors();
    // A repaint of the whole page costs milliseconds; most refreshes change nothing.
    if (!(refreshedView() == before)) rebuild();
}

void ColorPageState::recolor(RgbColor& color, double hue, double saturation, double value) {
    // One conversion: a component given is set, each other one stays what the
    // colour has. A grey keeps its hue 0 and a black its saturation 0, so a
    // brightness change never gives them a tint they did not have.
    const model::Hsv own = color.toHsv();
    // A negative argument means keep. A hue above 360 becomes 0, while 360 itself passes through.
    // For pure red, recolor(color, 120, -1, -1) keeps saturation 1 and value 1 and gives pure
    // green.
    const double h = hue < 0 ? own.hue : (hue > 360.0 ? 0.0 : hue);
    const double s = saturation < 0 ? own.saturation : saturation;
    const double v = value < 0 ? own.value : value;
    color = RgbColor::fromHsv(h, s, v);
}

void ColorPageState::changeColor(double hue, double saturation, double value) {
    // The selection is sized from the capped counts and the colours come from the last preset
    // applied, so their lengths can differ and the loop stops at the shorter.
    for (std::size_t i = 0; i < ledSelection_.size() && i < ledColors_.size(); ++i) {
        if (ledSelection_[i]) recolor(ledColors_[i], hue, saturation, value);
    }
    for (auto& item : wirelessItems_) {
        if (item.selected) recolor(item.color, hue, saturation, value);
    }
    sendPageColors();
    rebuild();
}

// Repeats an item's colour once per LED, in item order: a red item with 3 LEDs and a blue one with
// 2 give red, red, red, blue, blue.
std::vector<RgbColor> ColorPageState::expandWirelessColors() const {
    std::vector<RgbColor> colors;
    for (const auto& item : wirelessItems_) colors.insert(colors.end(), item.ledCount(), item.color);
    return colors;
}

void ColorPageState::sendPageColors() {
    if (services_.colorMode() == nullptr || services_.colorOutput() == nullptr) return;
    services_.colorOutput()->sendColorsToCurrentDevice(sendType_, ledColors_, expandWirelessColors(), true, false);
}

// The hue is remembered even when nothing is selected, for the next LED or sub-device picked. A
// swatch tap is complete in itself, so it saves at once.
void ColorPageState::pickSwatchHue(double hue) {
    hue_ = hue;
    changeColor(hue_, kKeep, kKeep);
    autoSave();
}

// The clamp also matters for recolor(): a negative saturation would be read as keep instead of 0.
// Moves do not save; endSliderDrag() does that once for the whole drag.
void ColorPageState::moveSaturation(double saturation) {
    saturation_ = std::clamp(saturation, 0.0, 1.0);
    changeColor(kKeep, saturation_, kKeep);
}

void ColorPageState::moveValue(double value) {
    value_ = std::clamp(value, 0.0, 1.0);
    changeColor(kKeep, kKeep, value_);
}

void ColorPageState::endSliderDrag() { autoSave(); }

// Replaces the LED colours as a whole, but sub-devices the preset does not list, or lists without
// colours, keep theirs. Without a colour mode nothing happens, not even a rebuild.
void ColorPageState::applyColorPreset(const model::ColorPreset& preset) {
    if (services_.colorMode() == nullptr) return;
    if (services_.colorOutput() != nullptr) {
        ledColors_ = services_.colorOutput()->presetToFlatColors(currentDeviceId(), preset);
    }
    for (auto& item : wirelessItems_) {
        const std::string id = item.subdeviceId();
        for (const auto& entry : preset.subdeviceConfigFileModelList) {
            if (entry.subdeviceId == id && !entry.colorRgbList.empty()) {
                item.color = entry.colorRgbList.front();
                break;
            }
        }
    }
    sendPageColors();
    rebuild();
}

void ColorPageState::applyPresetAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= presets_.size()) return;
    applyColorPreset(presets_[static_cast<std::size_t>(index)]);
    selectedPresetIndex_ = index;
    rebuild();
}

// Writes the working colours into the five side lists and the sub-device list. The id and name are
// left alone, so callers set them or keep those of the preset being overwritten.
void ColorPageState::fillFromPage(model::ColorPreset& preset) const {
    const auto counts = cappedCounts();
    const model::SideColorSet sides = device::splitFlatColors(ledColors_, counts);
    // Only an empty side is padded; a side with even one colour keeps its length.
    auto padded = [](std::vector<RgbColor> side, int count) {
        if (side.empty()) side.assign(static_cast<std::size_t>(count), model::defaultBlue());
        return side;
    };
    preset.topLightList = padded(sides.top, kPadCounts.top);
    preset.rightBottomLightList = padded(sides.rightBottom, kPadCounts.rightBottom);
    preset.rightLightList = padded(sides.right, kPadCounts.right);
    preset.leftBottomLightList = padded(sides.leftBottom, kPadCounts.leftBottom);
    preset.leftLightList = padded(sides.left, kPadCounts.left);
    preset.subdeviceConfigFileModelList.clear();
    for (const auto& item : wirelessItems_) {
        preset.subdeviceConfigFileModelList.push_back({item.subdeviceId(), "", {item.color}});
    }
}

// Uses one fixed id and name, and a different store from the user's presets. A failed write is
// reported and otherwise ignored.
void ColorPageState::autoSave() {
    if (services_.colorMode() == nullptr || services_.stores() == nullptr) return;
    model::ColorPreset preset;
    preset.id = model::kAutoSavePresetId;
    preset.name = model::kAutoSavePresetName;
    fillFromPage(preset);
    storeGuarded([&] { services_.stores()->defaultColorPresetStore().upsertPreset(preset); });
}

void ColorPageState::saveUserPreset(const model::ColorPreset& preset, int selectAfter) {
    if (services_.colorMode() == nullptr || services_.stores() == nullptr) return;
    if (!storeGuarded([&] { services_.stores()->userColorPresetStore().upsertPreset(preset); })) return;
    reloadPresets();
    // Clamped against the reloaded list: saving a fourth preset passes 3, and a list of 4 allows
    // 3. If the reload failed and the list is empty, the result is 0.
    selectedPresetIndex_ = std::clamp(selectAfter, 0, std::max(0, static_cast<int>(presets_.size()) - 1));
    if (hooks_.reloadAllItems) hooks_.reloadAllItems();
    rebuild();
}

// False is returned for a blank name only. Missing services or a store failure also return true,
// so true does not prove that a preset was stored.
bool ColorPageState::saveAsNewPreset(const std::string& name) {
    if (name.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    if (services_.colorMode() == nullptr || services_.stores() == nullptr) return true;
    model::ColorPreset preset;
    if (!storeGuarded([&] { preset = services_.stores()->userColorPresetStore().newPreset(); })) return true;
    preset.name = name;
    fillFromPage(preset);
    saveUserPreset(preset, static_cast<int>(presets_.size()));
    return true;
}

void ColorPageState::overwriteSelectedPreset() {
    if (selectedPresetIndex_ < 0 || static_cast<std::size_t>(selectedPresetIndex_) >= presets_.size()) return;
    model::ColorPreset preset = presets_[static_cast<std::size_t>(selectedPresetIndex_)];
    fillFromPage(preset);
    saveUserPreset(preset, selectedPresetIndex_);
}

void ColorPageState::deleteSelectedColorPreset() {
    // A second tap during the wait is ignored, so one delete runs at a time.
    if (deleteTimer_.isActive()) return;
    if (selectedPresetIndex_ < 0 || static_cast<std::size_t>(selectedPresetIndex_) >= presets_.size()) return;
    // The preset chosen at the tap goes, whatever is selected 80 ms later.
    model::ColorPreset doomed = presets_[static_cast<std::size_t>(selectedPresetIndex_)];
    if (hooks_.playRemoveAnimation) hooks_.playRemoveAnimation(selectedPresetIndex_);
    // The page's own clock, not the animation's end, finishes the delete: it
    // must happen even when no swatch is there to play it (a view not built
    // yet, a list rebuilt meanwhile), and the state is tested without a view.
    const Millis removeAnimation{shell::AnimatedItemList::kRemoveMs};
    deleteTimer_ = ScopedTimer(timers().scheduler(), timers().scheduler().after(removeAnimation, [this, doomed] {
        // Clearing the timer first lifts that guard even if the services are missing and the
        // callback returns early.
        deleteTimer_ = ScopedTimer{};
        if (services_.colorMode() == nullptr || services_.stores() == nullptr) return;
        storeGuarded([&] { services_.stores()->userColorPresetStore().deletePreset(doomed); });
        reloadPresets();
        selectedPresetIndex_ = std::max(0, selectedPresetIndex_ - 1);
        rebuild();
    }));
    rebuild();
}

void ColorPageState::selectSingleLed(int index) {
    // The selection is set before changeColor(), which paints what is selected with the current
    // hue, saturation and value. Sub-devices still selected get that colour as well. An index out
    // of range just clears the LED selection.
    std::fill(ledSelection_.begin(), ledSelection_.end(), false);
    if (index >= 0 && static_cast<std::size_t>(index) < ledSelection_.size()) {
        ledSelection_[static_cast<std::size_t>(index)] = true;
        changeColor(hue_, saturation_, value_);
        return;
    }
    rebuild();
}

void ColorPageState::toggleAllLeds() {
    // With 3 of 5 LEDs selected a tap selects the 5, and the next one clears them.
    // allLedsSelected() is true for an empty selection, hence the extra test.
    const bool all = !ledSelection_.empty() && allLedsSelected();
    ledSelection_.assign(static_cast<std::size_t>(cappedLedCount()), !all);
    rebuild();
}

// Unlike the toggle below, picking one sub-device also paints it with the current hue, saturation
// and value. The LED selection is left as it is.
void ColorPageState::selectWirelessProduct(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= wirelessItems_.size()) return;
    for (auto& item : wirelessItems_) item.selected = false;
    auto& item = wirelessItems_[static_cast<std::size_t>(index)];
    item.selected = true;
    item.color = RgbColor::fromHsv(hue_, saturation_, value_);
    sendPageColors();
    rebuild();
}

void ColorPageState::toggleAllWirelessProducts() {
    const bool all = allWirelessSelected();
    for (auto& item : wirelessItems_) item.selected = !all;
    rebuild();
}

void ColorPageState::reloadPresets() {
    if (services_.colorMode() == nullptr) {
        presets_.clear();
        return;
    }
    try {
        services_.colorMode()->reloadPresets();
        presets_ = services_.colorMode()->presetController().presets;
    } catch (const model::ConfigParseError&) {
        // Told by the store, naming the file: no presets shown.
        presets_.clear();
    } catch (const std::exception& error) {
        // A damaged preset file: no presets shown, the file is left as it is.
        model::reportError(error.what());
        presets_.clear();
    }
    // An index past the end moves to the last preset: 4 with 3 presets becomes 2. With no presets
    // it becomes 0, so users of the index must still compare it with the list's size.
    if (selectedPresetIndex_ >= static_cast<int>(presets_.size())) {
        selectedPresetIndex_ = std::max(0, static_cast<int>(presets_.size()) - 1);
    }
}

}  // namespace luxa::pages
