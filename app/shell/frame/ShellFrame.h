#pragma once
// The main page: the splash, then the top pages under the title bar, the dialog
// layer and the toast layer. Pages are built by name through the PageFactory; a
// tab tap closes the page left (never the home page, whose mode keeps running)
// and shows the chosen one 100 ms later. The logic is MainPageState.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "model/ProductManager.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "shell/frame/DeviceListSource.h"
#include "shell/frame/MainPageState.h"
#include "shell/frame/PageFactory.h"
#include "shell/frame/TopPageSwitcher.h"
#include "shell/titlebar/TitleBar.h"

class QStackedWidget;

namespace luxa::shell {

class SplashView;

// The once-per-run steps of the main page that reach beyond the interface.
struct MainPageHooks {
    std::function<void()> armUpdateOffer;
    std::function<void()> checkAdminLocation;
    std::function<void()> syncLinkMode;
    // Hands auto-game entries of the process watch to the given handler.
    std::function<void(std::function<void(const model::GamePreference&)>)> listenForAutoGames;
};

struct ShellServices {
    Scheduler& scheduler;
    LanguageState& language;
    model::ProductManager& products;
    TitleBarActions& titleBarActions;
    WindowActions& window;
    PageServices pages{};                 // handed to every page built
    DeviceListSource* devices = nullptr;  // none: the product manager's list
    MainPageHooks hooks{};
    bool splash = false;  // the background image for the first 1.5 s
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
    MainPageState& mainState() { return *main_; }
    PageContext& pageContext() { return context_; }
    // The splash while it shows, else null.
    SplashView* splash() const { return splash_; }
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
    std::unique_ptr<DeviceListSource> ownDevices_;
    DeviceListSource* devices_ = nullptr;
    std::unique_ptr<MainPageState> main_;
    SplashView* splash_ = nullptr;
};

}  // namespace luxa::shell
