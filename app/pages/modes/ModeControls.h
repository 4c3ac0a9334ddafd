#pragma once
// Small controls of the mode pages: a round swatch or option button, the
// music-sync toggle switch and the speed panel (the last two are shared with
// the game page).

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "shell/ui/ThemeColours.h"

class QLabel;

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

// The three speed options in a column on a pill panel, with their labels.
class SpeedPanel : public QWidget {
public:
    using LabelOf = std::function<QString(int optionIndex)>;
    SpeedPanel(LabelOf labelOf, std::function<void(int)> onSelected, QWidget* parent = nullptr);
    void showSelection(std::optional<int> selected);
    void relabel();
    RoundButton* option(int index) { return buttons_.at(static_cast<std::size_t>(index)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LabelOf labelOf_;
    std::vector<RoundButton*> buttons_;
    std::vector<QLabel*> labels_;
    std::optional<int> selected_;
};

}  // namespace luxa::pages
