// The sub-device area page as a widget, offscreen: a found sub-device dragged
// with the mouse onto an area box reaches the device thread as the area change,
// and a drop on a full area shows the limit instead; a row held down across the
// refresh keeps its buttons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

#include "OffscreenApp.h"
#include "SpecialFakes.h"
#include "pages/subdevice/SubDeviceAreaPage.h"
#include "pages/subdevice/SubDeviceAreaView.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;

// Synthesised mouse events go straight to the view or a button through sendEvent, so a whole drag
// has been handled before the next assertion runs. The fixture builds the page over a
// SpecialWorld; a test edits the manager's lists there, advances the world's clock so the refresh
// regroups them, and only then asks the view for rectangles to drag between. That order matters,
// because tile positions follow the grouped lists and the scroll offset. Outcomes are read from
// the device thread's recorded commands, the dialog host and the view's own state.
void mouse(QWidget& target, QEvent::Type type, QPoint at) {
    // A release names the left button as the one that changed but reports none as still held, as
    // Qt does for a real mouse.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

// The short move of 10 pixels comes while the pointer is still near the press point, so the start
// of a drag and its travel to the target arrive as separate moves. The release repeats the last
// position, so the drop lands where the pointer was last seen.
void drag(QWidget& view, QPoint from, QPoint to) {
    mouse(view, QEvent::MouseButtonPress, from);
    mouse(view, QEvent::MouseMove, from + QPoint(10, 0));
    mouse(view, QEvent::MouseMove, to);
    mouse(view, QEvent::MouseButtonRelease, to);
}

class SubDeviceAreaWidget : public ::testing::Test {
protected:
    SubDeviceAreaWidget() {
        // Qt aborts when a QWidget is built without a QApplication, so this call has to stay ahead
        // of the page.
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
    // Must stay declared before page: members are destroyed in reverse order, and the page's state
    // is handed pointers to this world's dialogs and listeners.
    SpecialWorld world;
    std::unique_ptr<SubDeviceAreaPage> page;
};

TEST_F(SubDeviceAreaWidget, DraggingAFoundSubdeviceOntoAnAreaSendsTheAreaChange) {
    SubDeviceAreaView& view = page->areaView();
    // Code 255 groups the sub-devices that have no area yet; the world starts with one there.
    ASSERT_EQ(view.state().area(255).size(), 1u);
    const QPoint from = view.tileRect(255, 0).center();
    const QPoint to = view.areaBox(3).center();
    drag(view, from, to);
    // The command reads index 2, target area 3, then the six address numbers 9, 9, 9, 9, 9, 2.
    EXPECT_THAT(world.deviceThread.commands(), ::testing::ElementsAre("changeArea [2, 3, 9, 9, 9, 9, 9, 2]"));
    EXPECT_EQ(page->pageState().dragIndex(), -1);
    // The clock has not moved since the drop, so the view regroups the tile by itself instead of
    // waiting for the next refresh.
    EXPECT_EQ(view.state().area(3).size(), 1u);
    EXPECT_TRUE(view.state().area(255).empty());
}

TEST_F(SubDeviceAreaWidget, ADropOnAFullAreaShowsTheLimitAndSendsNothing) {
    // Indexes 10, 11 and 12 bring area 4 to its limit of three, while the world's own found lamp
    // stays in 255 to be dragged.
    for (int i = 0; i < 3; ++i) world.addSubdevice(*world.manager, 10 + i, {5, 5, 5, 5, 5, 10 + i}, 4, true);
    world.clock.advance(4500ms);  // the refresh shows them
    SubDeviceAreaView& view = page->areaView();
    ASSERT_EQ(view.state().area(4).size(), 3u);
    drag(view, view.tileRect(255, 0).center(), view.areaBox(4).center());
    // The dialog opens only once the clock moves on; reading the host right after the drop would
    // be too early.
    world.clock.advance(100ms);
    EXPECT_TRUE(world.deviceThread.commands().empty());
    EXPECT_EQ(world.dialogHost.top(), "Cannot be set, the number is limited in each area:3");
}

// A device report replaces the sub-device objects and the refresh lists one more:
// the placed row keeps its buttons, so a press held across it still renames.
TEST_F(SubDeviceAreaWidget, ARenamePressHeldAcrossTheRefreshMeetsTheSameButton) {
    QPushButton* found = nullptr;
    for (auto* button : page->findChildren<QPushButton*>())
        if (button->objectName().endsWith("-1-[1, 2, 3, 4, 5, 6]--subdevice_edit_name")) found = button;
    ASSERT_NE(found, nullptr);
    // A QPointer turns null when its button is deleted, so the check after the refresh never
    // touches a dangling pointer.
    const QPointer<QPushButton> edit = found;
    mouse(*edit, QEvent::MouseButtonPress, edit->rect().center());
    ASSERT_TRUE(edit->isDown());
    world.replaceSubdeviceObjects();
    world.addSubdevice(*world.manager, 7, {7, 7, 7, 7, 7, 7}, 2, true);
    world.clock.advance(4500ms);
    // No event loop runs here, so a button given to deleteLater would still be alive and the null
    // check below would pass even for a replaced row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // what the event loop would do
    ASSERT_FALSE(edit.isNull()) << "the refresh replaced the row's button";
    EXPECT_TRUE(edit->isDown());
    mouse(*edit, QEvent::MouseButtonRelease, edit->rect().center());
    world.clock.advance(100ms);
    EXPECT_EQ(world.dialogHost.shown.size(), 1u) << "the rename dialog";
}

TEST_F(SubDeviceAreaWidget, TheNewDevicesRowScrollsToItsEighthTileWhichCanThenBeDragged) {
    // Without the world's own found lamp the row holds exactly the eight added next: tile 7 has
    // index 17 and an address ending in 7.
    world.manager->findWirelessDeviceList.clear();
    for (int i = 0; i < 8; ++i) world.addSubdevice(*world.manager, 10 + i, {7, 7, 7, 7, 7, i}, 255, false);
    world.clock.advance(4500ms);
    SubDeviceAreaView& view = page->areaView();
    ASSERT_EQ(view.state().area(255).size(), 8u);
    // The rectangle around tiles 0 and 5 stands for the visible part of the row, and is kept to
    // compare with positions after scrolling.
    const QRect shown = view.tileRect(255, 0).united(view.tileRect(255, 5));
    EXPECT_FALSE(shown.contains(view.tileRect(255, 7))) << "the eighth does not fit beside the first";
    // A press where the eighth would be drawn, outside the row, picks up nothing.
    drag(view, view.tileRect(255, 7).center(), view.areaBox(2).center());
    EXPECT_TRUE(world.deviceThread.commands().empty());

    // The wheel over the row brings it in.
    const QPointF overTheRow = view.tileRect(255, 2).center();
    for (int notch = 0; notch < 3; ++notch) {
        const QPointF at = overTheRow;
        // An angle delta of 120 is one notch of a common wheel, and the minus sign turns it
        // towards the user, which here moves the row to its later tiles.
        QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
    }
    EXPECT_DOUBLE_EQ(view.unassignedScroll(), view.maxUnassignedScroll());
    // Read again because tileRect moves with the scroll offset; the earlier position of tile 7 lay
    // outside the row.
    const QRect eighth = view.tileRect(255, 7);
    EXPECT_TRUE(shown.contains(eighth)) << "now drawn inside the row";
    drag(view, eighth.center(), view.areaBox(2).center());
    EXPECT_THAT(world.deviceThread.commands(), ::testing::ElementsAre("changeArea [17, 2, 7, 7, 7, 7, 7, 7]"));
}

TEST_F(SubDeviceAreaWidget, TheNewDevicesRowScrollsByItsBar) {
    world.manager->findWirelessDeviceList.clear();
    for (int i = 0; i < 8; ++i) world.addSubdevice(*world.manager, 10 + i, {7, 7, 7, 7, 7, i}, 255, false);
    world.clock.advance(4500ms);
    SubDeviceAreaView& view = page->areaView();
    const QRect thumb = view.unassignedScrollThumb();
    ASSERT_FALSE(thumb.isEmpty()) << "a bar shows while the row holds more than it shows";
    // A full view width is further than the thumb can travel, so the offset has to stop at its
    // maximum instead of running past it.
    drag(view, thumb.center(), thumb.center() + QPoint(view.width(), 0));
    EXPECT_DOUBLE_EQ(view.unassignedScroll(), view.maxUnassignedScroll());
    EXPECT_TRUE(world.deviceThread.commands().empty()) << "moving the bar drags no tile";
}

}  // namespace
}  // namespace luxa::pages::test
