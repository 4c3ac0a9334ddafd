/*
 * Shows a short message that slides in, waits and removes itself. showToast chooses the parent;
 * the constructor then sizes the widget, starts both animations and arms the stay timer. When the
 * timer fires, the same slide runs backward and its end deletes the widget. The slide's value, 0
 * to 1, goes through place to become a position, while the pulse only changes the icon size and
 * asks for a repaint.
 */
#include "shell/dialogs/Toast.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QVariantAnimation>

#include <cmath>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {
constexpr int kInset = 30;
constexpr int kPadding = 8;
constexpr int kIcon = 40;
constexpr int kCorner = 20;
constexpr int kMessageGap = 10;

QFont toastFont() { return theme::font(std::max(14.0, mediumTextSize())); }
}  // namespace

Toast::Toast(const QString& message, QWidget* overlay)
    : QWidget(overlay), message_(message), slide_(new QVariantAnimation(this)), pulse_(new QVariantAnimation(this)) {
    setObjectName("Toast");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics fm(toastFont());
    // The widest text that leaves the inset free on both sides: an overlay 800 wide gives 800 - 60
    // - 16 - 40 - 20 = 664. The floor of 100 keeps the width usable in a very narrow window.
    const int maxText = std::max(100, overlay->width() - 2 * kInset - 2 * kPadding - kIcon - 2 * kMessageGap);
    // The 6 spare pixels cover what paintEvent takes off for the box's edges. An advance of 100
    // gives 106 here and a widget 182 wide, in which the text rectangle is 104.
    const int textW = std::min(maxText, fm.horizontalAdvance(message_) + 6);
    setFixedSize(kPadding * 2 + kIcon + kMessageGap * 2 + textW, kPadding * 2 + std::max(kIcon, fm.height()));

    slide_->setDuration(kSlideMs);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setEasingCurve(QEasingCurve(QEasingCurve::OutCubic));
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toDouble()); });
    pulse_->setDuration(1200);
    pulse_->setStartValue(14.0);
    pulse_->setEndValue(19.0);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        iconSize_ = v.toDouble();
        update();
    });

    // Placed before it is shown, so it does not appear at the parent's corner first.
    place(0.0);
    show();
    raise();
    slide_->start();
    pulse_->start();
    // Runs from the same moment as the slide in, so the first 500 of the 3000 ms are spent
    // sliding.
    stayTimer_ = startTimer(kShowMs);
}

Toast::~Toast() {
    if (stayTimer_ != 0) killTimer(stayTimer_);
}

void Toast::timerEvent(QTimerEvent* event) {
    if (event->timerId() != stayTimer_) return;
    killTimer(stayTimer_);
    // 0 marks that no timer is running, so the destructor does not kill it a second time.
    stayTimer_ = 0;
    slide_->setDirection(QAbstractAnimation::Backward);
    // Connected only now: the slide in emits finished too, and an earlier connection would delete
    // the toast as soon as it arrived.
    connect(slide_, &QVariantAnimation::finished, this, [this] { deleteLater(); });
    slide_->start();
}

void Toast::settle() {
    // Stopping by hand does not emit finished, so this deletes nothing. The stay timer is left as
    // it is, so a settled toast still slides away when it fires.
    slide_->stop();
    pulse_->stop();
    iconSize_ = 17;
    place(1.0);
}

void Toast::place(double slide) {
    const QWidget* overlay = parentWidget();
    const int x = (overlay->width() - width()) / 2;
    // In an overlay 600 high, a toast 56 high rests at 272. At slide 0 it is 112 lower, at 384,
    // and at 0.5 it is at 328.
    const int y = (overlay->height() - height()) / 2;
    // From two of its own heights below its place.
    move(x, y + static_cast<int>(std::lround((1.0 - slide) * 2 * height())));
    update();
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins leave room for the shadow, which is one pixel larger on each side and one lower.
    // At height 56 the box spans 1 to 54 and the shadow 1 to 56, so neither is cut off.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::color(theme::kToastShadow));
    p.drawRoundedRect(box.translated(0, 1).adjusted(-1, -1, 1, 1), kCorner, kCorner);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, kCorner, kCorner);

    const QRectF circle(box.left() + kPadding, box.center().y() - kIcon / 2.0, kIcon, kIcon);
    QColor icon = theme::color(theme::kToastIcon);
    QColor faint = icon;
    faint.setAlpha(20);
    p.setBrush(faint);
    p.drawEllipse(circle);
    // Our own notice glyph: an "i" in a ring, pulsing in size.
    const double r = iconSize_ / 2.0;
    p.setPen(QPen(icon, std::max(1.5, iconSize_ / 9.0)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle.center(), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(icon);
    p.drawEllipse(QPointF(circle.center().x(), circle.center().y() - r * 0.45), r * 0.12, r * 0.12);
    p.drawRoundedRect(QRectF(circle.center().x() - r * 0.1, circle.center().y() - r * 0.18, r * 0.2, r * 0.68), 1, 1);

    p.setPen(theme::color(theme::kBackground));
    p.setFont(toastFont());
    const QRectF text(circle.right() + kMessageGap, box.top(), box.right() - kPadding - kMessageGap - circle.right() - kMessageGap,
                      box.height());
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, message_);
}

Toast* showToast(QWidget* context, const QString& message) {
    if (context == nullptr || message.isEmpty()) return nullptr;
    QWidget* window = context->window();
    // The window's overlay layer when it has one, else the window itself.
    QWidget* overlay = window->findChild<QWidget*>("ToastLayer");
    if (overlay == nullptr) {
        overlay = window;
    } else {
        // Over an open dialog too (the layer lets every tap through).
        overlay->raise();
    }
    // The overlay is the toast's parent and owns it. The returned pointer goes stale once the
    // toast has slid out and deleted itself.
    return new Toast(message, overlay);
}

}  // namespace luxa::shell
