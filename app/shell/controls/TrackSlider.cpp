/*
 * Converts between a value and the thumb's position, and paints the track and thumb. The pointer
 * handlers do not store a value: they report the one under the pointer, and the thumb moves when
 * the owner answers with setValue. Painting and pointer input share the ends from thumbTravel, so
 * the thumb's centre sits where a press gives the same value.
 */
#include "shell/controls/TrackSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

TrackSlider::TrackSlider(Look look, double min, double max, double value, QWidget* parent)
    : QWidget(parent), look_(look), min_(min), max_(std::max(min, max)), value_(value) {
    // Brings the starting value into range; max_ has been raised to at least min_ by now, as
    // std::clamp requires.
    setValue(value);
    setCursor(Qt::PointingHandCursor);
}

void TrackSlider::setValue(double value) {
    value_ = std::clamp(value, min_, max_);
    update();
}

double TrackSlider::thumbRadius() const { return kThumbRadius; }

double TrackSlider::trackHeight() const {
    // A set height larger than the widget is cut to the widget's own.
    return trackHeight_ > 0 ? std::min<double>(trackHeight_, height()) : height();
}

QRectF TrackSlider::hueBar() const {
    const double h = trackHeight();
    return {width() / 16.0, (height() - h) / 2.0, width() * 14.0 / 16.0, h};
}

std::pair<double, double> TrackSlider::thumbTravel() const {
    // The hue's thumb stays on its bar, whose ends are the hue's ends.
    if (look_ == Look::hueTrack) {
        const QRectF bar = hueBar();
        return {bar.left() + thumbRadius(), std::max(bar.left() + thumbRadius(), bar.right() - thumbRadius())};
    }
    // The ends lie one radius inside the box, so the thumb is not cut off. In a box too narrow for
    // that, both ends coincide.
    return {thumbRadius(), std::max(thumbRadius(), width() - thumbRadius())};
}

double TrackSlider::valueAt(double x) const {
    const auto [left, right] = thumbTravel();
    const double span = right - left;
    // Without travel or range there is nothing to divide by, so the minimum is the answer.
    if (span <= 0 || max_ <= min_) return min_;
    // Positions past the ends count as the ends. With a travel from 8 to 208 and a range of 0 to
    // 100, x = 58 gives 0.25 and so 25.
    const double fraction = std::clamp((x - left) / span, 0.0, 1.0);
    return min_ + fraction * (max_ - min_);
}

double TrackSlider::thumbX() const {
    const auto [left, right] = thumbTravel();
    // An empty range puts the thumb at the left end.
    const double fraction = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
    return left + fraction * (right - left);
}

void TrackSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = height() / 2.0;
    p.setPen(Qt::NoPen);
    QColor thumb = Qt::white;
    if (look_ == Look::valueTrack) {
        const double track = std::max(2.0, scaleHeight(5));
        const double left = thumbRadius(), right = width() - thumbRadius();
        p.setBrush(theme::color(theme::kGrey));
        p.drawRoundedRect(QRectF(left, cy - track / 2, right - left, track), track / 2, track / 2);
        p.setBrush(theme::color(theme::kAccent));
        p.drawRoundedRect(QRectF(left, cy - track / 2, thumbX() - left, track), track / 2, track / 2);
    } else {
        // A rainbow bar from 1/16 to 15/16 of the width, as tall as the track.
        const QRectF bar = hueBar();
        QLinearGradient g(bar.topLeft(), bar.topRight());
        const auto& stops = theme::kHueStops;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            // Spreads the colours evenly, the first at 0 and the last at 1.
            g.setColorAt(static_cast<double>(i) / static_cast<double>(stops.size() - 1), theme::color(stops[i]));
        }
        p.setBrush(g);
        p.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
        // The hue goes in as a fraction of a full turn; 360 is drawn as 359.999.
        thumb = QColor::fromHsvF(std::clamp(value_, 0.0, 359.999) / 360.0, 1.0, 1.0);
    }
    // A soft shadow under the thumb, deeper while pressed.
    p.setBrush(theme::color(dragging_ ? theme::kThumbShadowDragging : theme::kThumbShadow));
    p.drawEllipse(QPointF(thumbX(), cy + (dragging_ ? 2 : 1)), thumbRadius(), thumbRadius());
    p.setBrush(thumb);
    // Set after the shadow is drawn, so only the thumb gets the white ring.
    if (look_ == Look::hueTrack) p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPointF(thumbX(), cy), thumbRadius(), thumbRadius());
}

void TrackSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    const double v = valueAt(event->position().x());
    // A press reports a move at once, so a click without dragging also sets the value.
    if (onMove) onMove(v);
    update();
}

void TrackSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const double v = valueAt(event->position().x());
    if (onMove) onMove(v);
}

void TrackSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Cleared before onEnd, so an owner that asks isDragging there finds the drag over.
    dragging_ = false;
    const double v = valueAt(event->position().x());
    if (onEnd) onEnd(v);
    update();
}

}  // namespace luxa::shell
