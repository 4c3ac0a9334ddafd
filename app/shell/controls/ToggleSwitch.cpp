#include "pages/settings/widgets/ToggleSwitch.h"

#include <QPainter>
#include <QVariantAnimation>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

ToggleSwitch::ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent)
    : QAbstractButton(parent), on_(on), knob_(on ? 1.0 : 0.0), onToggle_(std::move(onToggle)),
      slide_(new QVariantAnimation(this)) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        knob_ = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        const bool wanted = !on_;
        setOn(wanted);
        if (onToggle_) onToggle_(wanted);
    });
}

void ToggleSwitch::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    slide_->stop();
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
    painter.setBrush(theme::color(on_ ? theme::kAccent : theme::kGrey));
    painter.drawRoundedRect(pill, radius, radius);
    const double knob = scaleHeight(35);
    const double margin = (pill.height() - knob) / 2;
    const double x = margin + knob_ * (pill.width() - knob - 2 * margin);
    painter.setBrush(theme::color(theme::kWhite));
    painter.drawEllipse(QRectF(x, margin, knob, knob));
}

}  // namespace luxa::pages
