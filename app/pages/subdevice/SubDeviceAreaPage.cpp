#include "pages/subdevice/SubDeviceAreaPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/subdevice/SubDeviceAreaView.h"
#include "pages/subdevice/SubdeviceAreas.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/TextLabel.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using shell::scaleHeight;
using shell::scaleHeightPx;
using shell::scaleWidth;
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
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        p.setPen(QPen(shell::theme::color(shell::theme::kDrawingLine), std::max(1.5, w * 0.1), Qt::SolidLine, Qt::RoundCap));
        if (icon_ == Icon::edit) {
            p.drawLine(QPointF(w * 0.2, w * 0.8), QPointF(w * 0.8, w * 0.2));
            p.drawLine(QPointF(w * 0.15, w * 0.9), QPointF(w * 0.45, w * 0.9));
        } else {
            p.drawArc(QRectF(w * 0.08, w * 0.3, w * 0.42, w * 0.42), 60 * 16, 240 * 16);
            p.drawArc(QRectF(w * 0.5, w * 0.3, w * 0.42, w * 0.42), 240 * 16, 240 * 16);
            p.drawLine(QPointF(w * 0.5, w * 0.08), QPointF(w * 0.5, w * 0.22));
            p.drawLine(QPointF(w * 0.5, w * 0.78), QPointF(w * 0.5, w * 0.92));
        }
    }

private:
    Icon icon_;
};

// The product image with the area label over its lower edge.
class RowImage : public QWidget {
public:
    RowImage(int type, QString label, int size, QWidget* parent)
        : QWidget(parent), type_(type), label_(std::move(label)) {
        setFixedSize(size, size);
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
    int type_;
    QString label_;
};

}  // namespace

SubDeviceAreaPage::SubDeviceAreaPage(std::unique_ptr<SubDeviceAreaPageState> state, QWidget* parent)
    : PageView(std::move(state), parent) {
    setObjectName(kSubDeviceAreaPageName);
    SubDeviceAreaPageState& page = pageState();

    tip_ = shell::textLabel(this, shell::bodyTextSize());

    scan_ = shell::primaryTextButton(shell::mediumTextSize(), QString(), guarded([&page] { page.scanSubDevices(); }), this);
    scan_->setObjectName("scan");
    unbind_ = shell::primaryTextButton(shell::mediumTextSize(), QString(), guarded([&page] { page.unbindAllSubDevices(); }), this);
    unbind_->setObjectName("unbind");

    list_ = new QScrollArea(this);
    list_->setObjectName("SubDeviceAreaPage-infoview");
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(shell::theme::transparentScrollStyle());
    rows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(scaleHeightPx(40) - scaleHeightPx(80) / 2);
    list_->setWidget(rows_);

    SubDeviceAreaView::Callbacks callbacks;
    callbacks.onDragStart = guarded([&page](const model::WirelessSubdeviceModel& s) { page.onDragStart(s); });
    callbacks.onDragEnd = guarded([&page](const model::WirelessSubdeviceModel&) { page.onDragEnd(); });
    callbacks.onDrop =
        guarded([&page](const model::WirelessSubdeviceModel& s, int area) { page.changeSubDeviceArea(s, area); });
    callbacks.onAreaFull = guarded([&page] { page.showAreaLimitDialog(); });
    areaView_ = new SubDeviceAreaView(std::move(callbacks), this);

    place();
    rebuildView();
}

void SubDeviceAreaPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    place();
}

void SubDeviceAreaPage::place() {
    tip_->move(scaleWidthPx(60), scaleHeightPx(150) - tip_->sizeHint().height() / 2);
    tip_->adjustSize();
    const int right = width() - scaleWidthPx(80);
    const int buttonHeight = scaleHeightPx(30);
    unbind_->setFixedHeight(buttonHeight);
    scan_->setFixedHeight(buttonHeight);
    unbind_->adjustSize();
    scan_->adjustSize();
    unbind_->move(right - unbind_->width(), scaleHeightPx(140) - buttonHeight / 2);
    scan_->move(unbind_->x() - scaleWidthPx(10) - scan_->width(), unbind_->y());
    list_->setGeometry(right - scaleWidthPx(430), scaleHeightPx(200), scaleWidthPx(430), scaleHeightPx(800));
    areaView_->move(scaleWidthPx(50), scaleHeightPx(200));
}

