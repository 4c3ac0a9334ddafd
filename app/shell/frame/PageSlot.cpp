/*
 * Holds one page at a time: the old page is let go first, then the new one is built, sized to the
 * slot, shown and started, in that order.
 */
#include "shell/frame/PageSlot.h"

namespace luxa::shell {

PageSlot::PageSlot(PageContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("PageSlot");
}

PageView* PageSlot::showPage(const std::string& pageName) {
    clear();
    PageView* page = pageName.empty() ? nullptr : PageFactory::forThisThread().build(pageName, context_, this);
    if (page == nullptr) return nullptr;
    page_ = page;
    page->setGeometry(rect());
    page->show();
    page->ensureCreated();
    page->showPage();
    return page;
}

void PageSlot::clear() {
    if (PageView* page = page_) {
        // Emptied before dropLater, so whatever that call sets off already finds no page here.
        page_ = nullptr;
        page->dropLater();
    }
}

void PageSlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (page_ != nullptr) page_->setGeometry(rect());
}

}  // namespace luxa::shell
