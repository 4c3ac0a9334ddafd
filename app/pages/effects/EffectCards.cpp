/*
 * Paints the cards of an effect list, the card for adding an entry and the editor's round cover.
 * The twin decides the shape: a circle when roundCard is set, a rounded rectangle otherwise. The
 * two card classes share the same size, box and outline helpers, so picture, frame and fallback
 * line up. EffectCard reports taps and pointer moves to the shared EffectListPageState and reads
 * the selected and hovered index back from it at each paint.
 */
#include "pages/effects/EffectCards.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "shell/ui/Assets.h"
#include "shell/ui/ColourSweep.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Design sizes before scaling; each passes through a scale function where it is used.
constexpr int kFrameWidth = 5;
constexpr int kNameGap = 10;
constexpr int kNameHeight = 34;
constexpr int kAddCardGap = 30;
constexpr int kSceneCardWidth = 170;
constexpr QRgb kSelectedFrame = theme::kWhite;
constexpr QRgb kHoveredFrame = theme::kHoverRing;
constexpr QRgb kNoFrame = theme::kTransparent;

QSize pictureSize(const EffectTwin& twin) {
    return {scaleWidthPx(twin.cardWidth), scaleHeightPx(twin.cardHeight)};
}

// The picture's box inside the card: centred at the top, inset by the frame.
QRectF pictureBox(const EffectTwin& twin, const QRect& card) {
    const QSize size = pictureSize(twin);
    // Width and height are scaled by separate functions, so a round card takes the smaller side to
    // stay a true circle. A picture of 150 by 140 in a card 170 wide gives a box of 140 by 140 at
    // x = (170 - 140) / 2 = 15.
    const double side = twin.roundCard ? std::min(size.width(), size.height()) : 0;
    const double w = twin.roundCard ? side : size.width();
    const double h = twin.roundCard ? side : size.height();
    return {(card.width() - w) / 2.0, 0, w, h};
}

// The inset moves the outline inwards on all four sides. EffectCard clips the picture at the full
// frame width but strokes the frame at half of it: a pen is centred on its path, so the stroke
// fills just the band between the box edge and the picture.
QPainterPath pictureShape(const EffectTwin& twin, const QRectF& box, double inset) {
    QPainterPath path;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    if (twin.roundCard) {
        path.addEllipse(r);
    } else {
        // The radius shrinks with the inset so that inner and outer corners stay parallel: a
        // scaled radius of 30 with an inset of 5 gives 25. The lower bound keeps it from going
        // negative.
        const double radius = std::max(0.0, scaleHeight(30) - inset);
        path.addRoundedRect(r, radius, radius);
    }
    return path;
}

// The entry's colours as a gradient: across the card for music, around the
// circle for scenes.
void paintColours(QPainter& p, const EffectTwin& twin, const QRectF& box, const std::vector<model::RgbColor>& colors) {
    if (colors.empty()) {
        p.fillRect(box, QColor::fromRgba(theme::kGrey));
        return;
    }
    // QColor::fromRgb yields an invalid colour for a channel outside 0 to 255, so a stored 300 is
    // painted as 255.
    const auto stop = [&](std::size_t i) {
        const auto& c = colors[i];
        return QColor::fromRgb(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
    };
    const double n = static_cast<double>(colors.size());
    if (twin.roundCard) {
        fillColourSweep(p, box, colors);
    } else {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        // One colour has no second stop and i / (n - 1) would divide zero by zero, so it runs from
        // a lighter to a darker shade of itself.
        if (colors.size() == 1) {
            gradient.setColorAt(0, stop(0).lighter(130));
            gradient.setColorAt(1, stop(0).darker(160));
        } else {
            // The stops are spread evenly from corner to corner: three colours sit at 0, 0.5 and
            // 1.
            for (std::size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(i / (n - 1), stop(i));
        }
        p.fillRect(box, gradient);
    }
    // A soft shade keeps the white name and frame readable on light colours.
    p.fillRect(box, theme::color(theme::kCardShade));
}

}  // namespace

EffectCard::EffectCard(EffectListPageState& state, int index, QWidget* parent)
    : QAbstractButton(parent), state_(state), index_(index) {
    setObjectName(QStringLiteral("effectCard%1").arg(index));
    setCursor(Qt::PointingHandCursor);
    // The index must belong to an existing entry, as at() throws otherwise. Name and colours are
    // copied, so a later change of the entry does not reach this card.
    const auto& entry = state.entries().at(static_cast<std::size_t>(index));
    name_ = QString::fromStdString(entry.name);
    colors_ = entry.colors;
    picture_ = assetImage(QString::fromStdString(coverImagePath(state.twin(), index)));
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { state_.tapCard(index_); });
}

