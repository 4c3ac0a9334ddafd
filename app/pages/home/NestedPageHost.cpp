#include "pages/home/NestedPageHost.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

#include "pages/home/LightingHooks.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// The host's own state: shown -> the default page, closed -> emptied.
class NestedHostState final : public BasePageState {
public:
    NestedHostState(const std::string& hostName, PageContext& context)
        : BasePageState(hostName + "State", context.language, context.scheduler) {}
    std::function<void()> onShow;
    std::function<void()> onClose;

protected:
    void onShowPage() override {
        if (onShow) onShow();
    }
    void onClosePage() override {
        if (onClose) onClose();
    }
};

// Shows nothing: the page of a route whose page could not be built.
class EmptyPage final : public PageView {
public:
    EmptyPage(PageContext& context, QWidget* parent)
        : PageView(std::make_unique<NestedHostState>("EmptyPage", context), parent) {
        setObjectName("EmptyPage");
    }
};

}  // namespace

NestedRoutes gameRoutes() {
    return {"GamePage", {{"/gamePage", "GamePage"}, {"/gameKeyDiyPage", "GameKeyDiyPage"}}, stopScreenFeatures};
}

NestedRoutes sceneRoutes() {
    return {"ScenePage", {{"/scenePage", "ScenePage"}, {"/sceneDiyPage", "SceneDiyPage"}}, stopScreenFeatures};
}

NestedRoutes musicRoutes() {
    return {"MusicPage", {{"/musicPage", "MusicPage"}, {"/musicDiyPage", "MusicDiyPage"}}, stopScreenFeatures};
}

NestedPageHost::NestedPageHost(const std::string& hostName, NestedRoutes routes, PageContext& context, QWidget* parent)
    : PageView(std::make_unique<NestedHostState>(hostName, context), parent),
      routes_(std::move(routes)),
      context_(context) {
    setObjectName(QString::fromStdString(hostName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new QStackedWidget(this);
    layout->addWidget(view_);
    auto& hostState = static_cast<NestedHostState&>(state());
    hostState.onShow = [this] { openNestedPage(); };
    hostState.onClose = [this] {
        clearNestedNavigator();
        if (routes_.onClose) routes_.onClose();
    };
}

NestedPageHost::~NestedPageHost() {
    auto& hostState = static_cast<NestedHostState&>(state());
    hostState.onShow = {};
    hostState.onClose = {};
}

PageView* NestedPageHost::topPage() const { return stack_.empty() ? nullptr : stack_.back().page.data(); }

void NestedPageHost::push(const std::string& routeName, ResultHandler onResult) {
    const auto it = routes_.routes.find(routeName);
    const std::string pageName = it != routes_.routes.end() ? it->second : routes_.defaultPage;
    PageView* page = pageName == "EmptyPage" ? nullptr : PageFactory::forThisThread().build(pageName, context_, view_);
    if (page == nullptr) page = new EmptyPage(context_, view_);
    page->setNavigator(this);
    view_->addWidget(page);
    view_->setCurrentWidget(page);
    currentPageName_ = routeName;
    page->ensureCreated();
    page->showPage();
    stack_.push_back(Route{routeName, page, std::move(onResult)});
}

void NestedPageHost::popRoute(bool hasResult, bool result) {
    if (stack_.empty()) return;
    Route route = std::move(stack_.back());
    stack_.pop_back();
    if (route.page) {
        route.page->closePage();
        route.page->deleteLater();
        view_->removeWidget(route.page);
    }
    if (PageView* below = topPage()) {
        view_->setCurrentWidget(below);
        currentPageName_ = stack_.back().name;
    } else {
        currentPageName_ = "EmptyPage";
    }
    if (hasResult && route.onResult) route.onResult(result);
}

void NestedPageHost::openNestedPage() { push("/"); }

void NestedPageHost::clearNestedNavigator() {
    while (!stack_.empty()) {
        Route route = std::move(stack_.back());
        stack_.pop_back();
        if (route.page) {
            route.page->closePage();
            view_->removeWidget(route.page);
            route.page->deleteLater();
        }
    }
    currentPageName_ = "EmptyPage";
}

void registerNestedHosts() {
    PageFactory& factory = PageFactory::forThisThread();
    const std::pair<const char*, NestedRoutes (*)()> hosts[] = {
        {"GamePageNavigation", gameRoutes}, {"ScenePageNavigation", sceneRoutes}, {"MusicPageNavigation", musicRoutes}};
    for (const auto& [name, routes] : hosts) {
        factory.add(name, [name = std::string(name), routes](PageContext& context, QWidget* parent) -> PageView* {
            return new NestedPageHost(name, routes(), context, parent);
        });
    }
}

}  // namespace luxa::pages
