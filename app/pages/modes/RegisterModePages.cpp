/*
 * Adds four page builders to the calling thread's page factory, keyed by page name. No page is
 * made here: each builder creates one when it is called, so this must run on the thread that later
 * opens the pages.
 */
#include "pages/modes/RegisterModePages.h"

#include "pages/modes/ModePages.h"

namespace luxa::pages {

void registerModePages() {
    using shell::PageContext;
    using shell::PageView;
    auto& factory = shell::PageFactory::forThisThread();
    factory.add("ColorPage", [](PageContext& context, QWidget* parent) -> PageView* { return new ColorPage(context, parent); });
    factory.add("SyncPage", [](PageContext& context, QWidget* parent) -> PageView* { return new SyncPage(context, parent); });
    factory.add("MoviePage", [](PageContext& context, QWidget* parent) -> PageView* { return new MoviePage(context, parent); });
    factory.add("WhitePage", [](PageContext& context, QWidget* parent) -> PageView* { return new WhitePage(context, parent); });
}

}  // namespace luxa::pages