QSize EffectCard::sizeHint() const {
    const QSize picture = pictureSize(state_.twin());
    const int width = state_.twin().roundCard ? scaleWidthPx(kSceneCardWidth) : picture.width();
    return {width, picture.height() + scaleHeightPx(kNameGap + kNameHeight)};
}

void EffectCard::enterEvent(QEnterEvent*) {
    // The state is told before the repaint is requested, because paintEvent takes the hovered
    // index from it.
    state_.hoverCard(index_, true);
    update();
}

void EffectCard::leaveEvent(QEvent*) {
    state_.hoverCard(index_, false);
    update();
}

void EffectCard::paintEvent(QPaintEvent*) {
    const EffectTwin& twin = state_.twin();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = pictureBox(twin, rect());
    const double frame = scaleHeight(kFrameWidth);

    p.save();
    p.setClipPath(pictureShape(twin, box, frame));
    if (!picture_.isNull()) {
        // A round picture is stretched to the square box. Otherwise the picture grows until it
        // covers the box and the clip cuts the excess evenly: 200 by 100 in a box of 100 by 100
        // loses 50 on either side.
        const Qt::AspectRatioMode mode = twin.roundCard ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatioByExpanding;
        const QPixmap scaled = picture_.scaled(box.size().toSize(), mode, Qt::SmoothTransformation);
        p.drawPixmap(QPointF(box.center().x() - scaled.width() / 2.0, box.center().y() - scaled.height() / 2.0),
                     scaled);
    } else {
        paintColours(p, twin, box, colors_);
    }
    // Drops the clip, since the frame and the name lie outside it.
    p.restore();

    // Selection is tested first, so a selected card under the pointer keeps the selected frame.
    const QRgb colour = index_ == state_.selectedIndex()  ? kSelectedFrame
                        : index_ == state_.hoveredIndex() ? kHoveredFrame
                                                          : kNoFrame;
    p.setPen(QPen(QColor::fromRgba(colour), frame));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pictureShape(twin, box, frame / 2));

    p.setPen(Qt::white);
    p.setFont(theme::font(mediumTextSize()));
    const QRectF nameBox(0, box.bottom() + scaleHeight(kNameGap), width(), scaleHeight(kNameHeight));
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(name_, Qt::ElideRight, width()));
}

EffectColourCover::EffectColourCover(QWidget* parent) : QWidget(parent) {
    setObjectName("coverImage");
    setFixedSize(scaleWidthPx(150), scaleHeightPx(150));
}

void EffectColourCover::setColors(std::vector<model::RgbColor> colors) {
    colors_ = std::move(colors);
    update();
}

void EffectColourCover::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QPainterPath circle;
    circle.addEllipse(box);
    p.setClipPath(circle);
    // paintColours reads only roundCard from the twin. The scene twin is passed for either kind of
    // entry, as this cover is a circle in both editors.
    paintColours(p, sceneTwin(), box, colors_);
}

// The twin is kept by reference and must outlive the card.
EffectAddCard::EffectAddCard(const EffectTwin& twin, QWidget* parent) : QAbstractButton(parent), twin_(twin) {
    setObjectName("addEffectCard");
    setCursor(Qt::PointingHandCursor);
    picture_ = assetImage(twin.addCardImage);
    setFixedSize(sizeHint());
}

QSize EffectAddCard::sizeHint() const {
    const QSize picture = pictureSize(twin_);
    const int width = twin_.roundCard ? scaleWidthPx(kSceneCardWidth) : picture.width();
    return {width, picture.height() + scaleHeightPx(kAddCardGap)};
}

void EffectAddCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = pictureBox(twin_, rect());
    if (!picture_.isNull()) {
        p.drawPixmap(box.toRect(), picture_);
        return;
    }
    const double line = scaleHeight(3);
    // The inset of a whole line width keeps the dashed stroke, which reaches half a width to
    // either side, inside the box.
    const QPainterPath shape = pictureShape(twin_, box, line);
    p.fillPath(shape, theme::color(underMouse() ? theme::kAddCardHover : theme::kAddCardFill));
    p.setPen(QPen(theme::color(theme::kLightBorder), line, Qt::DashLine, Qt::RoundCap));
    p.drawPath(shape);
    // The plus sign.
    const double arm = std::min(box.width(), box.height()) * 0.16;
    p.setPen(QPen(Qt::white, scaleHeight(6), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(box.center().x() - arm, box.center().y()), QPointF(box.center().x() + arm, box.center().y()));
    p.drawLine(QPointF(box.center().x(), box.center().y() - arm), QPointF(box.center().x(), box.center().y() + arm));
}

}  // namespace luxa::pages
