/*
 * Puts page builders into the page factory under their page names. Each builder makes the parts,
 * builds the state over them, hands the state to the page and ties the parts to the page, so that
 * they outlive the factory call.
 */
#include "pages/special/RegisterSpecialPages.h"

#include <memory>

#include "model/ConfigStores.h"
#include "pages/special/LightBarPage.h"
#include "pages/special/SpecialPageWiring.h"
#include "pages/special/SpecialProductHomePage.h"
#include "pages/subdevice/SubDeviceAreaPage.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PagePartOwner.h"

namespace luxa::pages {

namespace {

// The special tab names the chosen product in lastSpecialProductId before it
// opens the product's page, so that is the page's route argument.
std::optional<SpecialViewModel> chosenLightBar(const model::ProductManager& products) {
    auto product = products.findByIdentity(products.lastSpecialProductId);
    // An unknown product or another type gives no argument; LightBarPageState then stays unloaded
    // and asks again on its next build.
    if (!product || product->type != model::kProductTypeZavel) return std::nullopt;
    SpecialViewModel model;
    model.type = product->type;
    model.key = product->getIdentityID();
    model.name = model::productModelName(product->type);
    model.image = model::getProductImg(product->type);
    return model;
}

// Never null: without stores in the context, this thread's own are used, so callers dereference
// the result unchecked.
model::ConfigStores* storesOf(shell::PageContext& context) {
    return context.services.stores != nullptr ? context.services.stores : &model::ConfigStores::forThisThread();
}

// The page's state refers to its parts.
template <class Page>
Page* keepingParts(Page* page, std::shared_ptr<SpecialPageParts> parts) {
    // The sub-device and light-bar states are given parts->deviceThread and the address of
    // parts->modes. Without this call the parts would die with the builder's local shared_ptr and
    // leave those two dangling.
    shell::keepWithPage(page, std::move(parts));
    return page;
}

}  // namespace

void registerSpecialPages() {
    auto& factory = shell::PageFactory::forThisThread();
    factory.add("SpecialProductHomePage", [](shell::PageContext& context, QWidget* parent) -> shell::PageView* {
        auto parts = std::make_shared<SpecialPageParts>(context);
        auto state = std::make_unique<SpecialProductHomePageState>(context.language, context.scheduler, parts->products);
        return keepingParts(new SpecialProductHomePage(std::move(state), context, parent), parts);
    });
    factory.add(kSubDeviceAreaPageName, [](shell::PageContext& context, QWidget* parent) -> shell::PageView* {
        auto parts = std::make_shared<SpecialPageParts>(context);
        model::ConfigStores* stores = storesOf(context);
        auto state = std::make_unique<SubDeviceAreaPageState>(
            context.language, context.scheduler,
            SubDeviceAreaPageServices{parts->products, parts->deviceThread, specialPagesThrottle(context.scheduler),
                                      &stores->subdeviceConfigStore(), parts->dialogs, &parts->modes,
                                      context.services.pageListeners});
        return keepingParts(new SubDeviceAreaPage(std::move(state), parent), parts);
    });
    factory.add(kLightBarPageName, [](shell::PageContext& context, QWidget* parent) -> shell::PageView* {
        auto parts = std::make_shared<SpecialPageParts>(context);
        model::ConfigStores* stores = storesOf(context);
        // The lambda below captures the manager this refers to, not the local name, so it stays
        // usable after the builder returns. The chosen product is looked up when the lambda runs,
        // not when the page is built.
        model::ProductManager& products = parts->products;
        auto state = std::make_unique<LightBarPageState>(
            context.language, context.scheduler,
            LightBarPageServices{products, parts->deviceThread, specialPagesThrottle(context.scheduler),
                                 &stores->lightBarConfigService(), parts->dialogs, &parts->modes,
                                 [&products] { return chosenLightBar(products); }});
        return keepingParts(new LightBarPage(std::move(state), parent), parts);
    });
}

}  // namespace luxa::pages
