#pragma once
// The bare slider both value sliders draw on: a track, a round white thumb, a real
// value between min and max. Tells its owner about moves and the end of a drag.

#include <QWidget>

#include <QRectF>

#include <functional>
#include <utility>

namespace luxa::shell {

class TrackSlider : public QWidget {
public:
    enum class Look { valueTrack, hueTrack };
    static constexpr double kThumbRadius = 8.0;

    TrackSlider(Look look, double min, double max, double value, QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    bool isDragging() const { return dragging_; }
    // The hue bar's height, centred in a box that may be taller so the thumb is
    // never cut; 0 (the default) fills the box's height.
    void setTrackHeight(double height) {
        trackHeight_ = height;
        update();
    }

    // Each pointer move while dragging, with the value under the pointer.
    std::function<void(double)> onMove;
    // The end of a drag, with the value under the pointer.
    std::function<void(double)> onEnd;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double valueAt(double x) const;
    double thumbX() const;
    double thumbRadius() const;
    double trackHeight() const;
    QRectF hueBar() const;
    // The thumb centre's left and right ends.
    std::pair<double, double> thumbTravel() const;

    Look look_;
    double min_;
    double max_;
    double value_;
    bool dragging_ = false;
    double trackHeight_ = 0;
};

}  // namespace luxa::shell
