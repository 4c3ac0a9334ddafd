/*
 * Supplies the shared push controls and the battery ring, sized through the UI scale. The factory
 * functions return ready QPushButtons that own their tap callback; the two painted widgets keep
 * their state and redraw from it when it changes. Sizes are taken from the scale and font when a
 * button is made, so both must be set before.
 */
#include "shell/controls/Buttons.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {
// The strip below the pill, in unscaled pixels. sizeHint, resizeEvent and paintEvent all leave it
// out, so label and pill stay centred on each other.
int bottomMargin() { return 10; }
}

// The button takes over the label and may have none. A tap selects the button before the callback
// runs, and a tap on a selected one calls it again; clearing the other buttons of a group is left
// to the owner.
SelectableButton::SelectableButton(QWidget* label, bool selected, std::function<void(int)> onTap, int value,
                                   QWidget* parent)
    : QAbstractButton(parent), label_(label), selected_(selected), value_(value) {
    setCursor(Qt::PointingHandCursor);
    if (label_ != nullptr) {
        label_->setParent(this);
        // Without this the label would take the clicks meant for the button.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        setSelected(true);
        if (onTap) onTap(value_);
    });
}

void SelectableButton::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QSize SelectableButton::sizeHint() const {
    const QSize inner = label_ != nullptr ? label_->sizeHint() : QSize(0, 0);
    const int border = scaleWidthPx(5);
    return {inner.width() + 2 * border + scaleWidthPx(40), inner.height() + 2 * border + scaleHeightPx(16) + bottomMargin()};
}

void SelectableButton::resizeEvent(QResizeEvent*) {
    if (label_ == nullptr) return;
    const QRect box = rect().adjusted(0, 0, 0, -bottomMargin());
    // A label larger than the pill is cut down to it.
    const QSize s = label_->sizeHint().boundedTo(box.size());
    label_->setGeometry(QRect(box.center() - QPoint(s.width() / 2, s.height() / 2), s));
}

void SelectableButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = std::max(1.0, scaleWidth(5));
    // A pen is drawn centred on its path, so the box shrinks by half the border on each side to
    // keep the whole stroke inside the widget. Half the shorter side as radius then gives fully
    // round ends.
    const QRectF box = QRectF(rect().adjusted(0, 0, 0, -bottomMargin())).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const double radius = std::min(box.height(), box.width()) / 2;
    p.setPen(QPen(theme::color(theme::kLightBorder), border));
    p.setBrush(theme::color(selected_ ? theme::kAccent : theme::kGrey));
    p.drawRoundedRect(box, radius, radius);
}

QPushButton* roundedTextButton(double fontSize, const QString& text, const QString& keyText, QRgb colour,
                               std::function<void()> onTap, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(keyText);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(theme::font(fontSize));
    const QFontMetrics fm(button->font());
    // With a font height of 24 and a scaled padding of 16 the button is at least 40 high, and the
    // style gets 20 as its half height.
    const int height = fm.height() + scaleHeightPx(16);
    button->setMinimumHeight(height);
    button->setStyleSheet(theme::pillButtonStyle(colour, height / 2, std::max(scaleHeightPx(5), height / 2)));
    // The callback is stored in the connection, so it lives exactly as long as the button.
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return button;
}

QPushButton* primaryTextButton(double fontSize, const QString& text, std::function<void()> onTap, QWidget* parent) {
    return roundedTextButton(fontSize, text, "buildBtnView1", theme::kAccent, std::move(onTap), parent);
}

QPushButton* editorSaveButton(const QString& text, const char* name, std::function<void()> onTap, QWidget* parent) {
    auto* save = new QPushButton(text, parent);
    save->setObjectName(name);
    save->setCursor(Qt::PointingHandCursor);
    save->setFixedSize(scaleWidthPx(230), scaleHeightPx(50));
    save->setFont(theme::font(bodyTextSize(), QFont::DemiBold));
    // A radius above half the height would be ignored and leave square corners.
    save->setStyleSheet(theme::saveButtonStyle(save->height() / 2));
    QObject::connect(save, &QPushButton::clicked, save, [onTap = std::move(onTap)] { onTap(); });
    return save;
}

