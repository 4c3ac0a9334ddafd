#pragma once
// The speed choice of the sync and game pages: one round button a speed, its
// icon in a circle and its name under it. The chosen speed is filled with the
// accent, one under the pointer with a faint accent, the others grey. The sync
// page stands it as a column on a pill panel, whose speeds slide in from the
// right like the page lists do; the game page lays it in a row.

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "shell/ui/ThemeColours.h"

namespace luxa::shell {

class AnimatedItemList;

// One speed: a button, so the keyboard and assistive tools reach it.
class SpeedOptionButton final : public QAbstractButton {
public:
    SpeedOptionButton(int index, const QString& icon, double labelSize, QSize size, QWidget* parent);
    void setFill(theme::Argb argb);
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int index_;
    QPixmap icon_;
    double labelSize_;
    theme::Argb fill_;
};

class SpeedPicker final : public QWidget {
public:
    enum class Arrangement { panelColumn, row };

    // One button an icon (asset path), from the first speed on; a tap reports
    // the speed's position, the pointer entering or leaving one its position
    // and whether it entered.
    SpeedPicker(Arrangement arrangement, const std::vector<QString>& icons, std::function<void(int)> onSelected,
                QWidget* parent = nullptr);

    std::function<void(int, bool)> onHover;

    void setLabels(const std::vector<QString>& labels);
    // The chosen speed (none: no speed is filled) and the one known to be under
    // the pointer (-1 none), as the page's state holds them.
    void showSelection(std::optional<int> selected, int hovered = -1);
    // The button of the speed at `index`; null out of range.
    QAbstractButton* option(int index) const;
    // The column's speeds slide in again (the sync page, each time it shows);
    // null for the row, which does not slide.
    AnimatedItemList* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();

    Arrangement arrangement_;
    std::vector<SpeedOptionButton*> buttons_;
    AnimatedItemList* column_ = nullptr;
    std::optional<int> selected_;
    int hovered_ = -1;
};

}  // namespace luxa::shell
