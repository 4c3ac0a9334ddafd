/*
 * Lays the given widgets out in one row inside a scroll area. A press records the pointer and
 * scroll positions, and each later move computes the scroll value from that pair, so rounding
 * never adds up during a drag.
 */
#include "shell/page/GapRow.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

#include "shell/ui/ThemeStyles.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

GapRow::GapRow(const std::vector<QWidget*>& children, double gap, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setStyleSheet(theme::lightScrollBarStyle());
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, scaleHeightPx(10));
    row->setSpacing(0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0) {
            row->addSpacing(static_cast<int>(std::lround(gap)));
            ++gapCount_;
        }
        row->addWidget(children[i], 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so a short row stays packed to the left.
    row->addStretch(1);
    setWidget(content);
}

void GapRow::mousePressEvent(QMouseEvent* event) {
    dragStartX_ = static_cast<int>(event->position().x());
    dragStartScroll_ = horizontalScrollBar()->value();
}

void GapRow::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Pressed at x 200 with scroll 50, a move to 170 gives 50 - (170 - 200) = 80.
    horizontalScrollBar()->setValue(dragStartScroll_ - (static_cast<int>(event->position().x()) - dragStartX_));
}

}  // namespace luxa::shell
