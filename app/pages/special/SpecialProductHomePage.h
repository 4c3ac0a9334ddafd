#pragma once
// The special tab: the bar of special products on the left and, on the right,
// the nested host that shows the chosen product's page.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "pages/special/SpecialProductHomePageState.h"
#include "shell/frame/PageSlot.h"
#include "shell/page/PageView.h"

class QVBoxLayout;

namespace luxa::pages {

// The right-hand side: shows the page of a route (by its page name) in a page
// slot, closing and dropping the one shown before.
class SpecialProductPageNavigation final : public SpecialNavigator {
public:
    explicit SpecialProductPageNavigation(shell::PageSlot& slot) : slot_(slot) {}

    std::string currentPageName() const override { return currentPageName_; }
    void pushSpecialRoute(const std::string& routeName, const SpecialViewModel& model) override;
    void openNestedPage() override;
    void closeNested() override;
    shell::PageView* shownPage() const { return slot_.page(); }

private:
    shell::PageSlot& slot_;
    std::string currentPageName_ = "EmptyPage";
};

class SpecialProductHomePage : public shell::PageView {
public:
    SpecialProductHomePage(std::unique_ptr<SpecialProductHomePageState> state, shell::PageContext& context,
                           QWidget* parent = nullptr);
    ~SpecialProductHomePage() override;

    SpecialProductHomePageState& pageState() { return static_cast<SpecialProductHomePageState&>(state()); }
    SpecialProductPageNavigation& host() { return *navigation_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* bar_ = nullptr;
    QVBoxLayout* barItems_ = nullptr;
    shell::PageSlot* slot_ = nullptr;
    std::unique_ptr<SpecialProductPageNavigation> navigation_;
    std::vector<std::string> barKeys_;
};

// The page name that shows a special route: the sub-device area page for the
// wireless manager's model name, the light-bar page for type 9's, none otherwise.
std::string specialPageNameForRoute(const std::string& routeName);

}  // namespace luxa::pages
