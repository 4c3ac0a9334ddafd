// The shared controls as a user meets them: with the pointer and with the
// keyboard, and as their owner sets them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "OffscreenApp.h"
#include "TempDir.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/SpeedPicker.h"
#include "shell/controls/ToggleSwitch.h"

namespace luxa::shell {
namespace {

TEST(ToggleSwitchWidget, ATapOrTheSpaceKeyFlipsAndReportsOnceWhileTheOwnersSetOnlyShows) {
    // Qt needs its application object before the first widget is constructed.
    luxa::test::offscreenApp();
    std::vector<bool> reports;
    ToggleSwitch toggle(false, [&](bool on) { reports.push_back(on); });
    toggle.show();

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isOn());
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isOn());
    // One report for each flip, carrying the new state: the click turned it on, the space key off
    // again.
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));

    // If this reported as well, an owner answering a report by setting the switch would be called
    // back for its own change.
    toggle.setOn(true);  // the state's answer, e.g. a save that failed and rolled back
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(reports.size(), 2u) << "what the owner shows is not a user's tap";
    EXPECT_TRUE(toggle.focusPolicy() & Qt::TabFocus) << "the keyboard reaches it";
}

TEST(SpeedPickerWidget, EachArrangementReportsTheTappedSpeedAndThePointersWay) {
    luxa::test::offscreenApp();
    // The same checks run for both arrangements, as the layout must not alter which index an
    // option reports.
    for (const auto arrangement : {SpeedPicker::Arrangement::panelColumn, SpeedPicker::Arrangement::row}) {
        std::vector<int> taps;
        std::vector<std::pair<int, bool>> hovers;
        // None of these images exists, so the options must work and show their labels without a
        // picture.
        SpeedPicker picker(arrangement, {"missing_a.png", "missing_b.png", "missing_c.png"},
                           [&](int index) { taps.push_back(index); });
        picker.onHover = [&](int index, bool entered) { hovers.emplace_back(index, entered); };
        picker.setLabels({"Soft", "Normal", "Strong"});
        picker.showSelection(1);
        picker.show();

        // Stops the test here if the option is missing, since the lines below use the pointer.
        // Indexes on either side of 0..2 give null.
        ASSERT_NE(picker.option(2), nullptr);
        EXPECT_EQ(picker.option(3), nullptr);
        EXPECT_EQ(picker.option(-1), nullptr);
        EXPECT_EQ(picker.option(2)->text(), "Strong");
        QTest::mouseClick(picker.option(2), Qt::LeftButton);
        QTest::mouseClick(picker.option(0), Qt::LeftButton);
        EXPECT_EQ(taps, (std::vector<int>{2, 0}));

        // Sent straight to the option, so the result does not depend on where a real pointer is.
        // The exact list below also demands that the clicks before reported no hover.
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(picker.option(1), &enter);
        QApplication::sendEvent(picker.option(1), &leave);
        EXPECT_EQ(hovers, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
    }
}

TEST(ImageButtonWidget, AMissingImageLeavesTheFallbackTextAndTheTapWorksEitherWay) {
    luxa::test::offscreenApp();
    // Assets are found beside the working folder when no asset folder is set.
    luxa::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "assets/images");
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    // A real picture has to be on disk, or both buttons would take the fallback path.
    ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / "assets/images/shown.png").string())));
    // Declared after the folder and so destroyed before it: the working directory is put back
    // before the folder is removed.
    luxa::test::ScopedCurrentDir inDir(dir.path());
    int taps = 0;
    // The button comes back as a plain pointer and has no parent here, so the unique_ptr has to
    // delete it. The tap counter is captured by reference and is declared earlier, so it outlives
    // both buttons.
    std::unique_ptr<QPushButton> missing(imageButton("assets/images/no_such_image.png", {"+", "", 0}, QSize(40, 40),
                                                     "missing", [&] { ++taps; }));
    EXPECT_EQ(missing->text(), "+");
    EXPECT_TRUE(missing->icon().isNull());
    std::unique_ptr<QPushButton> shown(
        imageButton("assets/images/shown.png", "x", QSize(40, 40), "shown", [&] { ++taps; }));
    // Once the picture has loaded, the fallback "x" must not appear beside it.
    EXPECT_TRUE(shown->text().isEmpty());
    EXPECT_FALSE(shown->icon().isNull());
    // The icon takes the size that was asked for, not the 8 by 8 pixels of the picture.
    EXPECT_EQ(shown->iconSize(), QSize(40, 40));
    missing->show();
    shown->show();
    QTest::mouseClick(missing.get(), Qt::LeftButton);
    QTest::mouseClick(shown.get(), Qt::LeftButton);
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace luxa::shell
