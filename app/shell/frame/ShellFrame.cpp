#include "shell/frame/ShellFrame.h"

#include <QLabel>
#include <QStackedWidget>

#include "shell/ui/Theme.h"

namespace luxa::shell {

const std::vector<std::string>& ShellFrame::topPageNames() {
    static const std::vector<std::string> names{"SelectProductPage", "HomePage", "SettingHomePage"};
    return names;
}

ShellFrame::ShellFrame(ShellServices services, QWidget* parent)
    : QWidget(parent), services_(services), context_{services.language, services.scheduler} {
    setObjectName("MainFrame");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBackground));
    setPalette(palette);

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
        pages_.push_back(page);
        switchPages.push_back({name, page});
    }

    titleBar_ = new TitleBar(services_.language, services_.titleBarActions, services_.window, this);
    switcher_ = std::make_unique<TopPageSwitcher>(services_.scheduler, std::move(switchPages), [this](int index) {
        stack_->setCurrentIndex(index);
        refreshTitleBar();
    });
    titleBar_->onTabTap = [this](int, const std::string& name) { switcher_->switchTo(name); };

    toastLayer_ = new QWidget(this);
    toastLayer_->setObjectName("ToastLayer");
    toastLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay_ = new DialogOverlay(this);
    dialogs_ = std::make_unique<DialogService>(services_.scheduler, *overlay_);
    DialogService::setCurrent(dialogs_.get());
    refreshTitleBar();
}

ShellFrame::~ShellFrame() {
    if (DialogService::current() == dialogs_.get()) DialogService::setCurrent(nullptr);
    dialogs_->closeAllDialogs();
    // The pages go before the switcher and the services they were built over.
    delete stack_;
    stack_ = nullptr;
    pages_.clear();
}

PageView* ShellFrame::topPage(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

int ShellFrame::shownIndex() const { return stack_->currentIndex(); }

void ShellFrame::refreshTitleBar() {
    TitleBarModel model;
    model.tabNames = topPageNames();
    model.allPages = static_cast<int>(topPageNames().size());
    model.selectedPageIndex = switcher_->currentIndex();
    model.linked = services_.products.selection().isLinkage;
    if (const auto product = services_.products.currentProduct()) model.productType = product->type;
    titleBar_->setModel(model);
}

void ShellFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    stack_->setGeometry(rect());
    titleBar_->setGeometry(0, 0, width(), titleBar_->height());
    titleBar_->raise();
    toastLayer_->setGeometry(rect());
    toastLayer_->raise();
    overlay_->setGeometry(rect());
    if (overlay_->isVisible()) overlay_->raise();
}

}  // namespace luxa::shell
