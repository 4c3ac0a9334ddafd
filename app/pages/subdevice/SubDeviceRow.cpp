/*
 * Builds the widgets of a list row once and then refreshes them in place: the constructor lays out
 * image, name, battery and buttons, and showSubdevice pushes new values into them. Each refresh
 * also stores a copy of the sub-device, which a button click hands to the rename or unbind action.
 * Image and icons are painted by hand, with shapes given as fractions of the widget's width so
 * that they follow the interface scale.
 */
#include "pages/subdevice/SubDeviceRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/subdevice/SubdeviceAreas.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/TextLabel.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using shell::scaleHeightPx;
using shell::scaleWidthPx;

namespace {

// A small drawn icon button of a row: a pencil (rename) or a broken link (unbind).
class RowIconButton : public QPushButton {
public:
    enum class Icon { edit, unbind };
    RowIconButton(Icon icon, int size, QWidget* parent) : QPushButton(parent), icon_(icon) {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    // Replaces the button's own painting, so no frame or pressed look appears; the base class
    // still handles the clicks.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        // The stroke is a tenth of the side but at least 1.5: a 20 px button gets 2, one under 15
        // px stays at 1.5.
        p.setPen(QPen(shell::theme::color(shell::theme::kDrawingLine), std::max(1.5, w * 0.1), Qt::SolidLine, Qt::RoundCap));
        if (icon_ == Icon::edit) {
            p.drawLine(QPointF(w * 0.2, w * 0.8), QPointF(w * 0.8, w * 0.2));
            p.drawLine(QPointF(w * 0.15, w * 0.9), QPointF(w * 0.45, w * 0.9));
        } else {
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // This arc runs from 60 to 300 degrees and opens to the right, the next from 240 to
            // 480 and opens to the left, so the two halves of the link face each other.
            p.drawArc(QRectF(w * 0.08, w * 0.3, w * 0.42, w * 0.42), 60 * 16, 240 * 16);
            p.drawArc(QRectF(w * 0.5, w * 0.3, w * 0.42, w * 0.42), 240 * 16, 240 * 16);
            p.drawLine(QPointF(w * 0.5, w * 0.08), QPointF(w * 0.5, w * 0.22));
            p.drawLine(QPointF(w * 0.5, w * 0.78), QPointF(w * 0.5, w * 0.92));
        }
    }

private:
    Icon icon_;
};

}  // namespace