// Shows the picture when it can be loaded, otherwise the fallback's text and style, so a missing
// asset still leaves a usable button of the same size. An empty icon size means the whole button;
// a bold size of 0 or less keeps the font.
QPushButton* imageButton(const QString& image, const TextFallback& fallback, QSize size, const char* name,
                         std::function<void()> onTap, QWidget* parent, QSize iconSize) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    const QPixmap pixmap = assetImage(image);
    if (!pixmap.isNull()) {
        button->setIcon(QIcon(pixmap));
        button->setIconSize(iconSize.isEmpty() ? size : iconSize);
        button->setStyleSheet(theme::bareButtonStyle());
    } else {
        button->setText(fallback.text);
        if (fallback.boldSize > 0) button->setFont(theme::font(fallback.boldSize, QFont::Bold));
        button->setStyleSheet(fallback.style);
    }
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return button;
}

QPushButton* imageButton(const QString& image, const QString& fallback, QSize size, const char* name,
                         std::function<void()> onTap, QWidget* parent) {
    // The fallback is a disc fitted to the shorter side: a 64 x 48 button gets radius 24 and text
    // of size 48 * 0.45 = 21.6.
    const TextFallback disc{fallback, theme::discButtonStyle(std::min(size.width(), size.height()) / 2),
                            size.height() * 0.45};
    return imageButton(image, disc, size, name, std::move(onTap), parent);
}

// The level is a share from 0 to 1. NaN and infinities count as 0, because clamp would let a NaN
// through.
BatteryIndicator::BatteryIndicator(double level, QString text, QWidget* parent)
    : QWidget(parent), level_(std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0)), text_(std::move(text)) {
    // Both sides use the height scale, which keeps the ring a circle.
    setFixedSize(scaleHeightPx(52), scaleHeightPx(52));
}

void BatteryIndicator::setLevel(double level, QString text) {
    const double clamped = std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 1.0);
    // The comparison uses the clamped level: going from 1.0 to 1.2 with the same text repaints
    // nothing.
    if (clamped == level_ && text == text_) return;
    level_ = clamped;
    text_ = std::move(text);
    update();
}

void BatteryIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double stroke = std::max(1.0, scaleWidth(3));
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    p.setPen(QPen(theme::color(theme::kHoverRing), stroke));
    p.drawEllipse(ring);
    // Flat ends stop the arc exactly at the level; other caps would add to it.
    p.setPen(QPen(theme::color(theme::kAccent), stroke, Qt::SolidLine, Qt::FlatCap));
    // Clockwise from the top: Qt counts angles anticlockwise from 3 o'clock.
    p.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(level_ * 360 * 16)));

    // The icon and the text stay inside the ring ("100%" included): the text gets
    // smaller first, and where even that is too wide the icon gives way.
    const double room = ring.width() - 2 * stroke - 2;
    const int imageW = scaleWidthPx(8), imageH = scaleHeightPx(20), gap = scaleWidthPx(3);
    double size = std::max(9.0, smallTextSize());  // legible even in a small window
    QFont f = theme::font(size);
    // The font is captured by reference, so each call measures the size the loop has just set.
    const auto textWidth = [&] { return QFontMetrics(f).horizontalAdvance(text_); };
    // The text shrinks by half steps and stops once its size is no longer above 6, which bounds
    // the loop for a text that never fits.
    while (imageW + gap + textWidth() > room && size > 6.0) {
        size -= 0.5;
        f = theme::font(size);
    }
    // Measured again after the loop. Without the icon the text keeps its reduced size and is
    // centred alone.
    const bool withIcon = imageW + gap + textWidth() <= room;
    const int textW = textWidth();
    const int total = withIcon ? imageW + gap + textW : textW;
    const int x = (width() - total) / 2;
    if (withIcon) {
        p.drawPixmap(QRect(x, (height() - imageH) / 2, imageW, imageH), assetImage("assets/images/battery_icon.png"));
    }
    p.setPen(Qt::white);
    p.setFont(f);
    const int textX = withIcon ? x + imageW + gap : x;
    p.drawText(QRect(textX, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

}  // namespace luxa::shell
