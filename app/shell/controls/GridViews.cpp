/*
 * Lays out ready-made widgets in rows inside a scroll area, builds stacked pages on first visit,
 * and paints a themed text dropdown. The row grid does its work once, in its constructor, from the
 * ranges rowGridLayout returns. The page stack keeps builders, built pages and stacked widgets
 * under the same indices, so one index reaches all three. The dropdown leaves the choosing to
 * QComboBox and replaces only the look of the box and its open list.
 */
#include "shell/controls/GridViews.h"

#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "shell/controls/RowGridLayout.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

RowGrid::RowGrid(const std::vector<QWidget*>& items, int perRow, double itemGap, double rowGap, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(theme::transparentScrollStyle());
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(std::lround(rowGap)));
    const auto rows = rowGridLayout(items.size(), perRow);
    rows_ = static_cast<int>(rows.size());
    // Items left over after the full rows: 7 items at 3 per row give 1, and 6 give 0, meaning the
    // last row is full. The test on perRow keeps the modulo from dividing by zero.
    remainder_ = perRow > 0 ? static_cast<int>(items.size() % static_cast<std::size_t>(perRow)) : 0;
    for (const GridRow& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(static_cast<int>(std::lround(itemGap)));
        for (std::size_t i = row.first; i < row.first + row.count; ++i) line->addWidget(items[i], 0, Qt::AlignCenter);
        // The stretch takes the spare width, so a short last row keeps its items at the left
        // instead of spreading them out.
        line->addStretch(1);
        // The line has no parent widget until it joins the column; from here on its items are
        // children of the content widget and are deleted with it.
        column->addLayout(line);
    }
    // Takes the spare height, so a few rows stay at the top of a tall view.
    column->addStretch(1);
    setWidget(content);
}

KeepAlivePageView::KeepAlivePageView(std::vector<PageBuilder> pages, std::function<void(int)> onPageChanged,
                                     QWidget* parent)
    : QStackedWidget(parent), builders_(std::move(pages)), built_(builders_.size(), nullptr),
      onPageChanged_(std::move(onPageChanged)) {
    // One empty widget per page gives every index its place from the start, so pages can be built
    // in whatever order they are visited.
    for (std::size_t i = 0; i < builders_.size(); ++i) addWidget(new QWidget(this));  // stand-ins until built
}

// Null for an index out of range as well as for a page not yet built.
QWidget* KeepAlivePageView::builtPage(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= built_.size()) return nullptr;
    return built_[static_cast<std::size_t>(index)];
}

void KeepAlivePageView::jumpToPage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= builders_.size()) return;
    const auto i = static_cast<std::size_t>(index);
    if (built_[i] == nullptr && builders_[i]) {
        QWidget* page = builders_[i]();
        QWidget* standIn = widget(index);
        insertWidget(index, page);
        removeWidget(standIn);
        delete standIn;
        built_[i] = page;
    }
    // Compared before setCurrentIndex, after which the two would be equal. The callback runs last,
    // when the page is already in the stack and showing.
    const bool changed = currentIndex() != index;
    setCurrentIndex(index);
    if (changed && onPageChanged_) onPageChanged_(index);
}

DropdownSelector::DropdownSelector(const QString& value, const QStringList& items,
                                   std::function<void(const QString&)> onChanged, double width, double height,
                                   QRgb background, QWidget* parent)
    : QComboBox(parent), background_(background) {
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    setFont(theme::font(bodyTextSize()));
    setCursor(Qt::PointingHandCursor);
    auto* list = new QListView;
    list->setObjectName("DropdownList");
    // Setting the view puts the list inside the combo box's popup, which is what parentWidget()
    // finds below.
    setView(list);
    addItems(items);
    // A value that is not among the items changes nothing, so the first item stays chosen.
    setCurrentText(value);
    // The open list is a rounded panel of the theme, like the box it drops
    // from: a frameless, see-through popup window around a rounded list, with
    // the hovered row in grey and the chosen one in the accent.
    if (QWidget* popup = list->parentWidget()) {
        popup->setWindowFlags(popup->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        popup->setAttribute(Qt::WA_TranslucentBackground);
        popup->setStyleSheet(theme::framelessStyle());
    }
    const int radius = scaleHeightPx(14);
    list->setStyleSheet(theme::dropListStyle({radius, scaleHeightPx(6), scaleHeightPx(8), scaleWidthPx(22), scaleHeightPx(10)}));
    // textActivated comes only from a choice the user makes, the current item included; setting
    // the text from code does not call onChanged.
    connect(this, &QComboBox::textActivated, this, [onChanged = std::move(onChanged)](const QString& text) {
        if (onChanged) onChanged(text);
    });
}

void DropdownSelector::paintEvent(QPaintEvent*) {
    // The box is drawn here: a pill of the background colour with the value and
    // the expand arrow at its right end.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(background_));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const int inset = scaleWidthPx(22);
    const int arrowW = std::max(8, scaleWidthPx(15)), arrowH = std::max(8, scaleHeightPx(15));
    const QRect arrow(width() - inset - arrowW, (height() - arrowH) / 2, arrowW, arrowH);
    p.drawPixmap(arrow, assetImage("assets/images/expand.png"));
    p.setPen(Qt::white);
    p.setFont(font());
    // The text fills what the arrow leaves. With a width of 200 and scaled sizes of 22, 15 and 10,
    // the arrow starts at 163 and the text runs from 22 to 153; longer text is cut with an
    // ellipsis.
    const QRect text(inset, 0, arrow.left() - inset - scaleWidthPx(10), height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignRight, fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
}

}  // namespace luxa::shell
