/*
 * Ties a page's state to its widget. Showing the widget creates the state if needed, and each
 * rebuild of the state comes back through onRebuild(), which places the back button and runs
 * rebuildView() under the input guard. Closing and deleting the view are separate steps, so a page
 * can be closed and shown again.
 */
#include "shell/page/PageView.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/ui/Assets.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {

// The back image: a tap pops the page's route.
class BackButton final : public QWidget {
public:
    BackButton(QWidget* parent, std::function<void()> onTap) : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName("BackButton");
        setCursor(Qt::PointingHandCursor);
        setFixedSize(scaleWidthPx(25), scaleHeightPx(25));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), assetImage("assets/images/back.png"));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

// Numbers the views so that two alive at once do not replace each other's language listener.
int nextViewInstance() {
    thread_local int counter = 0;
    return ++counter;
}

}  // namespace

PageView::PageView(std::unique_ptr<BasePageState> state, QWidget* parent)
    : QWidget(parent), state_(std::move(state)), languageKey_("PageView#" + std::to_string(nextViewInstance())) {
    state_->setRebuild([this] { onRebuild(); });
    // A mounted page's state rebuilds it on a switch; before that, the view
    // redraws itself.
    state_->language().addListener(languageKey_, [this] {
        if (!state_->isMounted()) runInput(this, state_->language(), [this] { rebuildView(); });
    });
}

// The derived view is already destroyed here, so a rebuild during dispose() reaches only the empty
// base rebuildView().
PageView::~PageView() {
    state_->language().removeListener(languageKey_);
    state_->dispose();
    state_->setRebuild({});
}

void PageView::dropLater() {
    // Closing now cancels a shown page's pending steps at once instead of at the later deletion.
    closePage();
    hide();
    deleteLater();
}

void PageView::openOverParent(PageNavigator* navigator) {
    setNavigator(navigator);
    if (parentWidget() != nullptr) setGeometry(parentWidget()->rect());
    show();
    raise();
    ensureCreated();
    // create() has already shown a new page, so this matters for one created earlier and closed
    // since.
    showPage();
}

void PageView::ensureCreated() {
    if (!state_->isMounted()) state_->create();
}

void PageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ensureCreated();
    placeBackButton();
}

void PageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBackButton();
}

void PageView::onRebuild() {
    placeBackButton();
    runInput(this, state_->language(), [this] { rebuildView(); });
    update();
}

void PageView::placeBackButton() {
    if (!state_->hasBackButton()) {
        delete backButton_;
        backButton_ = nullptr;
        return;
    }
    if (backButton_ == nullptr) {
        backButton_ = new BackButton(this, [this] {
            // The navigator is read at each tap, so one set after the button was built is used.
            if (navigator_ != nullptr) state_->popPage(*navigator_);
        });
    }
    backButton_->move(scaleWidthPx(35), scaleHeightPx(150));
    backButton_->raise();
    backButton_->show();
}

}  // namespace luxa::shell
