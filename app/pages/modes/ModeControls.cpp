#include "pages/modes/ModeControls.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "pages/modes/ScreenModePieces.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

RoundButton::RoundButton(int diameter, QWidget* parent) : QAbstractButton(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void RoundButton::setFill(QRgb fill) {
    fill_ = fill;
    update();
}

void RoundButton::setRing(QRgb ring, int width) {
    ring_ = ring;
    ringWidth_ = width;
    update();
}

void RoundButton::setIcon(const QString& assetPath) {
    icon_ = assetPath;
    update();
}

void RoundButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    p.drawEllipse(box);
    if (!icon_.isEmpty()) {
        const QPixmap icon = assetImage(icon_);
        if (!icon.isNull()) {
            const QRectF inner = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
            p.drawPixmap(inner.toRect(), icon);
        }
    }
    if (ringWidth_ > 0 && qAlpha(ring_) != 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(ring_), ringWidth_));
        p.drawEllipse(box.adjusted(ringWidth_ / 2.0, ringWidth_ / 2.0, -ringWidth_ / 2.0, -ringWidth_ / 2.0));
    }
}

SpeedPanel::SpeedPanel(LabelOf labelOf, std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), labelOf_(std::move(labelOf)) {
    setFixedSize(scaleWidthPx(120), scaleHeightPx(550));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, scaleHeightPx(75), 0, scaleHeightPx(40));
    column->setSpacing(scaleHeightPx(8));
    for (std::size_t i = 0; i < speedOptions().size(); ++i) {
        auto* button = new RoundButton(scaleHeightPx(65), this);
        button->setObjectName(QStringLiteral("speedOption%1").arg(i));
        button->setIcon(QString::fromLatin1(speedOptions()[i].icon));
        connect(button, &QAbstractButton::clicked, this, [onSelected, i] { onSelected(static_cast<int>(i)); });
        auto* label = new QLabel(this);
        label->setAlignment(Qt::AlignHCenter);
        label->setFont(theme::font(smallTextSize()));
        label->setStyleSheet(theme::labelStyle());
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(label, 0, Qt::AlignHCenter);
        if (i + 1 < speedOptions().size()) column->addSpacing(scaleHeightPx(40));
        buttons_.push_back(button);
        labels_.push_back(label);
    }
    column->addStretch(1);
    relabel();
    showSelection(std::nullopt);
}

void SpeedPanel::showSelection(std::optional<int> selected) {
    selected_ = selected;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFill(selected && static_cast<std::size_t>(*selected) == i ? theme::kAccent : theme::kGrey);
    }
}

void SpeedPanel::relabel() {
    for (std::size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(labelOf_(static_cast<int>(i)));
}

void SpeedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(theme::kPanel));
    p.drawRoundedRect(QRectF(rect()), width() / 2.0, width() / 2.0);
}

}  // namespace luxa::pages
