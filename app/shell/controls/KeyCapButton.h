#pragma once
// A selectable rounded button with a label: the title bar's page tabs, the key
// pickers of the game editor. A tap flips the selection, unless the button is
// full and not selected: then it shows its full message as a toast.

#include <QAbstractButton>

#include <array>
#include <functional>

#include "shell/controls/KeyCapRules.h"

namespace luxa::shell {

struct KeyCapOptions {
    QString label;
    bool selected = false;
    bool enabled = true;
    bool full = false;
    std::function<void(bool)> onChanged;
    QString fullMessage;
    bool border = false;
    std::array<double, 4> radii{0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
    QMargins padding;                          // inner spacing, logical pixels
    KeyCapColours colours{theme::kAccent, theme::kTransparent, theme::kGrey};
    double labelSize = 0;
};

class KeyCapButton : public QAbstractButton {
public:
    explicit KeyCapButton(KeyCapOptions options, QWidget* parent = nullptr);

    bool isSelected() const { return options_.selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    // Runs the tap rule (what a click does).
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KeyCapOptions options_;
    bool hovered_ = false;
};

}  // namespace luxa::shell
