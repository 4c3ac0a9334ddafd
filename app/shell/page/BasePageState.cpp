#include "shell/page/BasePageState.h"

namespace luxa::shell {

namespace {
int nextInstance() {
    thread_local int counter = 0;
    return ++counter;
}
}  // namespace

BasePageState::BasePageState(std::string typeName, LanguageState& language, Scheduler& scheduler)
    : typeName_(std::move(typeName)), language_(language), timers_(scheduler), instance_(nextInstance()) {}

BasePageState::~BasePageState() {
    // A derived page's own close has already gone with its class; only the base
    // part is left to undo here.
    shown_ = false;
    mounted_ = false;
    timers_.cancelAll();
    language_.removeListener(listenerKey());
}

std::string BasePageState::listenerKey() const {
    // Two live pages of one type (a route pushed twice) must not replace each
    // other's listener, hence the instance number.
    return "BasePageState---" + typeName_ + "#" + std::to_string(instance_);
}

void BasePageState::create() {
    if (mounted_) return;
    mounted_ = true;
    language_.addListener(listenerKey(), [this] { rebuild(); });
    initStep();
    showPage();
}

void BasePageState::dispose() {
    if (!mounted_) return;
    closePage();
    mounted_ = false;
    timers_.cancelAll();
    language_.removeListener(listenerKey());
}

void BasePageState::showPage() {
    if (!mounted_ || shown_) return;
    shown_ = true;
    onShowPage();
}

void BasePageState::closePage() {
    if (!shown_) return;
    shown_ = false;
    timers_.cancelAll();
    onClosePage();
}

void BasePageState::refreshIfMounted() {
    if (mounted_) rebuild();
}

void BasePageState::enableBackButton() {
    backButton_ = true;
    popWithResult_ = false;
    rebuild();
}

void BasePageState::popPage(PageNavigator& navigator) { navigator.popRoute(popWithResult_, popWithResult_); }

void BasePageState::rebuild() {
    refreshFlag_ = !refreshFlag_;
    if (rebuild_) rebuild_();
}

void refreshIfMounted(BasePageState& state) { state.refreshIfMounted(); }
void enableBackButton(BasePageState& state) { state.enableBackButton(); }
void popPage(BasePageState& state, PageNavigator& navigator) { state.popPage(navigator); }

}  // namespace luxa::shell
