/*
 * Draws one colour preset as a swept circle with its name below, and turns clicks and hovering
 * into calls on the shared page state. That state holds the selected and hovered indices, while
 * the swatch knows only its own index and compares it when painting. showPreset must therefore run
 * again whenever the preset or its position changes.
 */
#include "pages/modes/PresetSwatch.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "model/store/JsonFileStore.h"
#include "pages/modes/ColorPageState.h"
#include "shell/ui/ColourSweep.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Design pixels.
constexpr double kCircle = 80;
constexpr double kRing = 5;
constexpr double kNameGap = 10;
constexpr double kNameSize = 23;
// The widest a name is shown: a stored name may be far longer than anything
// the list should lay out.
constexpr double kNameWidth = 160;
constexpr double kWidth = 180;

QFont nameFont() { return theme::font(scaleHeight(kNameSize)); }

}  // namespace

PresetSwatch::PresetSwatch(ColorPageState& state, QWidget* parent) : QAbstractButton(parent), state_(state) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { state_.applyPresetAt(index_); });
}

QSize PresetSwatch::sizeHint() const {
    return {scaleWidthPx(kWidth), scaleHeightPx(kCircle + kNameGap) + QFontMetrics(nameFont()).height()};
}

void PresetSwatch::showPreset(int index, const model::ColorPreset& preset) {
    index_ = index;
    presetId_ = preset.id;
    setObjectName(QStringLiteral("ColorPage-buildBarItem-%1").arg(index));
    colours_ = presetPreviewColors(preset);
    // Cutting to the length limit first bounds the text that has to be measured; the elision then
    // fits it to the drawn width.
    const QString name = QString::fromStdString(preset.name).left(static_cast<int>(model::kMaxNameLength));
    name_ = QFontMetrics(nameFont()).elidedText(name, Qt::ElideRight, scaleWidthPx(kNameWidth));
    // The whole name only where it was cut.
    setToolTip(name_ != name ? name : QString());
    update();
}

void PresetSwatch::enterEvent(QEnterEvent*) { state_.setHoveredPresetIndex(index_); }

void PresetSwatch::leaveEvent(QEvent*) {
    // Clears the hover only if it is still this swatch's, so a neighbour that has already claimed
    // it keeps its ring. -1 means none is hovered.
    if (state_.hoveredPresetIndex() == index_) state_.setHoveredPresetIndex(-1);
}

void PresetSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = scaleHeight(kCircle);
    // Centres the circle: at a scale of 1, a width of 180 and a side of 80 leave 50 on either
    // side.
    const QRectF circle((width() - side) / 2.0, 0, side, side);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.save();
    p.setClipPath(clip);
    fillColourSweep(p, circle, colours_);
    // Drops the clip, which would otherwise cut off the name below the circle.
    p.restore();

    // Selection is tested first, so a selected swatch stays white while hovered.
    const QRgb ring = index_ == state_.selectedPresetIndex()  ? theme::kWhite
                      : index_ == state_.hoveredPresetIndex() ? theme::kHoverRing
                                                              : theme::kTransparent;
    if (qAlpha(ring) != 0) {
        const double w = scaleWidth(kRing);
        p.setPen(QPen(QColor::fromRgba(ring), w));
        p.setBrush(Qt::NoBrush);
        // A pen straddles its path, so insetting by half its width, 2.5 for a ring of 5, keeps the
        // ring inside the circle and off the widget's top edge.
        p.drawEllipse(circle.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }

    p.setPen(QColor::fromRgba(theme::kWhite));
    p.setFont(nameFont());
    p.drawText(QRectF(0, circle.bottom() + scaleHeight(kNameGap), width(), height() - circle.bottom()),
               Qt::AlignHCenter | Qt::AlignTop, name_);
}

}  // namespace luxa::pages
