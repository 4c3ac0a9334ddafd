#pragma once
// The main frame of the window for now: the top pages under the title bar, the
// dialog layer and the toast layer. Pages are built by name through the
// PageFactory; a tab tap closes the page left and shows the chosen one 100 ms
// later.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "model/ProductManager.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "shell/frame/PageFactory.h"
#include "shell/frame/TopPageSwitcher.h"
#include "shell/titlebar/TitleBar.h"

class QStackedWidget;

namespace luxa::shell {

struct ShellServices {
    Scheduler& scheduler;
    LanguageState& language;
    model::ProductManager& products;
    TitleBarActions& titleBarActions;
    WindowActions& window;
};

class ShellFrame : public QWidget {
public:
    // The top pages in their order.
    static const std::vector<std::string>& topPageNames();

    ShellFrame(ShellServices services, QWidget* parent = nullptr);
    ~ShellFrame() override;

    TitleBar& titleBar() { return *titleBar_; }
    DialogService& dialogs() { return *dialogs_; }
    DialogOverlay& dialogOverlay() { return *overlay_; }
    QWidget* toastLayer() const { return toastLayer_; }
    TopPageSwitcher& switcher() { return *switcher_; }
    PageView* topPage(int index) const;
    int shownIndex() const;

    // Redraws the title bar from the selection (linked, current product).
    void refreshTitleBar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ShellServices services_;
    PageContext context_;
    QStackedWidget* stack_;
    std::vector<PageView*> pages_;
    TitleBar* titleBar_;
    DialogOverlay* overlay_;
    std::unique_ptr<DialogService> dialogs_;
    QWidget* toastLayer_;
    std::unique_ptr<TopPageSwitcher> switcher_;
};

}  // namespace luxa::shell
