#pragma once
// What the special pages are built over in the program: the services of the
// build context, with the main thread's own objects where the context has none.

#include <memory>

#include "device/colour/ColorOutput.h"
#include "model/KeyedThrottle.h"
#include "model/ProductManager.h"
#include "pages/subdevice/SpecialPagePorts.h"
#include "shell/frame/PageFactory.h"

namespace luxa::pages {

// Posts through the colour output; drops what is posted while there is none.
class ColorOutputClient final : public device::DeviceThreadClient {
public:
    explicit ColorOutputClient(device::ColorOutput* output) : output_(output) {}
    void sendToDeviceThread(device::MainSendPayload payload) override {
        if (output_ != nullptr) output_->sendToDeviceThread(std::move(payload));
    }

private:
    device::ColorOutput* output_;
};

// The mode key of the current selection and the running effects of the engine.
class EngineModeControl final : public SpecialModeControl {
public:
    EngineModeControl(model::ProductManager& products, engine::EngineServices* engine)
        : products_(products), engine_(engine) {}
    void setModeKey(const std::string& modeKey) override;
    void stopCurrentEffects() override;
    void applySceneEntry(const model::SceneModeEntry& entry) override;

private:
    model::ProductManager& products_;
    engine::EngineServices* engine_;
};

// The objects one special page is built over; owned by the page's widget.
struct SpecialPageParts {
    explicit SpecialPageParts(shell::PageContext& context);
    model::ProductManager& products;
    ColorOutputClient deviceThread;
    EngineModeControl modes;
    shell::DialogService* dialogs;
};

// The main thread's throttle of the special pages' keys, on the page scheduler's clock.
model::KeyedThrottle& specialPagesThrottle(Scheduler& scheduler);

}  // namespace luxa::pages
