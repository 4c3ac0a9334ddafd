#pragma once
// The value slider with its icon and percentage: moves closer than 6 ms to the
// last passed one are dropped (the thumb stays), the end of a drag always reports
// and shows the final value.

#include <QWidget>

#include <functional>

#include "shell/controls/SliderMath.h"
#include "shell/controls/TrackSlider.h"

class QLabel;

namespace luxa::shell {

struct MySliderOptions {
    double width = 0;   // the slider's box, logical pixels
    double height = 0;
    double min = 0;
    double max = 100;
    double value = 0;
    std::function<void(double)> onChanged;
    std::function<void(double)> onChangeEnd;
    QString iconPath;  // "assets/images/brightness.png"; empty: no icon
    double lowestShownFraction = 0;
};

class MySlider : public QWidget {
public:
    // `clock` times the change events; it must outlive the slider.
    MySlider(MySliderOptions options, const Clock& clock, QWidget* parent = nullptr);

    double value() const { return slider_->value(); }
    // Shows a value the owner holds (its state loaded or changed): no report goes
    // out. A drag in progress keeps the thumb under the pointer.
    void setValue(double value);
    QString percentText() const;
    TrackSlider& track() { return *slider_; }

private:
    void showValue(double value);

    MySliderOptions options_;
    SliderEventGate gate_;
    TrackSlider* slider_;
    QLabel* percent_;
};

// The hue slider over a rainbow track; every change is passed on at once.
class HueSlider : public QWidget {
public:
    HueSlider(double width, double height, double hue, std::function<void(double)> onChanged,
              std::function<void(double)> onChangeEnd, QWidget* parent = nullptr);
    double hue() const { return slider_->value(); }

private:
    TrackSlider* slider_;
};

}  // namespace luxa::shell
