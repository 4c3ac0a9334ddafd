/*
 * Draws a screen with seven area boxes and a scrolling row of unassigned sub-devices below it, and
 * turns mouse input into drags, drops and scrolling. setContent groups the sub-devices into
 * state_; painting, hit testing and the scroll limit then read those groups through shared
 * rectangle functions, so what is drawn is also what can be grabbed. A press takes hold of a tile
 * or the scroll bar's thumb, moves carry it along, and a release asks state_ about the drop before
 * the page hears of it. Rectangles are worked out anew from scaled design units at each call, so
 * no layout has to be kept in step.
 */
#include "pages/subdevice/SubDeviceAreaView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

#include "pages/subdevice/SubdeviceAreas.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using shell::scaleHeight;
using shell::scaleWidth;

namespace {
// Design units, turned into pixels by scaleWidth unless marked as by height. kDragThreshold is the
// exception: it is compared with mouse distances unscaled.
constexpr double kViewWidth = 870;
constexpr double kScreenHeight = 600;     // by height
constexpr double kUnassignedHeight = 210;  // by height
constexpr double kInset = 15;
constexpr double kLongSide = 220;
constexpr double kShortSide = 80;
constexpr double kAreaTile = 50;
constexpr double kFreeTile = 90;
constexpr double kFreeTileGap = 80;
constexpr double kUnassignedWidth = 750;
constexpr double kDragThreshold = 4;
constexpr double kRowPad = 10;
constexpr double kScrollBarGap = 8;  // below the row, by width
constexpr double kScrollBarHeight = 6;
constexpr QRgb kScreenColour = shell::theme::kMonitorScreen;

// Three boxes in the top row leave four equal gaps: (870 - 3 * 220) / 4 = 52.5 units.
double topGap() { return (scaleWidth(kViewWidth) - 3 * scaleWidth(kLongSide)) / 4; }
// Two boxes in the bottom row leave three equal gaps: (870 - 2 * 220) / 3, about 143.3 units.
double bottomGap() { return (scaleWidth(kViewWidth) - 2 * scaleWidth(kLongSide)) / 3; }
}  // namespace

SubDeviceAreaView::SubDeviceAreaView(Callbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)) {
    setObjectName("SubDeviceAreaPage-buildView");
    setFixedSize(sizeHint());
    // Without tracking, Qt sends move events only while a button is held, which is when a grab can
    // exist.
    setMouseTracking(false);
}

QSize SubDeviceAreaView::sizeHint() const {
    return QSize(qRound(scaleWidth(kViewWidth)), qRound(scaleHeight(kScreenHeight + kUnassignedHeight)));
}

void SubDeviceAreaView::setContent(const SubDeviceAreaViewState::SubdeviceList& subdevices,
                                   const model::SideColorSet& demo, const QString& unassignedTitle) {
    // Regrouping has to come first: the scroll limit below is counted from the regrouped
    // unassigned row.
    state_.regroup(subdevices);
    // The row may have shrunk under its scroll position.
    setUnassignedScroll(unassignedScroll_);
    demo_ = demo;
    unassignedTitle_ = unassignedTitle;
    update();
}

// Codes 1 and 5 are the upright boxes at the right and left edges; their tiles stack downwards
// instead of side by side.
bool SubDeviceAreaView::isHorizontal(int code) const { return code != 1 && code != 5; }

