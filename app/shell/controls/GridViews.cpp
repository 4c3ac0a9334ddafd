#include "shell/controls/GridViews.h"

#include <QHBoxLayout>
#include <QListView>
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
    setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(std::lround(rowGap)));
    const auto rows = rowGridLayout(items.size(), perRow);
    rows_ = static_cast<int>(rows.size());
    remainder_ = perRow > 0 ? static_cast<int>(items.size() % static_cast<std::size_t>(perRow)) : 0;
    for (const GridRow& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(static_cast<int>(std::lround(itemGap)));
        for (std::size_t i = row.first; i < row.first + row.count; ++i) line->addWidget(items[i], 0, Qt::AlignCenter);
        line->addStretch(1);
        column->addLayout(line);
    }
    column->addStretch(1);
    setWidget(content);
}

KeepAlivePageView::KeepAlivePageView(std::vector<PageBuilder> pages, std::function<void(int)> onPageChanged,
                                     QWidget* parent)
    : QStackedWidget(parent), builders_(std::move(pages)), built_(builders_.size(), nullptr),
      onPageChanged_(std::move(onPageChanged)) {
    for (std::size_t i = 0; i < builders_.size(); ++i) addWidget(new QWidget(this));  // stand-ins until built
}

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
    const bool changed = currentIndex() != index;
    setCurrentIndex(index);
    if (changed && onPageChanged_) onPageChanged_(index);
}

DropdownSelector::DropdownSelector(const QString& value, const QStringList& items,
                                   std::function<void(const QString&)> onChanged, double width, double height,
                                   QRgb background, QWidget* parent)
    : QComboBox(parent) {
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    setFont(theme::font(bodyTextSize()));
    setView(new QListView);
    addItems(items);
    setCurrentText(value);
    setLayoutDirection(Qt::RightToLeft);  // content aligned right, the arrow beside it
    const int radius = static_cast<int>(std::lround(height / 2));
    setStyleSheet(QStringLiteral(
                      "QComboBox { color: white; background: %1; border: none; border-radius: %2px; padding: 0 %3px; }"
                      "QComboBox::drop-down { border: none; width: %4px; }"
                      "QComboBox::down-arrow { image: url(%5); width: %4px; height: %6px; }"
                      "QComboBox QAbstractItemView { color: white; background: %7; selection-background-color: %8;"
                      " outline: none; }")
                      .arg(theme::css(background))
                      .arg(radius)
                      .arg(scaleWidthPx(22))
                      .arg(scaleWidthPx(15))
                      .arg(assetPath("assets/images/expand.png"))
                      .arg(scaleHeightPx(15))
                      .arg(theme::css(theme::kPanel))
                      .arg(theme::css(theme::kAccent)));
    view()->setLayoutDirection(Qt::LeftToRight);
    connect(this, &QComboBox::textActivated, this, [onChanged = std::move(onChanged)](const QString& text) {
        if (onChanged) onChanged(text);
    });
}

}  // namespace luxa::shell
