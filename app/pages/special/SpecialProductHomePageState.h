#pragma once
// The special tab's rules: one bar item per special product of the selection
// (wireless managers, then the type 9 light bar), the item chosen at show and
// remembered across visits, and when a choice opens a new page in the nested
// stack: always when forced, and whenever the chosen product differs from the
// one the shown page was opened for (two light bars each get their own page).

#include <functional>
#include <string>
#include <vector>

#include "model/ProductManager.h"
#include "pages/subdevice/SpecialPagePorts.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

struct SpecialViewModel {
    int type = 0;
    std::string key = model::kNoDeviceId;
    std::string image = "assets/images/tervo_product.png";
    std::string name = "LUXA-Product";
};

inline const std::vector<int> specialProductTypes{model::kProductTypeWirelessManager, model::kProductTypeZavel};

// The nested stack of the special tab as this page drives it.
class SpecialNavigator {
public:
    virtual ~SpecialNavigator() = default;
    // Route name of the page shown ("EmptyPage" at first).
    virtual std::string currentPageName() const = 0;
    // Pushes the route with {"specialViewModel": model}; the host closes the page
    // it showed and shows the new one.
    virtual void pushSpecialRoute(const std::string& routeName, const SpecialViewModel& model) = 0;
    // Pushes an empty page (the start of a visit).
    virtual void openNestedPage() = 0;
    // Cuts the stack back to one empty route.
    virtual void closeNested() = 0;
};

class SpecialProductHomePageState : public shell::BasePageState {
public:
    static constexpr Millis kSelectDelay{500};

    SpecialProductHomePageState(shell::LanguageState& language, Scheduler& scheduler, model::ProductManager& products);
    ~SpecialProductHomePageState() override;
    SpecialProductHomePageState(const SpecialProductHomePageState&) = delete;
    SpecialProductHomePageState& operator=(const SpecialProductHomePageState&) = delete;

    void setNavigator(SpecialNavigator* navigator) { navigator_ = navigator; }
    void rebuildSpecialBar();
    void selectSpecialViewModel(const SpecialViewModel& model, bool force);
    // The item show selects: the last one remembered, else the first.
    const SpecialViewModel* initialSpecialItem() const;

    const std::vector<SpecialViewModel>& models() const { return models_; }
    const std::string& selectedKey() const { return selectedKey_; }
    const std::string& hoveredKey() const { return hoveredKey_; }
    void setHoveredKey(const std::string& key);
    void clearHoveredKey(const std::string& key);

protected:
    void onShowPage() override;
    void onClosePage() override;

private:
    void goToPage(const std::string& routeName, const SpecialViewModel& model, bool force);
    void addSpecialViewModel(const model::ProductModel& product);

    model::ProductManager& products_;
    SpecialNavigator* navigator_ = nullptr;
    std::vector<SpecialViewModel> models_;
    std::string selectedKey_;
    std::string hoveredKey_;
    std::string shownKey_;  // the product the page on the stack was opened for
    ScopedTimer selectStep_;
};

}  // namespace luxa::pages