// The codes run counter-clockwise from the bottom right: 0 bottom right, 1 right edge, 2 to 4
// along the top from right to left, 5 left edge, 6 bottom left. Both sides of a box scale by
// width, so its shape holds when the height scale differs. Another code gives a null rectangle,
// which tileRect passes on and which contains no point.
QRect SubDeviceAreaView::areaBox(int code) const {
    const double w = scaleWidth(kViewWidth);
    const double total = scaleHeight(kScreenHeight + kUnassignedHeight);
    const double longSide = scaleWidth(kLongSide);
    const double shortSide = scaleWidth(kShortSide);
    const double inset = scaleWidth(kInset);
    const double bottomY = total - scaleHeight(kUnassignedHeight + kInset) - shortSide;
    QRectF box;
    switch (code) {
        case 0: box = {longSide + 2 * bottomGap(), bottomY, longSide, shortSide}; break;
        case 1: box = {w - inset - shortSide, scaleHeight(200), shortSide, longSide}; break;
        case 2: box = {w - topGap() - longSide, scaleHeight(kInset), longSide, shortSide}; break;
        case 3: box = {w - (2 * topGap() + longSide) - longSide, scaleHeight(kInset), longSide, shortSide}; break;
        case 4: box = {w - (3 * topGap() + 2 * longSide) - longSide, scaleHeight(kInset), longSide, shortSide}; break;
        case 5: box = {inset, scaleHeight(200), shortSide, longSide}; break;
        case 6: box = {bottomGap(), bottomY, longSide, shortSide}; break;
        default: return {};
    }
    return box.toRect();
}

QRect SubDeviceAreaView::unassignedBox() const {
    // The 45 units under the screen leave room for the title, which paintEvent draws from 8 to 38
    // units below it.
    const double top = scaleHeight(kScreenHeight) + scaleHeight(45);
    const double left = (scaleWidth(kViewWidth) - scaleWidth(kUnassignedWidth)) / 2;
    return QRectF(left, top, scaleWidth(kUnassignedWidth), scaleWidth(kFreeTile)).toRect();
}

// Distance between the left edges of neighbouring tiles. Only half of kFreeTileGap is used: 90 +
// 80 / 2 = 130 units.
double SubDeviceAreaView::unassignedStep() const { return scaleWidth(kFreeTile) + scaleWidth(kFreeTileGap) / 2; }

double SubDeviceAreaView::maxUnassignedScroll() const {
    const auto count = static_cast<double>(state_.area(model::kUnassignedArea).size());
    if (count <= 0) return 0;
    // Padding on both sides plus one step per tile, less the gap after the last tile. At scale 1,
    // five tiles need 20 + 650 - 40 = 630 and fit the 750 wide row; six need 760, so the row
    // scrolls by up to 10.
    const double content = 2 * scaleWidth(kRowPad) + count * unassignedStep() - scaleWidth(kFreeTileGap) / 2;
    return std::max(0.0, content - unassignedBox().width());
}

// The other scrolling code goes through here, which keeps the offset between 0 and the limit. An
// unchanged offset asks for no repaint.
void SubDeviceAreaView::setUnassignedScroll(double offset) {
    const double clamped = std::clamp(offset, 0.0, maxUnassignedScroll());
    if (clamped == unassignedScroll_) return;
    unassignedScroll_ = clamped;
    update();
}

QRect SubDeviceAreaView::unassignedScrollTrack() const {
    const QRect box = unassignedBox();
    return QRectF(box.left(), box.bottom() + scaleWidth(kScrollBarGap), box.width(), scaleWidth(kScrollBarHeight))
        .toRect();
}

QRect SubDeviceAreaView::unassignedScrollThumb() const {
    const double max = maxUnassignedScroll();
    if (max <= 0) return {};
    const QRect track = unassignedScrollTrack();
    const double visible = track.width();
    // The thumb takes the share of the track that the visible part has of the content, as visible
    // + max is the content width. Seven tiles at scale 1 give 750 * 750 / 890, about 632. The
    // minimum of 30 units keeps it large enough to take hold of in a long row.
    const double thumb = std::max(visible * visible / (visible + max), scaleWidth(30));
    const double left = track.left() + (visible - thumb) * (unassignedScroll_ / max);
    return QRectF(left, track.top(), thumb, track.height()).toRect();
}

