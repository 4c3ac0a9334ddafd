/*
 * Wraps TrackSlider in two widgets, one with an optional icon and a percent text, the other for a
 * hue from 0 to 360. The slider reports through onMove and onEnd, and the handlers set the value
 * on the slider before telling the caller. MySlider passes its moves through a gate, while its end
 * value and both of HueSlider's reports go straight through.
 */
#include "shell/controls/MySlider.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "shell/controls/TextLabel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

MySlider::MySlider(MySliderOptions options, const Clock& clock, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), gate_(clock) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!options_.iconPath.isEmpty()) {
        auto* icon = new QLabel(this);
        icon->setFixedSize(scaleWidthPx(30), scaleHeightPx(30));
        icon->setScaledContents(true);
        icon->setPixmap(assetImage(options_.iconPath));
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    slider_ = new TrackSlider(TrackSlider::Look::valueTrack, options_.min, options_.max, options_.value, this);
    slider_->setFixedSize(static_cast<int>(std::lround(options_.width)), static_cast<int>(std::lround(options_.height)));
    row->addWidget(slider_, 0, Qt::AlignVCenter);
    row->addSpacing(scaleWidthPx(5));
    percent_ = textLabel(this, mediumTextSize());
    // The fixed width keeps the row from shifting as the text grows or shrinks.
    percent_->setFixedWidth(scaleWidthPx(100));
    row->addWidget(percent_, 0, Qt::AlignVCenter);
    showValue(slider_->value());

    slider_->onMove = [this](double v) {
        // A move the gate holds back is dropped whole: neither the text nor onChanged sees it.
        if (!gate_.pass()) return;
        showValue(v);
        if (options_.onChanged) options_.onChanged(v);
    };
    // The end skips the gate, so the final value is shown and reported even when the moves just
    // before it were dropped.
    slider_->onEnd = [this](double v) {
        showValue(v);
        if (options_.onChangeEnd) options_.onChangeEnd(v);
    };
}

void MySlider::setValue(double value) {
    // During a drag the person's hand wins: a value from outside is dropped, not kept for later.
    if (slider_->isDragging()) return;
    showValue(value);
}

QString MySlider::percentText() const { return percent_->text(); }

void MySlider::showValue(double value) {
    // The slider is set first and then read back, so the text describes the value the slider
    // really holds.
    slider_->setValue(value);
    percent_->setText(QString::fromStdString(
        sliderPercentText(slider_->value(), options_.min, options_.max, options_.lowestShownFraction)));
}

HueSlider::HueSlider(double width, double height, double hue, std::function<void(double)> onChanged,
                     std::function<void(double)> onChangeEnd, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    slider_ = new TrackSlider(TrackSlider::Look::hueTrack, 0, 360, hue, this);
    // The bar is `height` tall; the box is as tall as the whole thumb with its
    // shadow, so a thin bar does not cut the round thumb.
    const int thumbBox = static_cast<int>(2 * TrackSlider::kThumbRadius) + 4;
    // The taller of the two wins: with a thumbBox of 30, a bar of 12 gets a box of 30 and a bar of
    // 50 gets one of 50. The bar's own height is therefore passed separately.
    slider_->setFixedSize(static_cast<int>(std::lround(width)),
                          std::max(static_cast<int>(std::lround(height)), thumbBox));
    slider_->setTrackHeight(height);
    row->addWidget(slider_);
    slider_->onMove = [this, onChanged = std::move(onChanged)](double v) {
        slider_->setValue(v);
        if (onChanged) onChanged(v);
    };
    slider_->onEnd = [this, onChangeEnd = std::move(onChangeEnd)](double v) {
        slider_->setValue(v);
        if (onChangeEnd) onChangeEnd(v);
    };
}

}  // namespace luxa::shell
