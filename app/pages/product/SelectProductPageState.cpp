/*
 * Turns the device controller's reports into tiles and a status text, and turns a choice into a
 * selection in the product manager followed by a request for the home page. Taps and the start-up
 * step share selectProduct(), so both leave the selection in the same form. The start-up step is
 * driven from two sides, the first-look timer and the device reports, with autoStartPending_
 * deciding whether it may still act.
 */
#include "pages/product/SelectProductPageState.h"

#include "model/LinkedGroup.h"

namespace luxa::pages {

std::string productTileImage(int productType) {
    if (productType < 0) return "assets/images/link_icon.png";
    switch (productType) {
        case 1: return "assets/images/tervo_2.png";       // Kandrel Luxa Three M5
        case 0: return "assets/images/tervo_3.png";       // Kandrel Luxa Three N6D
        case 6: return "assets/images/tervo_3_V8Q.png";   // Tervo-3-V8Q
        case 7:                                           // Tervo-3-T9
        case 11: return "assets/images/tervo_3_T9.png";   // Tervo-3-T9-J
        case model::kProductTypeZavel: return "assets/images/nimra_zavel.png";
        case model::kProductTypeWirelessManager: return "assets/images/usb_icon.png";
        default: return "assets/images/tervo_product.png";
    }
}

SelectProductPageState::SelectProductPageState(shell::LanguageState& language, Scheduler& scheduler,
                                               shell::SerialPortListController* devices,
                                               model::ProductManager& products, model::PreferencesService* preferences)
    : BasePageState("SelectProductPageState", language, scheduler),
      texts_(language),
      devices_(devices),
      products_(products),
      preferences_(preferences) {}

SelectProductPageState::~SelectProductPageState() {
    dispose();
    // The listener captures this state, so it must be gone before the members are destroyed.
    if (devices_ != nullptr) devices_->removePageListener(shell::kSelectProductPageListener);
}

void SelectProductPageState::initStep() {
    if (devices_ != nullptr) {
        devices_->addPageListener(shell::kSelectProductPageListener,
                                  [this](const std::string&, int) { onDeviceListChanged(); });
    }
    Scheduler& scheduler = timers().scheduler();
    autoStartPending_ = true;
    firstLook_ = ScopedTimer(scheduler, scheduler.after(kFirstLookDelay, [this] {
        firstLookDone_ = true;
        tryAutoStart();
    }));
    windowEnd_ = ScopedTimer(scheduler, scheduler.after(kStartWindow, [this] { autoStartPending_ = false; }));
}

std::size_t SelectProductPageState::deviceCount() const {
    return devices_ != nullptr ? devices_->productModelList().size() : 0;
}

std::vector<ProductTile> SelectProductPageState::tiles() const {
    std::vector<ProductTile> tiles;
    if (devices_ != nullptr) {
        for (const auto& product : devices_->productModelList()) {
            if (!product) continue;
            tiles.push_back({productTileImage(product->type), model::productModelName(product->type), false});
        }
    }
    // Placed after the devices so that its index equals the device count, which is how
    // selectProduct() recognises it.
    if (showsLinkageTile()) tiles.push_back({productTileImage(-1), texts_.translate("linkage"), true});
    return tiles;
}

std::string SelectProductPageState::statusLine() const {
    if (devices_ == nullptr || deviceCount() > 0 || devices_->statusText().empty()) return {};
    return texts_.translate(devices_->statusText());
}

void SelectProductPageState::selectProduct(int index, bool forceLinked) {
    const std::size_t count = deviceCount();
    // With two devices, indexes 0 and 1 are devices and 2 is the linked group. With one device,
    // index 1 is past the end and is refused below. A forced call ignores the index.
    const bool linked = forceLinked || (showsLinkageTile() && index >= 0 && static_cast<std::size_t>(index) == count);
    std::string deviceId;
    if (linked) {
        products_.selection().isLinkage = true;
        products_.enterLinkedGroup(products_.products);
        deviceId = model::kLinkedGroupId;
    } else {
        // The count is 0 without a controller, so this return also protects the dereference on the
        // next line.
        if (index < 0 || static_cast<std::size_t>(index) >= count) return;
        const auto& product = devices_->productModelList()[static_cast<std::size_t>(index)];
        if (!product) return;
        products_.selection().isLinkage = false;
        deviceId = product->getIdentityID();
        products_.selection().selectedId = deviceId;
    }
    // Called last, so the selection is already written when the callback opens the page.
    if (go_) go_("HomePage", deviceId);
}

bool SelectProductPageState::autoStartLights() {
    if (preferences_ == nullptr || !preferences_->getIsStartAppLightKey()) return false;
    if (deviceCount() == 0) return false;
    // Saved before the selection, because selecting opens the home page.
    if (preferences_->getIsStartAppSyncKey()) preferences_->saveModeIndex(preferences_->modeIndexOf("SYNC"));
    // Forced, so a single device is also driven as the linked group, although it has no linkage
    // tile.
    selectProduct(0, true);
    return true;
}

void SelectProductPageState::onDeviceListChanged() {
    refreshIfMounted();
    tryAutoStart();
}

void SelectProductPageState::tryAutoStart() {
    // A device reported at 1 s waits for the first look at 2 s; one reported at 6 s acts at once;
    // one at 16 s is too late, as the window has closed.
    if (!autoStartPending_ || !firstLookDone_ || !isMounted()) return;
    // Without the preference there is nothing to wait for.
    if (preferences_ == nullptr || !preferences_->getIsStartAppLightKey()) {
        autoStartPending_ = false;
        return;
    }
    // Without a device the step returns false and stays pending, so the next report tries again.
    if (autoStartLights()) autoStartPending_ = false;
}

}  // namespace luxa::pages