// Positions are not checked against the list or the visible row: an unassigned tile that is
// scrolled away gets a rectangle outside unassignedBox, so callers clip or test for that.
QRect SubDeviceAreaView::tileRect(int code, int position) const {
    if (code == model::kUnassignedArea) {
        const QRect box = unassignedBox();
        const double size = scaleWidth(kFreeTile);
        return QRectF(box.left() + scaleWidth(kRowPad) + position * unassignedStep() - unassignedScroll_, box.top(), size,
                      size)
            .toRect();
    }
    const QRect box = areaBox(code);
    if (box.isNull()) return {};
    const double tile = scaleWidth(kAreaTile);
    const double gap = scaleWidth(6);
    if (isHorizontal(code)) {
        // A centred row under the label, 20 narrower than the box.
        const int count = static_cast<int>(state_.area(code).size());
        // Two tiles at scale 1 take 2 * 50 + 6 = 106 units, so in a box 220 wide the row starts 57
        // from its left edge. The count includes a tile being dragged, so the others stay put
        // until the drop.
        const double rowWidth = count * tile + std::max(0, count - 1) * gap;
        const double left = box.left() + (box.width() - rowWidth) / 2;
        const double top = box.top() + box.height() - tile - scaleWidth(6);
        return QRectF(left + position * (tile + gap), top, tile, tile).toRect();
    }
    const double left = box.left() + (box.width() - tile) / 2;
    // The first 34 units are left to the label. Three tiles then end at 34 + 3 * 50 + 2 * 6 = 196,
    // inside the 220 of the box.
    const double top = box.top() + scaleWidth(34);
    return QRectF(left, top + position * (tile + gap), tile, tile).toRect();
}

void SubDeviceAreaView::paintTile(QPainter& painter, const QRect& rect,
                                  const model::WirelessSubdeviceModel& subdevice) const {
    const QPixmap image = shell::assetImage(QString::fromStdString(model::getProductImg(subdevice.type)));
    if (!image.isNull()) {
        painter.drawPixmap(rect, image.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    // A lamp: a white disc with a dark ring and the device index.
    painter.save();
    const QRectF disc = QRectF(rect).adjusted(rect.width() * 0.12, rect.height() * 0.12, -rect.width() * 0.12,
                                              -rect.height() * 0.12);
    painter.setPen(QPen(shell::theme::color(shell::theme::kDeviceOutline), std::max(1.0, rect.width() * 0.06)));
    painter.setBrush(shell::theme::color(shell::theme::kDeviceBody));
    painter.drawEllipse(disc);
    painter.setBrush(shell::theme::color(shell::theme::kDeviceLamp));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc.adjusted(disc.width() * 0.28, disc.height() * 0.28, -disc.width() * 0.28,
                                      -disc.height() * 0.28));
    painter.setPen(shell::theme::color(shell::theme::kDeviceOutline));
    painter.setFont(shell::theme::font(std::max(8.0, rect.height() * 0.22), QFont::DemiBold));
    painter.drawText(disc, Qt::AlignHCenter | Qt::AlignBottom, QString::number(subdevice.deviceIndex));
    painter.restore();
}

void SubDeviceAreaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shell::theme::color(kScreenColour));
    painter.drawRoundedRect(QRectF(0, 0, scaleWidth(kViewWidth), scaleHeight(kScreenHeight)), scaleWidth(15),
                            scaleWidth(15));

    const double radius = scaleWidth(10);
    for (int code = 0; code < kAreaCount; ++code) {
        const QRect box = areaBox(code);
        const model::RgbColor colour = areaBoxColour(demo_, code);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(colour.r, colour.g, colour.b));
        painter.drawRoundedRect(box, radius, radius);
        painter.setFont(shell::theme::font(shell::mediumTextSize(), QFont::DemiBold));
        const QRect labelRect = isHorizontal(code) ? box.adjusted(qRound(scaleWidth(10)), qRound(scaleWidth(4)), 0, 0)
                                                   : box.adjusted(0, qRound(scaleWidth(4)), 0, 0);
        const int align = isHorizontal(code) ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop);
        painter.setPen(shell::theme::color(kScreenColour));
        // The label is drawn twice: a copy in the screen's colour, one pixel down and right, keeps
        // the white text readable on a light box.
        painter.drawText(labelRect.translated(1, 1), align, QString::fromStdString(areaCodeLabel(code)));
        painter.setPen(Qt::white);
        painter.drawText(labelRect, align, QString::fromStdString(areaCodeLabel(code)));
        const auto& list = state_.area(code);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // The dragged tile leaves its place empty here and is drawn at the pointer at the end.
            if (grab_ && grab_->dragging && grab_->area == code && grab_->position == static_cast<int>(i)) continue;
            paintTile(painter, tileRect(code, static_cast<int>(i)), *list[i]);
        }
    }

    painter.setPen(Qt::white);
    painter.setFont(shell::theme::font(shell::bodyTextSize(), QFont::DemiBold));
    const QRect free = unassignedBox();
    painter.drawText(QRect(free.left(), qRound(scaleHeight(kScreenHeight + 8)), free.width(), qRound(scaleHeight(30))),
                     Qt::AlignLeft | Qt::AlignVCenter, unassignedTitle_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shell::theme::color(shell::theme::kPanel));
    painter.drawRoundedRect(free, radius, radius);
    painter.save();
    // Tiles scrolled partly out of the row are cut at its edge. The clip has to end before the bar
    // is drawn, because the bar lies below the row.
    painter.setClipRect(free);
    const auto& unassigned = state_.area(model::kUnassignedArea);
    for (std::size_t i = 0; i < unassigned.size(); ++i) {
        if (grab_ && grab_->dragging && grab_->area == model::kUnassignedArea && grab_->position == static_cast<int>(i))
            continue;
        paintTile(painter, tileRect(model::kUnassignedArea, static_cast<int>(i)), *unassigned[i]);
    }
    painter.restore();
    if (maxUnassignedScroll() > 0) {
        // More tiles than the row shows: a bar tells where the row stands.
        const double barRadius = scaleWidth(kScrollBarHeight) / 2;
        painter.setBrush(shell::theme::color(shell::theme::kFaintWhite));
        painter.drawRoundedRect(unassignedScrollTrack(), barRadius, barRadius);
        painter.setBrush(shell::theme::color(shell::theme::kSoftWhite));
        painter.drawRoundedRect(unassignedScrollThumb(), barRadius, barRadius);
    }

    // Drawn last so that the tile passes over the boxes, the row and the bar.
    if (grab_ && grab_->dragging) {
        const int size = qRound(scaleWidth(kFreeTile));
        paintTile(painter, QRect(grab_->at - QPoint(size / 2, size / 2), QSize(size, size)), *grab_->subdevice);
    }
}

