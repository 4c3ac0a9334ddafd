#include "pages/modes/ModeIllustrationView.h"

#include <QPainter>
#include <QVariantAnimation>

#include "shell/ui/Assets.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {
constexpr int kBoxWidth = 1600;
constexpr int kBoxHeight = 1080;
}  // namespace

ModeIllustrationView::ModeIllustrationView(QWidget* parent) : QWidget(parent), fade_(new QVariantAnimation(this)) {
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
    if (opacity == target_) return;
    target_ = opacity;
    fade_->stop();
    if (fadeMs <= 0) {
        shown_ = target_;
        update();
        return;
    }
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
    return {0, scaleHeightPx(layer.top), width(), scaleHeightPx(layer.height)};
}

const QPixmap& ModeIllustrationView::scaledPicture(const IllustrationLayer& layer) {
    const QSize box = boxOf(layer).size();
    const QString key =
        QStringLiteral("%1|%2x%3|%4").arg(QString::fromStdString(layer.path)).arg(box.width()).arg(box.height()).arg(layer.cover);
    auto found = scaled_.find(key);
    if (found != scaled_.end()) return *found;
    const QPixmap image = assetImage(QString::fromStdString(layer.path));
    QPixmap scaled;
    if (!image.isNull() && !box.isEmpty()) {
        scaled = image.scaled(box, layer.cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio,
                              Qt::SmoothTransformation);
    }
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