// The product image with the area label over its lower edge.
class RowImage : public QWidget {
public:
    RowImage(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

    // Hides QWidget::show() for this class. Equal values return early, which spares a repaint at
    // refreshes that change nothing.
    void show(int type, const QString& label) {
        if (type == type_ && label == label_) return;
        type_ = type;
        label_ = label;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPixmap image = shell::assetImage(QString::fromStdString(model::getProductImg(type_)));
        if (!image.isNull()) {
            p.drawPixmap(rect(), image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        } else {
            const QRectF disc = QRectF(rect()).adjusted(width() * 0.1, width() * 0.02, -width() * 0.1, -width() * 0.18);
            p.setPen(QPen(shell::theme::color(shell::theme::kDeviceOutline), 2));
            p.setBrush(shell::theme::color(shell::theme::kDeviceBody));
            p.drawEllipse(disc);
            p.setPen(Qt::NoPen);
            p.setBrush(shell::theme::color(shell::theme::kDeviceLamp));
            p.drawEllipse(disc.adjusted(disc.width() * 0.3, disc.height() * 0.3, -disc.width() * 0.3, -disc.height() * 0.3));
        }
        p.setPen(shell::theme::color(shell::theme::kSoftWhite));
        p.setFont(shell::theme::font(shell::smallTextSize(), QFont::DemiBold));
        p.drawText(rect().adjusted(0, 0, 0, -scaleHeightPx(5)), Qt::AlignHCenter | Qt::AlignBottom, label_);
    }

private:
    int type_ = -1;
    QString label_;
};

// Both actions must be callable, since a click invokes them without a check. The child widgets
// belong to the row through Qt's parent ownership.
SubDeviceRow::SubDeviceRow(const std::string& identity, Action rename, Action unbind, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::fromStdString(identity));
    setFixedSize(scaleWidthPx(430), scaleHeightPx(80));
    // A plain QWidget subclass paints no style sheet background without this attribute, so the
    // panel of a dragged row would stay invisible.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(scaleWidthPx(10), 0, scaleWidthPx(10), 0);
    line->setSpacing(0);
    image_ = new RowImage(scaleWidthPx(60), this);
    line->addWidget(image_);
    line->addSpacing(scaleWidthPx(20));
    name_ = shell::textLabel(this, shell::mediumTextSize());
    name_->setFixedWidth(scaleWidthPx(240));
    name_->setWordWrap(true);
    name_->setObjectName("name");
    line->addWidget(name_);
    battery_ = new shell::BatteryIndicator(0, "0%", this);
    line->addWidget(battery_);
    line->addSpacing(scaleWidthPx(10));
    auto* icons = new QVBoxLayout;
    icons->setSpacing(scaleHeightPx(20) / 2);
    auto* edit = new RowIconButton(RowIconButton::Icon::edit, scaleWidthPx(20), this);
    edit->setObjectName(QString::fromStdString(identity + "--subdevice_edit_name"));
    auto* unbindButton = new RowIconButton(RowIconButton::Icon::unbind, scaleWidthPx(23), this);
    unbindButton->setObjectName(QString::fromStdString(identity + "--subdevice_unbind"));
    // The sub-device as shown when the click ends, not as it was when the row was made.
    connect(edit, &QPushButton::clicked, this, [this, rename = std::move(rename)] { rename(subdevice_); });
    connect(unbindButton, &QPushButton::clicked, this, [this, unbind = std::move(unbind)] { unbind(subdevice_); });
    icons->addWidget(edit);
    icons->addWidget(unbindButton);
    line->addLayout(icons);
    line->addStretch(1);
}

void SubDeviceRow::showSubdevice(const model::WirelessSubdeviceModel& subdevice, const QString& name, bool dragged) {
    subdevice_ = subdevice;
    image_->show(subdevice.type, QString::fromStdString(areaCodeLabel(subdevice.areaIndex)));
    // Compared with the full name, not the label's text: a shortened label would differ from its
    // name at every refresh and be measured again.
    if (name != fullName_) {
        fullName_ = name;
        // At most two lines, cut with an ellipsis.
        const QFontMetrics metrics(name_->font());
        QString shown = name;
        // The wrapped height decides whether the name needs cutting. Eliding works on a single
        // line, so it gets the width of two lines less two average characters, a reserve for space
        // lost at the wrap: a 240 px label with 8 px characters allows 464 px.
        if (metrics.boundingRect(QRect(0, 0, name_->width(), 10000), Qt::TextWordWrap, name).height() >
            2 * metrics.lineSpacing())
            shown = metrics.elidedText(name, Qt::ElideRight, name_->width() * 2 - metrics.averageCharWidth() * 2);
        name_->setText(shown);
    }
    // The manager reports a percentage; anything outside 0..100 is shown at the nearer end.
    const int percent = std::clamp(subdevice.battery, 0, 100);
    // The level is a fraction, the text a whole percentage: a reported 130 becomes 1.0 and "100%".
    battery_->setLevel(percent / 100.0, QString::number(percent) + "%");
    // The style sheet is set only when the drag state changes, because Qt restyles the row and its
    // children each time; an empty string removes the panel.
    if (dragged != dragged_) {
        dragged_ = dragged;
        setStyleSheet(dragged ? shell::theme::panelStyle({}, shell::theme::kPanel, scaleWidthPx(10)) : QString());
    }
}

}  // namespace luxa::pages
