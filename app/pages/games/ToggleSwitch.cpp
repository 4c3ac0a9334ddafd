/*
 * Draws a two-state switch whose knob slides between its ends. A change of the checked state
 * starts the animation, the animation moves knob_, and painting turns knob_ into a position, while
 * the pill colour follows the checked state at once.
 */
#include "pages/games/ToggleSwitch.h"

#include <QPainter>
#include <QVariantAnimation>

#include "shell/ui/UiScale.h"

namespace luxa::pages {

namespace {
constexpr QRgb kOnColour = 0xFF475DD5;
constexpr QRgb kOffColour = 0xFF414858;
constexpr int kToggleMs = 200;
}  // namespace

ToggleSwitch::ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent)
    : QAbstractButton(parent), knob_(on ? 1.0 : 0.0), animation_(new QVariantAnimation(this)) {
    setCheckable(true);
    // Set before the toggled handler is connected, so the initial state neither animates nor calls
    // onToggle.
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    animation_->setDuration(kToggleMs);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        knob_ = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this, onToggle = std::move(onToggle)](bool checked) {
        animation_->stop();
        // Starting from the present knob position lets a change during a slide reverse smoothly
        // instead of jumping to an end.
        animation_->setStartValue(knob_);
        animation_->setEndValue(checked ? 1.0 : 0.0);
        animation_->start();
        if (onToggle) onToggle(checked);
    });
}

QSize ToggleSwitch::sizeHint() const { return {shell::scaleWidthPx(90), shell::scaleHeightPx(40)}; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(isChecked() ? kOnColour : kOffColour));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const double knob = shell::scaleHeight(35);
    const double inset = (r.height() - knob) / 2;
    // At scale 1 the inset is 2.5, so x runs from 2.5 to 52.5.
    const double x = inset + knob_ * (r.width() - knob - 2 * inset);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, inset, knob, knob));
}

}  // namespace luxa::pages
