#pragma once
// The colour page's rules: which LEDs and wireless sub-devices the page colours,
// how a colour change reaches them and the device, the presets (apply, save as
// new, overwrite, delete) and the automatically saved state "AutoSave" that
// brings the colours back on the next visit and after a restart.
//
// Timeline of a visit:
//   show      mode key "COLOR", effects stopped, LED selection cleared
//   +50 ms    the AutoSave is applied to the current device and sent; the
//             wireless refresh starts (every 1500 ms: sub-devices rebuilt, sent)
//   close     refresh stopped, pending steps cancelled, the state auto-saved
// The first send already carries the AutoSave, so the bar never flashes blank.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/colour/ColorLists.h"
#include "model/ColorPreset.h"
#include "model/Enums.h"
#include "model/ProductModel.h"
#include "pages/modes/ModePageServices.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

struct WirelessColorModel {
    bool selected = false;
    model::RgbColor color = model::defaultBlue();
    std::shared_ptr<model::WirelessSubdeviceModel> subdevice;

    std::string subdeviceId() const;
    int ledCount() const;
    // Same product type, deviceIndex and address.
    bool sameSubdevice(const WirelessColorModel& other) const;
};

// What a preset's swatch shows: the colours of its rightBottom, right, top,
// left and leftBottom sides in this order, then those of its sub-devices.
std::vector<model::RgbColor> presetPreviewColors(const model::ColorPreset& preset);

class ColorPageState final : public shell::BasePageState {
public:
    // What the preset list shows outside the page's own drawing.
    struct ViewHooks {
        // The swatch of the preset at `index` slides out.
        std::function<void(int index)> playRemoveAnimation;
        std::function<void()> reloadAllItems;
        std::function<void()> replayListAnimation;
    };

    static constexpr Millis kApplyDelay{50};
    static constexpr Millis kRefreshPeriod{1500};
    static constexpr Millis kInitDelay{5};
    static constexpr double kInitialHue = 240.0;
    // The hue swatches, in their order on the screen.
    static const std::vector<double>& swatchHues();

    ColorPageState(shell::LanguageState& language, Scheduler& scheduler, ModePageServices services);

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }

    // --- what the screen draws ---
    const std::vector<model::RgbColor>& ledColors() const { return ledColors_; }
    const std::vector<bool>& ledSelection() const { return ledSelection_; }
    const std::vector<WirelessColorModel>& wirelessItems() const { return wirelessItems_; }
    const std::vector<model::ColorPreset>& presets() const { return presets_; }
    double hue() const { return hue_; }
    double saturation() const { return saturation_; }
    double value() const { return value_; }
    int selectedPresetIndex() const { return selectedPresetIndex_; }
    int hoveredPresetIndex() const { return hoveredPresetIndex_; }
    void setHoveredPresetIndex(int index);
    model::DeviceLightModelSendType sendType() const { return sendType_; }
    bool hasWiredLeds() const { return hasWiredLeds_; }
    bool hasWirelessProducts() const { return hasWirelessProducts_; }
    bool onlySideStrips() const { return onlySideStrips_; }
    bool initialising() const { return initialising_; }
    bool allLedsSelected() const;
    bool allWirelessSelected() const;
    // The name the user gave the item's sub-device (its model name until then),
    // so that sub-devices of one model can be told apart.
    std::string wirelessNickname(const WirelessColorModel& item) const;
    bool refreshRunning() const { return refreshTimer_.isActive(); }
    bool deletePending() const { return deleteTimer_.isActive(); }
    // The capped side counts of the current device (or the linked group).
    device::SideLengths cappedCounts() const;
    int cappedLedCount() const;

    // --- the screen's actions ---
    void resolveSendType();
    void updateLayoutFlags();
    void updateOnlySideStrips();
    // Recolours the selected LEDs and wireless items: each component given
    // replaces that component of every colour; a negative one (kKeep) leaves each
    // colour's own, so dimming a rainbow keeps its hues. The new colour is
    // converted once. Then the colours are sent.
    static constexpr double kKeep = -1.0;
    void changeColor(double hue, double saturation, double value);
    void sendPageColors();
    // A hue swatch and the two sliders: the page's own component changes, and so
    // does that component alone of every selected colour. The end of a drag
    // stores what the colours are.
    void pickSwatchHue(double hue);
    void moveSaturation(double saturation);
    void moveValue(double value);
    void endSliderDrag();

    void applyColorPreset(const model::ColorPreset& preset);
    void applyPresetAt(int index);
    // Stores the current colours as AutoSave (id 0 in the user copy of the
    // built-in presets).
    void autoSave();
    // A new preset under `name`, appended and selected. False (nothing saved)
    // for a blank name.
    bool saveAsNewPreset(const std::string& name);
    // The selected preset takes the current colours, id and name kept.
    void overwriteSelectedPreset();
    // The selected preset goes once its swatch's remove animation has played;
    // further taps are ignored until then.
    void deleteSelectedColorPreset();

    void selectSingleLed(int index);
    void toggleAllLeds();
    void selectWirelessProduct(int index);
    void toggleAllWirelessProducts();
    void rebuildWirelessColorModels();
    // The user's presets read again from their file.
    void reloadPresets();

    std::string currentDeviceId() const;

protected:
    void initStep() override;
    void onShowPage() override;
    void onClosePage() override;

private:
    // What a refresh may change of what the screen draws: the layout flags, the
    // capped counts and each wireless item as its tile shows it.
    struct RefreshedView {
        struct Item {
            const model::WirelessSubdeviceModel* subdevice = nullptr;
            int type = 0;
            int ledCount = 0;
            std::string id;
            bool selected = false;
            model::RgbColor color;
            bool operator==(const Item&) const = default;
        };
        bool hasWiredLeds = false;
        bool hasWirelessProducts = false;
        device::SideLengths counts;
        std::vector<Item> items;
        bool operator==(const RefreshedView&) const = default;
    };
    RefreshedView refreshedView() const;
    void applyAutoSavedState();
    void applyAutoSavedSubdeviceColors(std::vector<WirelessColorModel>& items);
    void refreshTick();
    std::vector<model::RgbColor> expandWirelessColors() const;
    // The preset's sides and sub-device entries := the page's colours.
    void fillFromPage(model::ColorPreset& preset) const;
    static void recolor(model::RgbColor& color, double hue, double saturation, double value);
    void saveUserPreset(const model::ColorPreset& preset, int selectAfter);
    void rebuild() { refreshIfMounted(); }

    ModePageServices services_;
    ViewHooks hooks_;
    std::vector<model::RgbColor> ledColors_;
    std::vector<bool> ledSelection_;
    std::vector<WirelessColorModel> wirelessItems_;
    std::vector<model::ColorPreset> presets_;
    double hue_ = kInitialHue;
    double saturation_ = 1.0;
    double value_ = 1.0;
    int selectedPresetIndex_ = 0;
    int hoveredPresetIndex_ = -1;
    bool initialising_ = true;
    model::DeviceLightModelSendType sendType_ = model::DeviceLightModelSendType::ALLSEND;
    bool hasWiredLeds_ = false;
    bool hasWirelessProducts_ = false;
    bool onlySideStrips_ = false;
    // Not page steps: the refresh stops on close by hand, a started delete and
    // the end of the initialising phase finish even when the page closes.
    ScopedTimer refreshTimer_;
    ScopedTimer deleteTimer_;
    ScopedTimer initTimer_;
};

}  // namespace luxa::pages
