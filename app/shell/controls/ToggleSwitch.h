#pragma once
// The settings pages' on/off switch: a pill 90 x 40 (design pixels) with a 35
// knob that slides in 200 ms; accent when on, grey when off. A tap reports the
// new value; the page's state decides what is shown (setOn).

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace luxa::pages {

class ToggleSwitch : public QAbstractButton {
public:
    static constexpr int kSlideMs = 200;

    ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    // Shows `on`, sliding the knob when it changes.
    void setOn(bool on);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    double knob_;  // 0 off .. 1 on
    std::function<void(bool)> onToggle_;
    QVariantAnimation* slide_;
};

}  // namespace luxa::pages
