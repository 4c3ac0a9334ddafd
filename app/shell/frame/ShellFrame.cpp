/*
 * Builds the main page's widgets and wires them to MainPageState. A tab tap goes to main_, on to
 * the switcher and back through its callback, which turns the stack and calls onPageShown; that
 * ends in a redrawn title bar. The stack, pages_ and the switcher's list share one order, so an
 * index means the same page in all three. Construction order matters: layers before pages, pages
 * before the switcher, the switcher before main_.
 */
#include "shell/frame/ShellFrame.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

#include "shell/frame/ModeTabHost.h"
#include "shell/frame/SplashView.h"
#include "shell/ui/Theme.h"

namespace luxa::shell {

namespace {

constexpr const char* kListenerName = "MainPage";

// Without the device list controller: the product manager's list.
class ProductListSource final : public DeviceListSource {
public:
    explicit ProductListSource(model::ProductManager& products) : products_(products) {}
    bool deviceListEmpty() const override { return products_.products->empty(); }
    // Listeners are dropped, so with this source no list change reaches onProductListChanged.
    void addPageListener(const std::string&, Listener) override {}
    void removePageListener(const std::string&) override {}

private:
    model::ProductManager& products_;
};

}  // namespace

const std::vector<std::string>& ShellFrame::topPageNames() { return MainPageState::topPageNames(); }

ShellFrame::ShellFrame(ShellServices services, QWidget* parent)
    : QWidget(parent), services_(services), context_{services.language, services.scheduler, services.pages} {
    setObjectName("MainFrame");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBackground));
    setPalette(palette);

    // The layers first: the pages are built with them in their context.
    toastLayer_ = new QWidget(this);
    toastLayer_->setObjectName("ToastLayer");
    toastLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_ = new DialogOverlay(this);
    dialogs_ = std::make_unique<DialogService>(services_.scheduler, *overlay_);
    // A dialog service or toast layer handed in by the caller wins over the frame's own.
    if (services_.pages.dialogs == nullptr) context_.services.dialogs = dialogs_.get();
    if (services_.pages.toastLayer == nullptr) context_.services.toastLayer = toastLayer_;
    context_.services.showTopPage = [this](const std::string& name) {
        // The pages receive this callback before main_ exists; a call made while they are being
        // built does nothing.
        if (main_) main_->onClickTabView(name, false);
    };
    stack_ = new QStackedWidget(this);
    std::vector<TopPageSwitcher::Page> switchPages;
    for (const std::string& name : topPageNames()) {
        PageView* page = PageFactory::forThisThread().build(name, context_, stack_);
        QWidget* shown = page;
        if (page == nullptr) {
            // Nobody registered the page: an empty area keeps the tabs in line.
            shown = new QWidget(stack_);
        }
        stack_->addWidget(shown);
        // Null for an unregistered page, while the stack holds the placeholder, so the positions
        // still match.
        pages_.push_back(page);
        switchPages.push_back({name, page});
    }

    titleBar_ = new TitleBar(services_.language, services_.titleBarActions, services_.window, this);
    switcher_ = std::make_unique<TopPageSwitcher>(services_.scheduler, std::move(switchPages),
                                                  [this](int index, bool same) {
                                                      // The stack turns first, so the redraw and the mode
                                                      // tab choice in onPageShown work on the page now
                                                      // visible.
                                                      stack_->setCurrentIndex(index);
                                                      main_->onPageShown(index, same);
                                                  });
    switcher_->keepRunningWhenLeft("HomePage");
    titleBar_->onTabTap = [this](int, const std::string& name) { main_->onClickTabView(name, false); };

    devices_ = services_.devices;
    if (devices_ == nullptr) {
        ownDevices_ = std::make_unique<ProductListSource>(services_.products);
        devices_ = ownDevices_.get();
    }
    // Index 1 is "HomePage". The page is looked up at each call, and a missing page or one that is
    // no ModeTabHost gives null, which turns both callbacks below into no-ops.
    auto modeTabs = [this]() -> ModeTabHost* { return dynamic_cast<ModeTabHost*>(topPage(1)); };
    const MainPageHooks& hooks = services_.hooks;
    main_ = std::make_unique<MainPageState>(
        MainPageParts{services_.scheduler, services_.products, services_.pages.preferences, *devices_,
                      [modeTabs] {
                          if (ModeTabHost* home = modeTabs()) home->selectInitialModeTab();
                      },
                      [modeTabs] {
                          if (ModeTabHost* home = modeTabs()) home->closeAllModeTabs();
                      },
                      hooks.syncLinkMode, [this] { refreshTitleBar(); }, hooks.armUpdateOffer,
                      hooks.checkAdminLocation},
        *switcher_);
    devices_->addPageListener(kListenerName, [this] { main_->onProductListChanged(); });
    if (hooks.listenForAutoGames) {
        // The destructor doesn't take this handler back, so it holds a QPointer, which turns null
        // once the frame is destroyed.
        QPointer<ShellFrame> self(this);
        hooks.listenForAutoGames([self](const model::GamePreference& entry) {
            if (self) self->main_->autoGameTrigger(entry);
        });
    }

    if (services_.splash) {
        splash_ = new SplashView(this);
        splash_->raise();
    }
    main_->init();
    // init() runs in both cases for the update offer and the first selection. Without a splash its
    // timer is cancelled again right here, before it can fire.
    if (!services_.splash) main_->endSplash();
    refreshTitleBar();
}

ShellFrame::~ShellFrame() {
    // The listener goes first, because it captures this frame and reaches into main_.
    devices_->removePageListener(kListenerName);
    dialogs_->closeAllDialogs();
    // The pages go before the switcher and the services they were built over.
    delete stack_;
    stack_ = nullptr;
    // These pointers died with the stack; with the list empty, topPage() gives null for every
    // index.
    pages_.clear();
}

PageView* ShellFrame::topPage(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

int ShellFrame::shownIndex() const { return stack_->currentIndex(); }

void ShellFrame::refreshTitleBar() {
    // Checked at every redraw, so the splash goes with the first one after main_ clears its flag.
    // Setting the pointer to null keeps resizeEvent() and splash() off the deleted widget.
    if (splash_ != nullptr && !main_->splash()) {
        delete splash_;
        splash_ = nullptr;
    }
    TitleBarModel model;
    model.tabNames = main_->visibleNames();
    model.allPages = static_cast<int>(topPageNames().size());
    // This index counts all top pages, not the visible tabs: without products the settings page is
    // still 2, although it is the second entry of tabNames.
    model.selectedPageIndex = switcher_->currentIndex();
    model.linked = services_.products.selection().isLinkage;
    if (const auto product = services_.products.currentProduct()) model.productType = product->type;
    titleBar_->setModel(model);
}

void ShellFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stack_->setGeometry(rect());
    titleBar_->setGeometry(0, 0, width(), titleBar_->height());
    // The raise calls set the stacking: title bar over the pages, toasts over the title bar, the
    // splash over both, and a visible dialog layer on top. The dialog layer is resized even while
    // hidden, so it fits when it opens.
    titleBar_->raise();
    toastLayer_->setGeometry(rect());
    toastLayer_->raise();
    overlay_->setGeometry(rect());
    if (splash_ != nullptr) {
        splash_->setGeometry(rect());
        splash_->raise();
    }
    if (overlay_->isVisible()) overlay_->raise();
}

}  // namespace luxa::shell