QWidget* SubDeviceAreaPage::buildRow(const std::shared_ptr<model::WirelessSubdeviceModel>& subdevice) {
    SubDeviceAreaPageState& page = pageState();
    auto* row = new QWidget;
    row->setObjectName(QString::fromStdString(model::getIdentityIDMac(*subdevice)));
    row->setFixedSize(scaleWidthPx(430), scaleHeightPx(80));
    row->setAttribute(Qt::WA_StyledBackground, true);
    if (subdevice->deviceIndex == page.dragIndex())
        row->setStyleSheet(shell::theme::panelStyle({}, shell::theme::kPanel, scaleWidthPx(10)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(scaleWidthPx(10), 0, scaleWidthPx(10), 0);
    line->setSpacing(0);
    line->addWidget(new RowImage(subdevice->type,
                                 QString::fromStdString(areaCodeLabel(subdevice->areaIndex)), scaleWidthPx(60), row));
    line->addSpacing(scaleWidthPx(20));
    auto* name = shell::textLabel(row, shell::mediumTextSize());
    name->setFixedWidth(scaleWidthPx(240));
    name->setWordWrap(true);
    const QString full = QString::fromStdString(page.nickname(*subdevice));
    // At most two lines, cut with an ellipsis.
    const QFontMetrics metrics(name->font());
    QString shown = full;
    if (metrics.boundingRect(QRect(0, 0, name->width(), 10000), Qt::TextWordWrap, full).height() > 2 * metrics.lineSpacing())
        shown = metrics.elidedText(full, Qt::ElideRight, name->width() * 2 - metrics.averageCharWidth() * 2);
    name->setText(shown);
    name->setObjectName("name");
    line->addWidget(name);
    // The manager reports a percentage; anything outside 0..100 is shown at the nearer end.
    const int percent = std::clamp(subdevice->battery, 0, 100);
    line->addWidget(new shell::BatteryIndicator(percent / 100.0, QString::number(percent) + "%", row));
    line->addSpacing(scaleWidthPx(10));
    auto* icons = new QVBoxLayout;
    icons->setSpacing(scaleHeightPx(20) / 2);
    const std::string identity = model::getIdentityIDMac(*subdevice);
    auto* edit = new RowIconButton(RowIconButton::Icon::edit, scaleWidthPx(20), row);
    edit->setObjectName(QString::fromStdString(identity + "--subdevice_edit_name"));
    auto* unbind = new RowIconButton(RowIconButton::Icon::unbind, scaleWidthPx(23), row);
    unbind->setObjectName(QString::fromStdString(identity + "--subdevice_unbind"));
    const model::WirelessSubdeviceModel copy = *subdevice;
    connect(edit, &QPushButton::clicked, this, guarded([&page, copy] { page.renameSubDevice(copy); }));
    connect(unbind, &QPushButton::clicked, this, guarded([&page, copy] { page.unbindSubDevice(copy); }));
    icons->addWidget(edit);
    icons->addWidget(unbind);
    line->addLayout(icons);
    line->addStretch(1);
    return row;
}

void SubDeviceAreaPage::rebuildView() {
    SubDeviceAreaPageState& page = pageState();
    tip_->setText(QString::fromStdString(page.translate("areaSettingTip")));
    scan_->setText(QString::fromStdString(page.translate("scan")));
    unbind_->setText(QString::fromStdString(page.translate("unbind")));
    place();

    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const auto& subdevice : page.pageList()) {
        if (subdevice && subdevice->areaIndex != model::kUnassignedArea) rowsLayout_->addWidget(buildRow(subdevice));
    }
    rowsLayout_->addStretch(1);

    areaView_->setContent(page.pageList(), page.areaDemoColors(),
                          QString::fromStdString(page.translate("newSubDevices")));
}

}  // namespace luxa::pages
