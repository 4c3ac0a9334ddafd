/*
 * Builds the widgets of the sub-device area page, places them by scaled coordinates and fills them
 * from the page state. Input runs through guarded callbacks into the state, and rebuildView reads
 * the result back into the texts, the rows and the area view. Rows are kept by identity between
 * rebuilds, so rowsByIdentity_ and rowOrder_ have to match what the layout holds. The constructor
 * creates the widgets before it calls place and rebuildView, which use them without a null check.
 */
#include "pages/subdevice/SubDeviceAreaPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>
#include <string>
#include <vector>

#include "pages/subdevice/SubDeviceAreaView.h"
#include "pages/subdevice/SubDeviceRow.h"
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

SubDeviceAreaPage::SubDeviceAreaPage(std::unique_ptr<SubDeviceAreaPageState> state, QWidget* parent)
    : PageView(std::move(state), parent) {
    setObjectName(kSubDeviceAreaPageName);
    // The callbacks below capture this reference, so the state has to live as long as the widgets
    // that can call them.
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
    // Where the two scaled values come out as 40 and 80, the gap is 40 - 80 / 2 = 0.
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

// Anchors the buttons and the list to the right edge, so it has to run again when the width or a
// button text changes. Unscaled, a page 1920 wide gives right = 1920 - 80 = 1840, and the list
// spans 1410 to 1840.
void SubDeviceAreaPage::place() {
    tip_->move(scaleWidthPx(60), scaleHeightPx(150) - tip_->sizeHint().height() / 2);
    tip_->adjustSize();
    const int right = width() - scaleWidthPx(80);
    const int buttonHeight = scaleHeightPx(30);
    unbind_->setFixedHeight(buttonHeight);
    scan_->setFixedHeight(buttonHeight);
    // Both widths must be settled before the moves, since scan is placed from the left edge of
    // unbind. With right at 1840, an unbind 100 wide starts at 1740, and a scan 90 wide starts at
    // 1740 - 10 - 90 = 1640.
    unbind_->adjustSize();
    scan_->adjustSize();
    unbind_->move(right - unbind_->width(), scaleHeightPx(140) - buttonHeight / 2);
    scan_->move(unbind_->x() - scaleWidthPx(10) - scan_->width(), unbind_->y());
    list_->setGeometry(right - scaleWidthPx(430), scaleHeightPx(200), scaleWidthPx(430), scaleHeightPx(800));
    areaView_->move(scaleWidthPx(50), scaleHeightPx(200));
}

SubDeviceRow* SubDeviceAreaPage::newRow(const std::string& identity) {
    SubDeviceAreaPageState& page = pageState();
    return new SubDeviceRow(
        identity, guarded([&page](const model::WirelessSubdeviceModel& s) { page.renameSubDevice(s); }),
        guarded([&page](const model::WirelessSubdeviceModel& s) { page.unbindSubDevice(s); }), rows_);
}

void SubDeviceAreaPage::showRows() {
    SubDeviceAreaPageState& page = pageState();
    // The refresh comes every few seconds while a person may hold a row's button:
    // a listed sub-device keeps its row, drawn anew in place, and only rows that
    // come or go change the list.
    std::vector<SubDeviceRow*> shown;
    std::map<std::string, SubDeviceRow*> kept;
    for (const auto& subdevice : page.pageList()) {
        // Sub-devices without an area get no row here; the area view receives the whole list and
        // can show them.
        if (!subdevice || subdevice->areaIndex == model::kUnassignedArea) continue;
        const std::string identity = model::getIdentityIDMac(*subdevice);
        if (kept.count(identity) != 0) continue;  // listed twice: one row
        auto found = rowsByIdentity_.find(identity);
        SubDeviceRow* row = found != rowsByIdentity_.end() ? found->second : newRow(identity);
        row->showSubdevice(*subdevice, QString::fromStdString(page.nickname(*subdevice)),
                  subdevice->deviceIndex == page.dragIndex());
        kept.emplace(identity, row);
        shown.push_back(row);
    }
    for (auto& [identity, row] : rowsByIdentity_) {
        if (kept.count(identity) != 0) continue;
        // Hidden at once but deleted later, because the rebuild can be started by a button of this
        // very row, as unbinding does, and that button's handler may still be running.
        row->hide();
        row->deleteLater();
    }
    rowsByIdentity_ = std::move(kept);
    // The rows were already redrawn in place above, so an unchanged order needs no new layout. If
    // the order goes from A, B to B, A, the pointers differ and the layout is filled again.
    if (shown == rowOrder_) return;
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) delete item;  // the kept rows stay
    for (SubDeviceRow* row : shown) {
        rowsLayout_->addWidget(row);
        row->show();
    }
    // The earlier stretch was taken out together with the row items, so it is added again; it
    // keeps a short list at the top.
    rowsLayout_->addStretch(1);
    rowOrder_ = std::move(shown);
}

void SubDeviceAreaPage::rebuildView() {
    SubDeviceAreaPageState& page = pageState();
    tip_->setText(QString::fromStdString(page.translate("areaSettingTip")));
    scan_->setText(QString::fromStdString(page.translate("scan")));
    unbind_->setText(QString::fromStdString(page.translate("unbind")));
    // The new texts may change the widths of the tip and the buttons, so they are placed again.
    place();

    showRows();

    areaView_->setContent(page.pageList(), page.areaDemoColors(),
                          QString::fromStdString(page.translate("newSubDevices")));
}

}  // namespace luxa::pages
