#pragma once
// The page of a mode tab that has a list (game, scene, music): it shows the list
// page in its slot while the tab is shown and drops it when the tab closes, so
// every visit starts from a freshly built list. The list's editors open over it
// through the list's own PageOverlay.

#include <functional>
#include <string>

#include "shell/frame/PageFactory.h"
#include "shell/page/PageView.h"

namespace luxa::shell {
class PageSlot;
}

namespace luxa::pages {

struct NestedPage {
    std::string pageName;  // the list page shown while the tab is shown
    // Runs when the tab closes (the screen sources stop).
    std::function<void()> onClose;
};

// The pages of the three hosts.
NestedPage gamePageHost();
NestedPage scenePageHost();
NestedPage musicPageHost();

class NestedPageHost final : public shell::PageView {
public:
    NestedPageHost(const std::string& hostName, NestedPage page, shell::PageContext& context,
                   QWidget* parent = nullptr);
    ~NestedPageHost() override;

    // The list page shown, if any.
    shell::PageView* shownPage() const;

private:
    NestedPage page_;
    shell::PageSlot* slot_;
};

// Registers "GamePageNavigation", "ScenePageNavigation" and "MusicPageNavigation".
void registerNestedHosts();

}  // namespace luxa::pages
