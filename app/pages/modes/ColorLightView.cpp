/*
 * Draws the screen's LEDs as a ring of coloured boxes with selection marks, and wireless
 * sub-devices as tiles. setLeds() stores the data, fixes the widget's size and computes the cells,
 * which painting and hit testing then share. Neither widget changes its own selection: a tap goes
 * to the callback, and the new state shows once the owner passes it back in.
 */
#include "pages/modes/ColorLightView.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/ProductModel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;
using namespace led_layout;

ColorLightView::ColorLightView(std::function<void(int, bool)> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
}

void ColorLightView::setLeds(const device::SideLengths& counts, std::vector<model::RgbColor> colors,
                             std::vector<bool> selection, bool longSideCells) {
    counts_ = counts;
    colors_ = std::move(colors);
    selection_ = std::move(selection);
    longSideCells_ = longSideCells;
    // The order matters: sizeHint() reads the counts just stored, and layoutCells() reads width(),
    // which the fixed size sets.
    setFixedSize(sizeHint());
    layoutCells();
    update();
}

QSize ColorLightView::sizeHint() const {
    return {scaleWidthPx(outlineWidth(counts_)), scaleHeightPx(outlineHeight(counts_, longSideCells_))};
}

// Lays the top strip first, the two sides below it and the bottom strips under the longer side. A
// cell takes pad + thick across its edge, whether its mark comes before or after the box.
void ColorLightView::layoutCells() {
    cells_.clear();
    const LedOutline o = ledOutline(counts_, longSideCells_);
    const int gap = scaleHeightPx(kGap);
    const int thick = scaleHeightPx(kThickness);
    const int length = scaleWidthPx(kLength);
    const int sideLength = longSideCells_ ? scaleHeightPx(kLongLength) : length;
    const int icon = scaleWidthPx(kIcon);
    const int pad = scaleWidthPx(kIcon) + scaleWidthPx(kIconGap);
    const int w = width();
    auto horizontal = [&](const LedStripLayout& strip, int left, int top) {
        for (int i = 0; i < strip.count; ++i) {
            const int x = left + i * (length + gap);
            QRect box(x, strip.iconAfter ? top : top + pad, length, thick);
            // With iconAfter the mark starts pad - icon past the box, which is the scaled
            // kIconGap; otherwise it sits at the strip's start and the box is moved in by pad.
            QRect mark(x + (length - icon) / 2, strip.iconAfter ? top + thick + (pad - icon) : top, icon, icon);
            cells_.push_back({strip.indexAt(i), box, mark});
        }
    };
    auto vertical = [&](const LedStripLayout& strip, int left, int top) {
        for (int i = 0; i < strip.count; ++i) {
            const int y = top + i * (sideLength + gap);
            QRect box(strip.iconAfter ? left : left + pad, y, thick, sideLength);
            QRect mark(strip.iconAfter ? left + thick + (pad - icon) : left, y + (sideLength - icon) / 2, icon, icon);
            cells_.push_back({strip.indexAt(i), box, mark});
        }
    };
    // Gaps lie only between boxes: three boxes of 10 with a gap of 2 take 3 * 10 + 2 * 2 = 34.
    // Zero boxes take 0 rather than -gap.
    auto stripWidth = [&](int n) { return n > 0 ? n * length + (n - 1) * gap : 0; };
    horizontal(o.top, (w - stripWidth(o.top.count)) / 2, 0);
    const int sidesTop = pad + thick + gap;
    vertical(o.left, 0, sidesTop);
    vertical(o.right, w - (thick + pad), sidesTop);
    // With 4 LEDs left and 6 right, the bottom starts below the sixth row, so it clears both
    // sides.
    const int m = std::max(o.left.count, o.right.count);
    const int bottomTop = sidesTop + m * (sideLength + gap);
    horizontal(o.leftBottom, pad, bottomTop);
    horizontal(o.rightBottom, w - pad - stripWidth(o.rightBottom.count), bottomTop);
}

// An index without a cell gives an empty rectangle.
QRect ColorLightView::cellRect(int index) const {
    for (const auto& cell : cells_) {
        if (cell.index == index) return cell.box.united(cell.icon);
    }
    return {};
}

void ColorLightView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& cell : cells_) {
        p.fillRect(cell.box, QColor::fromRgba(ledColorAt(colors_, cell.index).toColor()));
        const bool selected = ledSelectedAt(selection_, cell.index);
        const QPixmap mark =
            assetImage(selected ? "assets/images/selected_icon.png" : "assets/images/unselected_icon.png");
        if (!mark.isNull()) {
            p.drawPixmap(cell.icon, mark);
        } else {
            // Without the image a ring stands in, filled when selected; the 1 px inset keeps its 2
            // px pen inside the mark's rectangle.
            p.setPen(QPen(Qt::white, 2));
            p.setBrush(selected ? QBrush(QColor::fromRgba(theme::kAccent)) : Qt::NoBrush);
            p.drawEllipse(cell.icon.adjusted(1, 1, -1, -1));
        }
    }
}

void ColorLightView::mouseReleaseEvent(QMouseEvent* event) {
    for (const auto& cell : cells_) {
        if (cell.box.united(cell.icon).contains(event->position().toPoint())) {
            // The callback gets the wanted state, the opposite of the present one. Returning at
            // once also matters because the callback may call setLeds(), which refills cells_
            // during this loop.
            if (onClick_) onClick_(cell.index, !ledSelectedAt(selection_, cell.index));
            return;
        }
    }
}

WirelessProductTile::WirelessProductTile(int tile, int image, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), tile_(tile), image_(image), onTap_(std::move(onTap)) {
    // The picture area is a square of tile pixels, and the scaled 36 below it hold the nickname.
    setFixedSize(tile, tile + scaleHeightPx(36));
    setCursor(Qt::PointingHandCursor);
}

void WirelessProductTile::setItem(const WirelessColorModel& item, const QString& nickname) {
    item_ = item;
    nickname_ = nickname;
    update();
}

void WirelessProductTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, tile_ - 2, tile_ - 2);
    p.setBrush(QColor::fromRgba(item_.color.toColor()));
    p.setPen(item_.selected ? QPen(Qt::white, 2) : Qt::NoPen);
    p.drawRoundedRect(box, 20, 20);
    if (item_.subdevice) {
        const QPixmap picture = assetImage(QString::fromStdString(model::getProductImg(item_.subdevice->type)));
        const QRect inner((tile_ - image_) / 2, (tile_ - image_) / 2, image_, image_);
        if (!picture.isNull()) p.drawPixmap(inner, picture);
    }
    p.setPen(Qt::white);
    p.setFont(theme::font(scaleHeight(23)));
    const QRect text(0, tile_ + 4, width(), height() - tile_ - 4);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, p.fontMetrics().elidedText(nickname_, Qt::ElideRight, width()));
}

void WirelessProductTile::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the tile does nothing, so dragging off cancels the tap.
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace luxa::pages
