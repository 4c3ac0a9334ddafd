/*
 * Fills the bar of the special tab from the product selection, picks the item to open when a visit
 * starts, and hands each choice to the navigator. Showing the page rebuilds the bar, opens an
 * empty nested page and starts a delayed step. That step selects an item, which stores its product
 * id in the product manager and pushes its route. Closing stops the step and cuts the nested stack
 * back.
 */
#include "pages/special/SpecialProductHomePageState.h"

#include <algorithm>

namespace luxa::pages {

SpecialProductHomePageState::SpecialProductHomePageState(shell::LanguageState& language, Scheduler& scheduler,
                                                         model::ProductManager& products)
    : BasePageState("SpecialProductHomePageState", language, scheduler), products_(products) {}

// Disposes in this destructor because the base one runs after the members declared here are
// already gone.
SpecialProductHomePageState::~SpecialProductHomePageState() { dispose(); }

void SpecialProductHomePageState::addSpecialViewModel(const model::ProductModel& product) {
    for (int type : specialProductTypes) {
        if (type != product.type) continue;
        SpecialViewModel item;
        item.type = type;
        item.key = product.getIdentityID();
        item.name = model::productModelName(type);
        item.image = model::getProductImg(type);
        models_.push_back(std::move(item));
    }
}

void SpecialProductHomePageState::rebuildSpecialBar() {
    models_.clear();
    if (products_.selection().isLinkage) {
        for (const auto& product : *products_.products)
            if (product) addSpecialViewModel(*product);
    } else if (auto current = products_.currentProduct()) {
        addSpecialViewModel(*current);
    }
}

const SpecialViewModel* SpecialProductHomePageState::initialSpecialItem() const {
    const std::string& last = products_.lastSpecialProductId;
    if (last != model::kNoDeviceId) {
        // Searches from the back, so if two items carry the remembered key the later one is taken.
        auto found = std::find_if(models_.rbegin(), models_.rend(), [&](const auto& m) { return m.key == last; });
        if (found != models_.rend()) return &*found;
    }
    return models_.empty() ? nullptr : &models_.front();
}

void SpecialProductHomePageState::onShowPage() {
    if (isMounted()) {
        rebuildSpecialBar();
        refreshIfMounted();
    }
    if (navigator_ != nullptr) navigator_->openNestedPage();
    // The page opened for the earlier product is gone by now, so its key must not make goToPage
    // skip the next choice.
    shownKey_.clear();
    if (model::ModeAttribute* attribute = products_.currentModeAttribute()) attribute->modeKey = kSpecialDeviceSceneKey;
    // One selection step per visit, however often show runs: a pending one stays.
    if (!selectStep_.isActive()) {
        Scheduler& scheduler = timers().scheduler();
        selectStep_ = ScopedTimer(scheduler, scheduler.after(kSelectDelay, [this] {
                                      if (const SpecialViewModel* item = initialSpecialItem()) {
                                          // The pointer leads into models_, which
                                          // rebuildSpecialBar clears; the copy stays valid through
                                          // the whole selection.
                                          const SpecialViewModel chosen = *item;
                                          selectSpecialViewModel(chosen, true);
                                      }
                                  }));
    }
}

void SpecialProductHomePageState::onClosePage() {
    // Stopped before the nested stack is cut, or a pending step could push a product page after
    // the close.
    selectStep_.reset();
    if (navigator_ != nullptr) navigator_->closeNested();
    shownKey_.clear();
}

void SpecialProductHomePageState::selectSpecialViewModel(const SpecialViewModel& model, bool force) {
    products_.lastSpecialProductId = model.key;
    selectedKey_ = model.key;
    goToPage(model::productModelName(model.type), model, force);
    refreshIfMounted();
}

void SpecialProductHomePageState::goToPage(const std::string& routeName, const SpecialViewModel& model, bool force) {
    if (navigator_ == nullptr) return;
    if (!force && navigator_->currentPageName() == routeName && shownKey_ == model.key) return;
    shownKey_ = model.key;
    navigator_->pushSpecialRoute(routeName, model);
}

void SpecialProductHomePageState::setHoveredKey(const std::string& key) {
    if (hoveredKey_ == key) return;
    hoveredKey_ = key;
    refreshIfMounted();
}

void SpecialProductHomePageState::clearHoveredKey(const std::string& key) {
    // Moving from item A to item B can report the entry of B before the exit of A. By then
    // hoveredKey_ is B, and the late exit of A changes nothing.
    if (hoveredKey_ != key) return;
    hoveredKey_.clear();
    refreshIfMounted();
}

}  // namespace luxa::pages
