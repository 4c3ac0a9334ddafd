/*
 * Draws a stack of picture layers in a box that keeps the design's proportions, and fades some of
 * them. showPictures sets the layers and the opacity to reach, the animation moves the shown
 * opacity there, and paintEvent applies it to the fading layers. placeDrawingIn measures once per
 * set of layers where they really draw, then sizes and moves the whole widget so that this part
 * fits the room given. Both painting and measuring take their boxes and scaled pictures from the
 * widget's current size.
 */
#include "pages/modes/ModeIllustrationView.h"

#include <QImage>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {
constexpr int kBoxWidth = 1600;
constexpr int kBoxHeight = 1080;
// How far a colour must be from the background to count as drawn.
constexpr int kDrawnDifference = 40;
}  // namespace

ModeIllustrationView::ModeIllustrationView(QWidget* parent) : QWidget(parent), fade_(new QVariantAnimation(this)) {
    // The widget covers a large part of the page, so mouse events have to pass through to what
    // lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, scaleWidthPx(kBoxWidth), scaleHeightPx(kBoxHeight));
    fade_->setEasingCurve(QEasingCurve::Linear);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toDouble();
        update();
    });
}

void ModeIllustrationView::showPictures(std::vector<IllustrationLayer> layers, double opacity, int fadeMs) {
    if (layers != layers_) {
        layers_ = std::move(layers);
        update();
    }
    // A repeated call with the same target leaves a running fade alone, so a page may call this on
    // every rebuild.
    if (opacity == target_) return;
    target_ = opacity;
    fade_->stop();
    if (fadeMs <= 0) {
        shown_ = target_;
        update();
        return;
    }
    // The fade starts from the opacity on screen, so a fade interrupted at 0.4 goes on from 0.4
    // without a jump.
    fade_->setStartValue(shown_);
    fade_->setEndValue(target_);
    fade_->setDuration(fadeMs);
    fade_->start();
}

void ModeIllustrationView::settle() {
    fade_->stop();
    shown_ = target_;
    update();
}

QRect ModeIllustrationView::boxOf(const IllustrationLayer& layer) const {
    // The layers are placed on the design's picture box, scaled to this view.
    const double scale = height() / static_cast<double>(kBoxHeight);
    return {0, static_cast<int>(std::lround(layer.top * scale)), width(),
            static_cast<int>(std::lround(layer.height * scale))};
}

QRect ModeIllustrationView::drawingAtDesignSize() {
    // The null check makes the first call measure even with no layers, when both lists are empty
    // and equal.
    if (layers_ == measuredLayers_ && !measuredDrawing_.isNull()) return measuredDrawing_;
    const QRect design(0, 0, scaleWidthPx(kBoxWidth), scaleHeightPx(kBoxHeight));
    const QRect kept = geometry();
    // boxOf reads the widget's own size, so the widget takes the design size while measuring and
    // gets its old geometry back afterwards.
    setGeometry(QRect(pos(), design.size()));
    QImage image(design.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        for (const auto& layer : layers_) {
            const QPixmap& picture = scaledPicture(layer);
            if (picture.isNull()) continue;
            const QRect box = boxOf(layer);
            p.save();
            p.setClipRect(box);
            p.drawPixmap(box.x() + (box.width() - picture.width()) / 2,
                         box.y() + (box.height() - picture.height()) / 2, picture);
            p.restore();
        }
    }
    setGeometry(kept);
    // Drawn: clearly apart from the page's background colour. Every pixel of the
    // design box is looked at once per view, so this is plain integer work that
    // a build without optimisation runs quickly too.
    const int red = qRed(theme::kBackground), green = qGreen(theme::kBackground), blue = qBlue(theme::kBackground);
    const int columns = image.width(), rows = image.height();
    int left = columns, top = rows, right = -1, bottom = -1;
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < columns; ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) < 64) continue;
            // A pixel is skipped only if all three channels are near the background; one channel
            // more than 40 away counts as drawn.
            if (std::abs(qRed(c) - red) <= kDrawnDifference && std::abs(qGreen(c) - green) <= kDrawnDifference &&
                std::abs(qBlue(c) - blue) <= kDrawnDifference) {
                continue;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    measuredLayers_ = layers_;
    // Both corners belong to the rectangle. If no pixel counted, right is still -1 and the whole
    // design box is used.
    measuredDrawing_ = right < 0 ? design : QRect(QPoint(left, top), QPoint(right, bottom));
    return measuredDrawing_;
}

void ModeIllustrationView::placeDrawingIn(const QRect& free) {
    const QSize design(scaleWidthPx(kBoxWidth), scaleHeightPx(kBoxHeight));
    const QRect drawing = drawingAtDesignSize();
    if (free.width() <= 0 || free.height() <= 0 || drawing.isEmpty()) {
        setGeometry(QRect(QPoint(0, 0), design));
        return;
    }
    // The picture is never enlarged. A drawing of 1000 x 600 in a room of 800 x 600 gives 0.8, so
    // a design box of 1600 x 1080 becomes 1280 x 864.
    const double scale = std::min({1.0, free.width() / static_cast<double>(drawing.width()),
                                   free.height() / static_cast<double>(drawing.height())});
    const QSize size(static_cast<int>(std::floor(design.width() * scale)),
                     static_cast<int>(std::floor(design.height() * scale)));
    // The drawing's centre, not the widget's, goes to the room's centre, so plain background may
    // reach beyond the room.
    const QPointF centre(drawing.center().x() * scale, drawing.center().y() * scale);
    setGeometry(QRect(QPoint(static_cast<int>(std::lround(free.center().x() - centre.x())),
                             static_cast<int>(std::lround(free.center().y() - centre.y()))),
                      size));
}

const QPixmap& ModeIllustrationView::scaledPicture(const IllustrationLayer& layer) {
    const QSize box = boxOf(layer).size();
    // The key holds the fit mode too, because one picture in one box scales differently when it
    // covers.
    const QString key =
        QStringLiteral("%1|%2x%3|%4").arg(QString::fromStdString(layer.path)).arg(box.width()).arg(box.height()).arg(layer.cover);
    auto found = scaled_.find(key);
    if (found != scaled_.end()) return *found;
    const QPixmap scaled = scaledAssetImage(QString::fromStdString(layer.path), box,
                                            layer.cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    // The reference points into the hash, so callers use it before they ask for the next picture.
    return *scaled_.insert(key, scaled);
}

void ModeIllustrationView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& layer : layers_) {
        const QPixmap& picture = scaledPicture(layer);
        if (picture.isNull()) continue;
        const QRect box = boxOf(layer);
        p.setOpacity(layer.fades ? shown_ : 1.0);
        // Centred in its box; a covering picture's overflow is cropped.
        p.save();
        p.setClipRect(box);
        p.drawPixmap(box.x() + (box.width() - picture.width()) / 2, box.y() + (box.height() - picture.height()) / 2,
                     picture);
        p.restore();
    }
}

}  // namespace luxa::pages