std::optional<SubDeviceAreaView::Grab> SubDeviceAreaView::tileAt(const QPoint& point) const {
    std::vector<int> codes{0, 1, 2, 3, 4, 5, 6, model::kUnassignedArea};
    for (int code : codes) {
        const auto& list = state_.area(code);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!tileRect(code, static_cast<int>(i)).contains(point)) continue;
            // The part of a tile that is scrolled out of the row is not visible and must not be
            // grabbed.
            if (code == model::kUnassignedArea && !unassignedBox().contains(point)) continue;
            Grab grab;
            grab.area = code;
            grab.position = static_cast<int>(i);
            // Sharing ownership keeps the sub-device alive when setContent replaces the groups
            // during the drag.
            grab.subdevice = list[i];
            grab.pressedAt = point;
            grab.at = point;
            return grab;
        }
    }
    return std::nullopt;
}

// Looks at the seven boxes only. The unassigned row gives -1, so dropping a tile there moves
// nothing.
int SubDeviceAreaView::areaAt(const QPoint& point) const {
    for (int code = 0; code < kAreaCount; ++code)
        if (areaBox(code).contains(point)) return code;
    return -1;
}

void SubDeviceAreaView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    // The 6 unit bar is thin, so presses from 4 units above it to 8 below it also count.
    const QRect track = unassignedScrollTrack().adjusted(0, -qRound(scaleWidth(kScrollBarGap) / 2), 0,
                                                         qRound(scaleWidth(kScrollBarGap)));
    if (maxUnassignedScroll() > 0 && track.contains(point)) {
        // The bar: its thumb is held where it was taken, a press beside it jumps there.
        const QRect thumb = unassignedScrollThumb();
        // Testing at the thumb's own middle height leaves only the horizontal position to decide,
        // as the press may lie above or below the bar.
        if (!thumb.contains(QPoint(point.x(), thumb.center().y()))) {
            scrollThumbTo(point.x() - thumb.width() / 2.0);
        }
        // The thumb is measured again because the jump may have moved it.
        thumbGrabOffset_ = point.x() - unassignedScrollThumb().left();
        return;
    }
    grab_ = tileAt(point);
}

