#include "pages/product/RegisterProductPages.h"

#include "pages/product/SelectProductPage.h"
#include "shell/frame/PageFactory.h"

namespace luxa::pages {

void registerProductPages() {
    shell::PageFactory::forThisThread().add(kSelectProductPageName,
                                            [](shell::PageContext& context, QWidget* parent) -> shell::PageView* {
                                                return new SelectProductPage(context, parent);
                                            });
}

}  // namespace luxa::pages
