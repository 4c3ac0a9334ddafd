#pragma once
// A page view with a navigation stack of its own, inside a mode tab (game, scene,
// music). Routes come from a table of route name -> page name; any other name
// gives the host's default page. Every push builds a new page; a pop removes it
// and can hand a result to the one who pushed it.

#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/frame/PageFactory.h"
#include "shell/page/PageView.h"

class QStackedWidget;

namespace luxa::pages {

struct NestedRoutes {
    std::string defaultPage;                    // page name for "/" and unknown names
    std::map<std::string, std::string> routes;  // route name -> page name
    // Runs when a game, scene or music host closes (the screen sources stop).
    std::function<void()> onClose;
};

// The route tables of the three hosts.
NestedRoutes gameRoutes();
NestedRoutes sceneRoutes();
NestedRoutes musicRoutes();

class NestedPageHost final : public shell::PageView, public shell::PageNavigator {
public:
    using ResultHandler = std::function<void(bool result)>;

    NestedPageHost(const std::string& hostName, NestedRoutes routes, shell::PageContext& context,
                   QWidget* parent = nullptr);
    ~NestedPageHost() override;

    // Builds the route's page, shows it and puts it on top.
    void push(const std::string& routeName, ResultHandler onResult = {});
    void popRoute(bool hasResult, bool result) override;
    // The default page on an empty stack (the host's show).
    void openNestedPage();
    // Removes every page (the host's close).
    void clearNestedNavigator();

    std::size_t depth() const { return stack_.size(); }
    shell::PageView* topPage() const;
    const std::string& currentPageName() const { return currentPageName_; }

private:
    struct Route {
        std::string name;
        QPointer<shell::PageView> page;
        ResultHandler onResult;
    };

    NestedRoutes routes_;
    shell::PageContext& context_;
    QStackedWidget* view_;
    std::vector<Route> stack_;
    std::string currentPageName_ = "EmptyPage";
};

// Registers "GamePageNavigation", "ScenePageNavigation" and "MusicPageNavigation".
void registerNestedHosts();

}  // namespace luxa::pages
