#pragma once
// One colour preset in the colour page's list: its colours swept around a
// circle, ringed white while it is the selected preset and faintly while the
// pointer is on it, its name under the circle. A tap applies the preset.

#include <QAbstractButton>

#include <vector>

#include "model/ColorPreset.h"

namespace luxa::pages {

class ColorPageState;

class PresetSwatch final : public QAbstractButton {
public:
    explicit PresetSwatch(ColorPageState& state, QWidget* parent = nullptr);

    // Shows the preset at `index` of the state's list.
    void showPreset(int index, const model::ColorPreset& preset);
    int presetId() const { return presetId_; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorPageState& state_;
    int index_ = -1;
    int presetId_ = 0;
    QString name_;  // as shown: cut with an ellipsis where too wide
    std::vector<model::RgbColor> colours_;
};

}  // namespace luxa::pages