// The reverse of unassignedScrollThumb: the thumb's share of its free room becomes the share of
// the scroll limit. With seven tiles at scale 1 the room is about 118 and the limit 140, so a
// thumb 59 from the track's left scrolls to 70.
void SubDeviceAreaView::scrollThumbTo(double thumbLeft) {
    const QRect track = unassignedScrollTrack();
    const QRect thumb = unassignedScrollThumb();
    const double room = track.width() - thumb.width();
    if (room <= 0) return;
    setUnassignedScroll((thumbLeft - track.left()) / room * maxUnassignedScroll());
}

void SubDeviceAreaView::wheelEvent(QWheelEvent* event) {
    const QRect section = unassignedBox().adjusted(0, 0, 0, qRound(scaleWidth(kScrollBarGap + kScrollBarHeight)));
    if (!section.contains(event->position().toPoint()) || maxUnassignedScroll() <= 0) {
        // An ignored wheel event goes on to the parent widget, which can then scroll itself.
        event->ignore();
        return;
    }
    // A sideways wheel or, on a plain mouse, the usual one: a notch moves one tile.
    const QPoint delta = event->angleDelta();
    const int notches = delta.x() != 0 ? delta.x() : delta.y();
    // Qt reports 120 for a standard notch, so finer wheels move by part of a tile. Turning the
    // wheel towards the user gives a negative value and so a larger offset.
    setUnassignedScroll(unassignedScroll_ - notches / 120.0 * unassignedStep());
    event->accept();
}

void SubDeviceAreaView::mouseMoveEvent(QMouseEvent* event) {
    if (thumbGrabOffset_) {
        scrollThumbTo(event->position().x() - *thumbGrabOffset_);
        return;
    }
    if (!grab_) return;
    grab_->at = event->position().toPoint();
    // A small shake during a click starts no drag. The distance is the sum of both directions, so
    // 3 across and 1 down is enough.
    if (!grab_->dragging && (grab_->at - grab_->pressedAt).manhattanLength() >= kDragThreshold) {
        grab_->dragging = true;
        // Held by value: the page may replace its lists while the drag lasts.
        if (callbacks_.onDragStart) callbacks_.onDragStart(*grab_->subdevice);
        state_.dragStarted(SubdeviceKey::of(*grab_->subdevice));
    }
    update();
}

void SubDeviceAreaView::mouseReleaseEvent(QMouseEvent* event) {
    thumbGrabOffset_.reset();
    if (!grab_) return;
    Grab grab = *grab_;
    // The grab ends before the callbacks run, so one that rebuilds the view or opens a dialog
    // finds no drag in progress.
    grab_.reset();
    update();
    if (!grab.dragging) return;
    const model::WirelessSubdeviceModel subdevice = *grab.subdevice;
    const int target = areaAt(event->position().toPoint());
    if (target >= 0) {
        switch (state_.decideDrop(target)) {
            case AreaDrop::ignore: break;
            case AreaDrop::refuseFull:
                if (callbacks_.onAreaFull) callbacks_.onAreaFull();
                break;
            case AreaDrop::accept:
                // The tile moves in the view's own groups first, so it shows in its new box
                // without waiting for the page. The repaint asked for above is only scheduled and
                // therefore draws the result.
                state_.acceptDrop(SubdeviceKey::of(subdevice), target);
                if (callbacks_.onDrop) callbacks_.onDrop(subdevice, target);
                break;
        }
    }
    // Each drag that passed the threshold ends here, whether dropped outside the boxes, ignored,
    // refused or accepted, and after onDrop. A plain click returned earlier and reports nothing.
    if (callbacks_.onDragEnd) callbacks_.onDragEnd(subdevice);
}

}  // namespace luxa::pages
