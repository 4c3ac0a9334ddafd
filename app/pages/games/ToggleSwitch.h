#pragma once
// A pill-shaped on/off switch with a sliding knob (200 ms), accent when on.

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace luxa::pages {

class ToggleSwitch final : public QAbstractButton {
public:
    ToggleSwitch(bool on, std::function<void(bool)> onToggle, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double knob_;  // 0 off .. 1 on
    QVariantAnimation* animation_;
};

}  // namespace luxa::pages
