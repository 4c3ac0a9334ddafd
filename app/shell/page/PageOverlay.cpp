#include "shell/page/PageOverlay.h"

#include <QTimer>

namespace luxa::shell {

PageOverlay::~PageOverlay() { delete page_.data(); }

bool PageOverlay::open(PageView* page, Closed onClosed) {
    if (page == nullptr) return false;
    if (page_ != nullptr) {
        delete page;
        return false;
    }
    page_ = page;
    onClosed_ = std::move(onClosed);
    page->openOverParent(this);
    return true;
}

PageOverlay::Closed PageOverlay::closer() {
    return [this](bool saved) { closeLater(page_, saved); };
}

void PageOverlay::popRoute(bool hasResult, bool result) { closeLater(page_, hasResult && result); }

void PageOverlay::closeLater(PageView* page, bool saved) {
    // The page leaves after the tap that asked for it has been handled; a close
    // asked for by a page that has gone meanwhile leaves a newer one open.
    QPointer<PageView> asking(page);
    QTimer::singleShot(0, &host_, [this, asking, saved] {
        if (asking.isNull() || asking.data() != page_.data()) return;
        Closed onClosed = std::move(onClosed_);
        dismiss();
        if (onClosed) onClosed(saved);
    });
}

void PageOverlay::dismiss() {
    onClosed_ = {};
    if (PageView* page = page_) {
        page_ = nullptr;
        page->dropLater();
    }
}

void PageOverlay::fitToHost() {
    if (page_ != nullptr) page_->setGeometry(host_.rect());
}

void PageOverlay::raise() {
    if (page_ != nullptr) page_->raise();
}

}  // namespace luxa::shell
