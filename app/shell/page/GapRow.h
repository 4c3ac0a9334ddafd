#pragma once
// A horizontal row of views with a fixed gap between neighbours, scrolled
// sideways (mouse drags scroll it too), with a scroll bar that shows when needed.

#include <QScrollArea>

#include <vector>

namespace luxa::shell {

class GapRow : public QScrollArea {
public:
    GapRow(const std::vector<QWidget*>& children, double gap, QWidget* parent = nullptr);
    // Gap boxes between the children (none before the first or after the last).
    int gapCount() const { return gapCount_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int gapCount_ = 0;
    int dragStartX_ = 0;
    int dragStartScroll_ = 0;
};

}  // namespace luxa::shell
