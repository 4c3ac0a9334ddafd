/*
 * Supplies a fixture with one selected device and brings mode pages to the front for the screen
 * builders. showModeTab switches to the home page, then to the tab, and runs events after each
 * step; showInModeArea goes through it first and then makes the caller's widget current in the
 * same area. Both stop early when the frame has no home page.
 */
#include "FrameScreen.h"

#include <QStackedWidget>

#include "ScreenKit.h"
#include "pages/home/HomePage.h"
#include "shell/frame/ShellFrame.h"

namespace luxa::screens {

OneLightBar::OneLightBar() {
    auto bar = model::createProductModel(2);
    bar->type = 2;
    bar->port = "/dev/ttyUSB0";
    products.products->push_back(bar);
    selection.selectedId = bar->getIdentityID();
}

// The setup points into this object, which must therefore outlive any frame built from it.
FrameSetup OneLightBar::setup() {
    FrameSetup setup;
    setup.products = &products;
    setup.pages.products = &products;
    return setup;
}

pages::HomePage* homePageOf(shell::ShellFrame& frame) {
    const auto& names = shell::ShellFrame::topPageNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "HomePage") return dynamic_cast<pages::HomePage*>(frame.topPage(static_cast<int>(i)));
    }
    return nullptr;
}

shell::PageView* showModeTab(shell::ShellFrame& frame, int tab) {
    pages::HomePage* home = required(homePageOf(frame), "home page");
    if (home == nullptr) return nullptr;
    frame.switcher().switchTo("HomePage");
    runEvents(150);
    home->homeState().switchModeTab(tab, true);
    runEvents(300);
    // The offscreen pointer rests wherever the window put it: no hover.
    home->homeState().setHoveredTab(-1);
    frame.refreshTitleBar();
    return required(home->tabPage(pages::positionOfTab(tab)), "page of the mode tab");
}

void showInModeArea(shell::ShellFrame& frame, int tab, QWidget* page) {
    pages::HomePage* home = required(homePageOf(frame), "home page");
    if (home == nullptr) {
        // Ownership passed to this function with the call, so the widget is deleted when no home
        // page can take it.
        delete page;
        return;
    }
    showModeTab(frame, tab);
    // The tab's own page steps aside; the tab stays lit.
    home->homeState().closeAllModeTabs();
    frame.dialogs().closeAllDialogs();
    home->pageView()->addWidget(page);
    home->pageView()->setCurrentWidget(page);
    page->show();
    runEvents(30);
}

}  // namespace luxa::screens
