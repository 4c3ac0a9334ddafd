// The sub-device area page as a widget, offscreen: a found sub-device dragged
// with the mouse onto an area box reaches the device thread as the area change,
// and a drop on a full area shows the limit instead.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "OffscreenApp.h"
#include "SpecialFakes.h"
#include "pages/subdevice/SubDeviceAreaPage.h"
#include "pages/subdevice/SubDeviceAreaView.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;

void mouse(QWidget& target, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void drag(QWidget& view, QPoint from, QPoint to) {
    mouse(view, QEvent::MouseButtonPress, from);
    mouse(view, QEvent::MouseMove, from + QPoint(10, 0));
    mouse(view, QEvent::MouseMove, to);
    mouse(view, QEvent::MouseButtonRelease, to);
}

class SubDeviceAreaWidget : public ::testing::Test {
protected:
    SubDeviceAreaWidget() {
        luxa::test::offscreenApp();
        auto state = std::make_unique<SubDeviceAreaPageState>(
            world.language, world.clock,
            SubDeviceAreaPageServices{world.products, world.deviceThread, world.throttle, nullptr, &world.dialogs,
                                      nullptr, &world.listeners});
        page = std::make_unique<SubDeviceAreaPage>(std::move(state));
        page->resize(1280, 620);
        page->ensureCreated();
        world.clock.advance(350ms);
    }
    SpecialWorld world;
    std::unique_ptr<SubDeviceAreaPage> page;
};

TEST_F(SubDeviceAreaWidget, DraggingAFoundSubdeviceOntoAnAreaSendsTheAreaChange) {
    SubDeviceAreaView& view = page->areaView();
    ASSERT_EQ(view.state().area(255).size(), 1u);
    const QPoint from = view.tileRect(255, 0).center();
    const QPoint to = view.areaBox(3).center();
    drag(view, from, to);
    EXPECT_THAT(world.deviceThread.commands(), ::testing::ElementsAre("changeArea [2, 3, 9, 9, 9, 9, 9, 2]"));
    EXPECT_EQ(page->pageState().dragIndex(), -1);
    EXPECT_EQ(view.state().area(3).size(), 1u);
    EXPECT_TRUE(view.state().area(255).empty());
}

TEST_F(SubDeviceAreaWidget, ADropOnAFullAreaShowsTheLimitAndSendsNothing) {
    for (int i = 0; i < 3; ++i) world.addSubdevice(*world.manager, 10 + i, {5, 5, 5, 5, 5, 10 + i}, 4, true);
    world.clock.advance(4500ms);  // the refresh shows them
    SubDeviceAreaView& view = page->areaView();
    ASSERT_EQ(view.state().area(4).size(), 3u);
    drag(view, view.tileRect(255, 0).center(), view.areaBox(4).center());
    world.clock.advance(100ms);
    EXPECT_TRUE(world.deviceThread.commands().empty());
    EXPECT_EQ(world.dialogHost.top(), "Cannot be set, the number is limited in each area:3");
}

}  // namespace
}  // namespace luxa::pages::test
