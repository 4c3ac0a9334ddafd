#pragma once
// The special tab: the bar of special products on the left and, on the right,
// the nested host that shows the chosen product's page.

#include <QWidget>

#include <string>
#include <vector>

#include "pages/special/SpecialProductHomePageState.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageView.h"

class QVBoxLayout;

namespace luxa::pages {

// The nested host: builds the page of a route by its page name and shows it,
// closing (and dropping) the one shown before.
class SpecialProductPageNavigation : public QWidget, public SpecialNavigator {
public:
    SpecialProductPageNavigation(shell::PageContext& context, QWidget* parent = nullptr);

    std::string currentPageName() const override { return currentPageName_; }
    void pushSpecialRoute(const std::string& routeName, const SpecialViewModel& model) override;
    void openNestedPage() override;
    void closeNested() override;
    shell::PageView* shownPage() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(shell::PageView* page, const std::string& routeName);

    shell::PageContext& context_;
    std::string currentPageName_ = "EmptyPage";
    shell::PageView* shown_ = nullptr;
};

class SpecialProductHomePage : public shell::PageView {
public:
    SpecialProductHomePage(std::unique_ptr<SpecialProductHomePageState> state, shell::PageContext& context,
                           QWidget* parent = nullptr);

    SpecialProductHomePageState& pageState() { return static_cast<SpecialProductHomePageState&>(state()); }
    SpecialProductPageNavigation& host() { return *host_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* bar_ = nullptr;
    QVBoxLayout* barItems_ = nullptr;
    SpecialProductPageNavigation* host_ = nullptr;
    std::vector<std::string> barKeys_;
};

// The page name that shows a special route: the sub-device area page for the
// wireless manager's model name, the light-bar page for type 9's, none otherwise.
std::string specialPageNameForRoute(const std::string& routeName);

}  // namespace luxa::pages
