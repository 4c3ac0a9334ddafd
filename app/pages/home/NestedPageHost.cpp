/*
 * Hosts a list page inside a mode tab and ties its life to the tab's visibility.
 * registerNestedHosts() gives the page factory a creator per host name. The host's state then
 * calls back into the widget on show and close, where the slot is filled or emptied.
 */
#include "pages/home/NestedPageHost.h"

#include <QVBoxLayout>

#include <memory>

#include "pages/home/LightingHooks.h"
#include "shell/frame/PageSlot.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// The host's own state: shown -> the list page, closed -> the slot emptied.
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

}  // namespace

NestedPage gamePageHost() { return {"GamePage", stopScreenFeatures}; }

NestedPage scenePageHost() { return {"ScenePage", stopScreenFeatures}; }

NestedPage musicPageHost() { return {"MusicPage", stopScreenFeatures}; }

NestedPageHost::NestedPageHost(const std::string& hostName, NestedPage page, PageContext& context, QWidget* parent)
    : PageView(std::make_unique<NestedHostState>(hostName, context), parent), page_(std::move(page)) {
    setObjectName(QString::fromStdString(hostName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    slot_ = new PageSlot(context, this);
    layout->addWidget(slot_);
    // The constructor passed a NestedHostState to PageView, so this cast holds. The callbacks are
    // set only now because they use slot_.
    auto& hostState = static_cast<NestedHostState&>(state());
    hostState.onShow = [this] { slot_->showPage(page_.pageName); };
    hostState.onClose = [this] {
        // The list page leaves the slot before the screen features are stopped.
        slot_->clear();
        if (page_.onClose) page_.onClose();
    };
}

// The state belongs to PageView and outlives this class's members, so the callbacks that capture
// this are dropped before page_ and slot_ go.
NestedPageHost::~NestedPageHost() {
    auto& hostState = static_cast<NestedHostState&>(state());
    hostState.onShow = {};
    hostState.onClose = {};
}

PageView* NestedPageHost::shownPage() const { return slot_->page(); }

void registerNestedHosts() {
    PageFactory& factory = PageFactory::forThisThread();
    const std::pair<const char*, NestedPage (*)()> hosts[] = {
        {"GamePageNavigation", gamePageHost}, {"ScenePageNavigation", scenePageHost}, {"MusicPageNavigation", musicPageHost}};
    for (const auto& [name, page] : hosts) {
        // The name is copied into the creator, and page() runs at each creation, so hosts share no
        // NestedPage.
        factory.add(name, [name = std::string(name), page](PageContext& context, QWidget* parent) -> PageView* {
            return new NestedPageHost(name, page(), context, parent);
        });
    }
}

}  // namespace luxa::pages
