#pragma once
// The LED outline of the colour page: one box per LED along the four edges of
// the screen with its selection mark outside, and the wireless sub-device tiles.
// They only draw what they are given and report taps.

#include <QWidget>

#include <functional>
#include <vector>

#include "device/colour/ColorLists.h"
#include "pages/modes/ColorPageState.h"
#include "pages/modes/LedLayout.h"

namespace luxa::pages {

class ColorLightView : public QWidget {
public:
    ColorLightView(std::function<void(int index, bool select)> onClick, QWidget* parent = nullptr);
    void setLeds(const device::SideLengths& counts, std::vector<model::RgbColor> colors, std::vector<bool> selection,
                 bool longSideCells);
    QSize sizeHint() const override;
    // Where the LED of that flat index is drawn (its whole cell), for taps and tests.
    QRect cellRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Cell {
        int index;
        QRect box;
        QRect icon;
    };
    void layoutCells();

    std::function<void(int, bool)> onClick_;
    device::SideLengths counts_;
    std::vector<model::RgbColor> colors_;
    std::vector<bool> selection_;
    bool longSideCells_ = false;
    std::vector<Cell> cells_;
};

class WirelessProductTile : public QWidget {
public:
    WirelessProductTile(int tile, int image, std::function<void()> onTap, QWidget* parent = nullptr);
    void setItem(const WirelessColorModel& item, const QString& nickname);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tile_;
    int image_;
    std::function<void()> onTap_;
    WirelessColorModel item_;
    QString nickname_;
};

}  // namespace luxa::pages
