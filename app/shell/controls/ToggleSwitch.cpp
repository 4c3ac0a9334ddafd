/*
 * Draws the base button's check state, with a knob that follows it by animation. Every change of
 * the state arrives through toggled and starts a slide, while the callback hangs on clicked, so a
 * change made by code moves the knob unreported. The animation writes knob_ and paintEvent reads
 * it.
 */
#include "shell/controls/ToggleSwitch.h"

#include <QPainter>
#include <QVariantAnimation>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

ToggleSwitch::ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent)
    : QAbstractButton(parent), knob_(on ? 1.0 : 0.0), slide_(new QVariantAnimation(this)) {
    setCheckable(true);
    setChecked(on);  // before the slide is wired: the first look does not animate
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) { slideTo(checked); });
    // A tap has already flipped the check when `clicked` comes; setOn does not click.
    connect(this, &QAbstractButton::clicked, this, [onToggle = std::move(onToggle)](bool checked) {
        if (onToggle) onToggle(checked);
    });
}

void ToggleSwitch::slideTo(bool on) {
    slide_->stop();
    // Starting from the knob's present place lets a change in mid-slide turn it round without a
    // jump.
    slide_->setStartValue(knob_);
    slide_->setEndValue(on ? 1.0 : 0.0);
    slide_->start();
}

QSize ToggleSwitch::sizeHint() const { return {scaleWidthPx(90), scaleHeightPx(40)}; }

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = rect();
    const double radius = pill.height() / 2;
    painter.setPen(Qt::NoPen);
    // The colour follows the check state at once; only the knob takes time.
    painter.setBrush(theme::color(isChecked() ? theme::kAccent : theme::kGrey));
    painter.drawRoundedRect(pill, radius, radius);
    const double knob = scaleHeight(35);
    const double margin = (pill.height() - knob) / 2;
    // At scale 1 the margin is 2.5, so x runs from 2.5 (off) to 52.5 (on).
    const double x = margin + knob_ * (pill.width() - knob - 2 * margin);
    painter.setBrush(theme::color(theme::kWhite));
    painter.drawEllipse(QRectF(x, margin, knob, knob));
}

}  // namespace luxa::shell
