/*
 * Connects the product selection page to the page factory of the calling thread, so that a tap on
 * a tile first syncs the lighting engine and then opens the requested top page.
 */
#include "pages/product/RegisterProductPages.h"

#include "pages/product/SelectProductPage.h"
#include "engine/controllers/ModeControllerRegistry.h"
#include "pages/home/LightingHooks.h"
#include "shell/frame/PageFactory.h"

namespace luxa::pages {

void registerProductPages() {
    shell::PageFactory::forThisThread().add(kSelectProductPageName,
                                            [](shell::PageContext& context, QWidget* parent) -> shell::PageView* {
                                                auto* page = new SelectProductPage(context, parent);
                                                // A chosen device (or the linked group) opens the home page.
                                                page->setGoCallback([show = context.services.showTopPage](
                                                                        const std::string& pageName, const std::string&) {
                                                    // The engine syncs before the page switch, so the
                                                    // page opens on the link mode just chosen. Either
                                                    // part may be absent and is then skipped. The device
                                                    // id goes unused because the state wrote the
                                                    // selection before calling.
                                                    if (auto* engine = lightingEngine()) engine->syncLinkMode();
                                                    if (show) show(pageName);
                                                });
                                                return page;
                                            });
}

}  // namespace luxa::pages
