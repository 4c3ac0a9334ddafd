#pragma once
// The picture of the screen with its seven area boxes and, below it, the
// sub-devices without an area. Tiles are dragged with the mouse onto a box; the
// view's state decides the drop and the page is told through the callbacks.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "model/LinkedGroup.h"
#include "model/SideColorSet.h"
#include "pages/subdevice/SubDeviceAreaViewState.h"

namespace luxa::pages {

class SubDeviceAreaView : public QWidget {
public:
    using SubdeviceCallback = std::function<void(const model::WirelessSubdeviceModel&)>;
    using DropCallback = std::function<void(const model::WirelessSubdeviceModel&, int area)>;

    struct Callbacks {
        SubdeviceCallback onDragStart;
        SubdeviceCallback onDragEnd;
        DropCallback onDrop;
        std::function<void()> onAreaFull;  // the limit dialog
    };

    SubDeviceAreaView(Callbacks callbacks, QWidget* parent = nullptr);

    // What the page gives at every rebuild.
    void setContent(const SubDeviceAreaViewState::SubdeviceList& subdevices, const model::SideColorSet& demo,
                    const QString& unassignedTitle);

    SubDeviceAreaViewState& state() { return state_; }
    // Where things are, in the view's coordinates (tests and drawing).
    QRect areaBox(int code) const;
    QRect tileRect(int code, int position) const;
    QSize sizeHint() const override;
    // The row of sub-devices without an area scrolls sideways when they do not
    // fit: by the wheel over it or by the bar under it.
    double unassignedScroll() const { return unassignedScroll_; }
    double maxUnassignedScroll() const;
    QRect unassignedScrollThumb() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Grab {
        int area = -1;
        int position = -1;
        std::shared_ptr<model::WirelessSubdeviceModel> subdevice;
        QPoint pressedAt;
        QPoint at;
        bool dragging = false;
    };
    std::optional<Grab> tileAt(const QPoint& point) const;
    int areaAt(const QPoint& point) const;
    void paintTile(QPainter& painter, const QRect& rect, const model::WirelessSubdeviceModel& subdevice) const;
    QRect unassignedBox() const;
    double unassignedStep() const;
    QRect unassignedScrollTrack() const;
    void setUnassignedScroll(double offset);
    void scrollThumbTo(double thumbLeft);
    bool isHorizontal(int code) const;

    Callbacks callbacks_;
    SubDeviceAreaViewState state_{3};
    model::SideColorSet demo_{model::kNoDeviceId};
    QString unassignedTitle_;
    std::optional<Grab> grab_;
    double unassignedScroll_ = 0;
    std::optional<double> thumbGrabOffset_;  // while the scroll bar's thumb is held
};

}  // namespace luxa::pages
