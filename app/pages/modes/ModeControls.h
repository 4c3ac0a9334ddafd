#pragma once
// The round swatch or option button of the mode pages.

#include <QAbstractButton>

#include "shell/ui/ThemeColours.h"

namespace luxa::pages {

// A filled circle with an optional ring and an icon inside it.
class RoundButton : public QAbstractButton {
public:
    RoundButton(int diameter, QWidget* parent = nullptr);
    void setFill(QRgb fill);
    void setRing(QRgb ring, int width);
    void setIcon(const QString& assetPath);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
    QRgb fill_ = shell::theme::kGrey;
    QRgb ring_ = shell::theme::kTransparent;
    int ringWidth_ = 0;
    QString icon_;
};

}  // namespace luxa::pages
