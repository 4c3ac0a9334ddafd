// A screen that cannot be drawn as asked, or a picture that comes out empty, is
// counted as failed and never passed off as drawn.

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "OffscreenApp.h"
#include "PictureFolder.h"
#include "ScreenKit.h"
#include "TempDir.h"

namespace luxa::test {
namespace {

TEST(ScreenDeliveryTest, AScreenThatCannotBeDrawnIsNotHandedOnAndTheNextOneIs) {
    offscreenApp();
    std::vector<QString> handed;
    screens::setScreenSink([&](QWidget&, const QString& name) {
        handed.push_back(name);
        return true;
    });
    QWidget screen;
    screen.resize(64, 32);

    screens::required<QWidget>(nullptr, "page of the mode tab");
    EXPECT_FALSE(screens::deliverScreen(screen, "broken"));
    EXPECT_TRUE(screens::deliverScreen(screen, "whole"));
    screens::setScreenSink({});

    EXPECT_EQ(handed, std::vector<QString>{"whole"});
}

TEST(ScreenDeliveryTest, AnEmptyPictureFailsAndWritesNothing) {
    offscreenApp();
    TempDir dir;
    const QString folder = QString::fromStdString((dir / "pictures").string());
    screens::PictureFolder pictures(folder);
    ASSERT_TRUE(pictures.create());
    QWidget empty;
    empty.resize(0, 0);
    QWidget drawn;
    drawn.resize(64, 32);

    EXPECT_FALSE(pictures.write(empty, "empty"));
    EXPECT_TRUE(pictures.write(drawn, "drawn"));
    EXPECT_EQ(pictures.finish(), 0);

    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"drawn.png"});
}

}  // namespace
}  // namespace luxa::test
