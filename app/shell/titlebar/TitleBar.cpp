#include "shell/titlebar/TitleBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <cmath>

#include "shell/controls/KeyCapButton.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {

constexpr const char* kListenerKey = "TitleBar";

// Something with a picture or a glyph that acts on a click; a button, so it
// takes the keyboard and says what it is to assistive tools.
class TapTarget final : public QAbstractButton {
public:
    TapTarget(QWidget* parent, std::function<void()> onTap) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
            if (onTap) onTap();
        });
    }
    QPixmap pixmap;
    QString glyph;
    QFont glyphFont;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        if (!pixmap.isNull()) p.drawPixmap(rect(), pixmap);
        if (!glyph.isEmpty()) {
            p.setPen(Qt::white);
            p.setFont(glyphFont);
            p.drawText(rect(), Qt::AlignCenter, glyph);
        }
    }
};

// The accent pill with the product's model name.
class NamePill final : public QWidget {
public:
    NamePill(QWidget* parent, QString name) : QWidget(parent), name_(std::move(name)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::color(theme::kAccent));
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
        p.setPen(Qt::white);
        p.setFont(theme::font(scaleHeight(18)));
        p.drawText(rect(), Qt::AlignCenter, name_);
    }

private:
    QString name_;
};

QLabel* image(QWidget* parent, const QString& path, QSize size) {
    auto* label = new QLabel(parent);
    label->setScaledContents(true);
    label->setPixmap(assetImage(path));
    label->setFixedSize(size);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

TitleBar::TitleBar(LanguageState& language, TitleBarActions& actions, WindowActions& window, QWidget* parent)
    : QWidget(parent), language_(language), actions_(actions), window_(window) {
    setObjectName("TitleBar");
    setAttribute(Qt::WA_TranslucentBackground);
    // The bar lets presses on its empty stretches through to the page beneath
    // (limitHitArea); one that no page control takes rises to the bar's parent,
    // and there it starts the drag.
    if (parent != nullptr) parent->installEventFilter(this);
    language_.addListener(kListenerKey, [this] { rebuild(); });
    rebuild();
}

TitleBar::~TitleBar() { language_.removeListener(kListenerKey); }

void TitleBar::setModel(TitleBarModel model) {
    model_ = std::move(model);
    rebuild();
}

int TitleBar::litTab() const {
    return litTabIndex(static_cast<int>(model_.tabNames.size()), model_.allPages, model_.selectedPageIndex);
}

void TitleBar::rebuild() {
    // The old parts go once the current event is over: a tab's own tap switches
    // the page, which rebuilds the bar under that tab.
    for (QWidget* w : parts_) {
        w->hide();
        w->setObjectName({});
        w->deleteLater();
    }
    parts_.clear();
    tabs_.clear();

    const int left = scaleWidthPx(20), top = scaleHeightPx(20), right = scaleWidthPx(55);
    const int blockH = scaleHeightPx(60 + 20 + 30);
    const int blockW = scaleWidthPx(280 + 20 + 38);
    const int logoW = scaleWidthPx(165), logoH = scaleHeightPx(60), logoInset = scaleWidthPx(40);
    setFixedHeight(top + blockH);
    const int rowCentre = top + blockH / 2;

    // Logo block.
    const LogoBlock block = logoBlockFor(model_.linked, model_.productType);
    if (block.kind == LogoBlockKind::logoWithName) {
        // The logo above the model name pill, the two centred in the block's height.
        const int pillH = scaleHeightPx(30);
        const int y0 = top + (blockH - (logoH + pillH + scaleHeightPx(20))) / 2;
        const int pillW = scaleWidthPx(280);
        auto* logo = image(this, "assets/images/logo_LUXA.png", {logoW, logoH});
        // Centred over the pill: the logo and its name read as one block.
        logo->move(left + (pillW - logoW) / 2, y0);
        auto* pill = new NamePill(this, QString::fromStdString(block.modelName));
        pill->setObjectName("ProductNamePill");
        pill->setGeometry(left, y0 + logoH + scaleHeightPx(20), pillW, pillH);
        parts_.insert(parts_.end(), {logo, pill});
    } else {
        auto* logo = image(this, "assets/images/logo_LUXA.png", {logoW, logoH});
        logo->move(left + logoInset, rowCentre - logoH / 2);
        parts_.push_back(logo);
        if (block.kind == LogoBlockKind::linked) {
            const QSize linkSize(scaleWidthPx(38), scaleHeightPx(38));
            auto* link = image(this, "assets/images/link_logo.png", linkSize);
            link->setObjectName("LinkLogo");
            link->move(left + logoInset + logoW + scaleWidthPx(20), rowCentre - linkSize.height() / 2);
            parts_.push_back(link);
        }
    }

    // Tabs.
    int x = left + blockW + scaleWidthPx(150);
    const int tabH = scaleHeightPx(45);
    const int lit = litTab();
    for (std::size_t i = 0; i < model_.tabNames.size(); ++i) {
        const std::string name = model_.tabNames[i];
        KeyCapOptions options;
        options.label = QString::fromStdString(language_.translate(name));
        options.selected = static_cast<int>(i) == lit;
        options.radii = {90, 90, 90, 90};
        options.padding = QMargins(scaleWidthPx(25), 0, scaleWidthPx(25), 0);
        options.colours = {theme::kAccent, theme::kTransparent, theme::kGrey};
        options.labelSize = scaleHeight(27);
        const int index = static_cast<int>(i);
        // A tab is lit by the page shown, not by its own toggle.
        options.onChanged = [this, index, name](bool) {
            for (std::size_t t = 0; t < tabs_.size(); ++t) tabs_[t]->setSelected(static_cast<int>(t) == index);
            if (onTabTap) onTabTap(index, name);
        };
        auto* tab = new KeyCapButton(options, this);
        tab->setObjectName(QString::fromStdString("Tab-" + name));
        tab->resize(tab->sizeHint().width(), tabH);
        tab->move(x, rowCentre - tabH / 2);
        x += tab->width() + scaleWidthPx(70);
        tabs_.push_back(tab);
        parts_.push_back(tab);
    }

    // Minimise and close, from the right edge.
    const int closeSide = scaleHeightPx(40);
    auto* close = new TapTarget(this, [this] { actions_.close(); });
    close->setObjectName("CloseButton");
    close->pixmap = assetImage("assets/images/app_close.png");
    close->resize(closeSide, closeSide);
    close->move(width() - right - closeSide, rowCentre - closeSide / 2);
    auto* minimise = new TapTarget(this, [this] { actions_.minimise(); });
    minimise->setObjectName("MinimiseButton");
    minimise->glyph = QStringLiteral("\u2014");
    minimise->glyphFont = theme::font(scaleHeight(21));
    minimise->resize(closeSide, closeSide);
    minimise->move(close->x() - scaleWidthPx(20) - closeSide, rowCentre - closeSide / 2);
    close_ = close;
    minimise_ = minimise;
    parts_.insert(parts_.end(), {close, minimise});
    for (QWidget* w : parts_) w->show();
    limitHitArea();
}

void TitleBar::limitHitArea() {
    // The bar lies over the top of the pages: its empty stretches let clicks
    // through to them, so only its own pieces take clicks (and drag the window).
    QRegion area;
    for (QWidget* w : parts_) area += w->geometry();
    if (!area.isEmpty()) setMask(area);
}

void TitleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The right group hangs from the right edge.
    if (close_ == nullptr || minimise_ == nullptr) return;
    const int rowCentre = scaleHeightPx(20) + scaleHeightPx(60 + 20 + 30) / 2;
    close_->move(width() - scaleWidthPx(55) - close_->width(), rowCentre - close_->height() / 2);
    minimise_->move(close_->x() - scaleWidthPx(20) - minimise_->width(), rowCentre - minimise_->height() / 2);
    limitHitArea();
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    startDrag(mapTo(window(), event->position()), false);
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    // Only a press that reached the parent itself: every page control under the
    // point had its chance and let it pass.
    if (watched == parent() && event->type() == QEvent::MouseButtonPress && isVisible()) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && geometry().contains(press->position().toPoint())) {
            startDrag(parentWidget()->mapTo(window(), press->position()), true);
            press->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::startDrag(QPointF windowPoint, bool grab) {
    // The window system moves the window itself where it can (snapping, other
    // screens, no lag behind the pointer); where it cannot (offscreen, no
    // window manager) the bar follows the pointer by hand.
    if (QWindow* handle = window()->windowHandle(); handle != nullptr && handle->startSystemMove()) return;
    drag_.start({windowPoint.x(), windowPoint.y()}, window_.windowPosition());
    if (grab) {
        grabMouse();
        grabbing_ = true;
    }
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.active()) return;
    const QPointF p = mapTo(window(), event->position());
    const desktop::Point to = drag_.moveTo({p.x(), p.y()});
    window_.moveWindow(to.x, to.y);
    drag_.windowMoved(window_.windowPosition());
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) endDrag();
}

void TitleBar::hideEvent(QHideEvent* event) {
    endDrag();
    QWidget::hideEvent(event);
}

void TitleBar::endDrag() {
    drag_.end();
    if (grabbing_) {
        grabbing_ = false;
        releaseMouse();
    }
}

}  // namespace luxa::shell
