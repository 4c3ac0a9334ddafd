#pragma once
// The on/off switch of the settings, sync and game pages: a pill 90 x 40
// (design pixels) with a 35 knob that slides in 200 ms; accent when on, grey
// when off. A checkable button, so the keyboard (space) and assistive tools
// work it like any check box. A tap reports the new value; the page's state
// decides what is shown (setOn).

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace luxa::shell {

class ToggleSwitch : public QAbstractButton {
public:
    static constexpr int kSlideMs = 200;

    ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    // Shows `on`, sliding the knob when it changes; reports nothing.
    void setOn(bool on) { setChecked(on); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void slideTo(bool on);

    double knob_;  // 0 off .. 1 on
    QVariantAnimation* slide_;
};

}  // namespace luxa::shell
