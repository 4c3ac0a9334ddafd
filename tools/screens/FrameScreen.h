#pragma once
// Screens inside the program's frame, as a person sees them: the title bar over
// the top pages and, for the mode pages, the home page's side bar beside them.

#include <QString>

#include <functional>

#include "shell/frame/PageFactory.h"

class QWidget;

#include "model/ProductManager.h"

namespace luxa::shell {
class ShellFrame;
}  // namespace luxa::shell

namespace luxa::pages {
class HomePage;
}  // namespace luxa::pages

namespace luxa::screens {

// What a frame's pages are built over; the fixtures' own products and
// preferences where left empty.
struct FrameSetup {
    model::ProductManager* products = nullptr;
    shell::PageServices pages{};
};

// Builds a frame over `setup`, lets `arrange` set it up and hands it on as `name`.
using FrameScreen = std::function<void(const QString& name, const std::function<void(shell::ShellFrame&)>& arrange,
                                       const FrameSetup& setup)>;

// One light bar on a serial port, chosen: the home page over it.
struct OneLightBar {
    OneLightBar();
    model::DeviceSelectionState selection;
    model::ProductManager products{selection};
    FrameSetup setup();
};

// The frame's home page (null when it has none).
pages::HomePage* homePageOf(shell::ShellFrame& frame);

// Shows the home page with the mode tab `tab` (its stored index) current and
// its page shown, as a tap on the tab does; the page shown, or null.
shell::PageView* showModeTab(shell::ShellFrame& frame, int tab);

// Shows `page` in the home page's mode area in place of the page of tab `tab`,
// which stays lit: a page the fixtures build themselves, placed where the
// program places the pages of that tab. The home page takes `page` over.
void showInModeArea(shell::ShellFrame& frame, int tab, QWidget* page);

}  // namespace luxa::screens
