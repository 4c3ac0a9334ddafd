// The game page and the game key page as widgets, offscreen: a tap on a game
// selects it, the add card opens the key page, a key picked on the on-screen
// keyboard reaches the binding and the hook, and a save adds the game.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>


#include "FakeGameModeOps.h"
#include "OffscreenApp.h"
#include "pages/games/GameKeyDiyPage.h"
#include "pages/games/GamePage.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/dialogs/DialogOverlay.h"
#include "shell/dialogs/DialogService.h"
#include "shell/ui/UiScale.h"
#include "time/QtScheduler.h"

namespace luxa::pages {
namespace {

using test::fakeGame;

using luxa::test::child;
using luxa::test::settle;

// A 1280 x 720 window on a 1920 x 1080 screen, with the page's context and a
// dialog overlay; `build` puts the game page in it over fake game operations.
struct OffscreenScreen {
    OffscreenScreen() {
        luxa::test::offscreenApp();
        shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
        shell::UiScale::forThisThread().computeWindowSize();
    }
};

class GamePageWidget : public ::testing::Test, private OffscreenScreen {
protected:
    GamePageWidget() {
        window.resize(1280, 720);
        context.services.dialogs = &dialogs;
    }
    ~GamePageWidget() override {
        dialogs.closeAllDialogs();
        delete page;
    }
    GamePage* build() {
        page = new GamePage(context, std::move(owned), &window);
        page->setGeometry(window.rect());
        overlay->raise();
        return page;
    }

    QtScheduler scheduler;
    shell::LanguageState language{1};
    QWidget window;
    shell::DialogOverlay* overlay = new shell::DialogOverlay(&window);
    shell::DialogService dialogs{scheduler, *overlay};
    shell::PageContext context{language, scheduler, {}};
    std::unique_ptr<test::FakeGameModeOps> owned = std::make_unique<test::FakeGameModeOps>();
    test::FakeGameModeOps& ops = *owned;
    GamePage* page = nullptr;
};

TEST_F(GamePageWidget, SelectAddPickAndSave) {
    ops.builtIn = {fakeGame(1, "One", {{81}}), fakeGame(2, "Two", {{87}})};
    build();
    window.show();
    settle(60);
    ASSERT_EQ(page->gameState().games().size(), 2u);

    QTest::mouseClick(child(*page, "gameItem1"), Qt::LeftButton);
    EXPECT_EQ(page->gameState().selectedGame(), 1);
    EXPECT_EQ(ops.storedGameId, 2);

    QTest::mouseClick(child(*page, "addGame"), Qt::LeftButton);
    settle(20);
    GameKeyDiyPage* editor = page->openEditor();
    ASSERT_NE(editor, nullptr);
    settle(80);
    editor->diyState().setExpanded(0);
    settle(10);
    // The new binding holds "A"; "B" joins it on the on-screen keyboard.
    QTest::mouseClick(child(*editor, "key66"), Qt::LeftButton);
    settle(150);
    EXPECT_EQ(editor->diyState().game().gameKeyModelList[0].keys, (std::vector<int>{65, 66}));
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{65, 66}}));

    QTest::mouseClick(child(*editor, "saveGame"), Qt::LeftButton);
    settle(50);
    EXPECT_EQ(page->openEditor(), nullptr);
    ASSERT_EQ(ops.user.size(), 1u);
    EXPECT_EQ(page->gameState().selectedGame(), 2);
    EXPECT_EQ(ops.lastRegistration(), (std::vector<std::vector<int>>{{65, 66}}));
}

// However far down the list the active game stands, the list shows it: when
// the page opens and after another game was worked on.
TEST_F(GamePageWidget, TheGameListKeepsTheActiveGameInView) {
    ops.builtIn = {fakeGame(1, "One", {{81}}), fakeGame(2, "Two", {{87}})};
    for (int i = 0; i < 5; ++i) ops.user.push_back(fakeGame(100 + i, "Mine", {{70 + i}}));
    ops.storedGameId = 103;  // the sixth of seven
    build();
    window.show();
    settle(500);
    const auto inView = [&](int index) {
        QWidget* item = child(*page, QStringLiteral("gameItem%1").arg(index).toUtf8().constData());
        if (item == nullptr) return false;
        QWidget* viewport = page->gameList()->viewport();
        const QRect shown(item->mapTo(viewport, QPoint(0, 0)), item->size());
        return item->isVisible() && viewport->isVisible() && viewport->rect().contains(shown);
    };
    ASSERT_EQ(page->gameState().selectedGame(), 5);
    EXPECT_TRUE(inView(5)) << "the active game when the page opens";

    page->gameState().tapGame(1);
    settle(50);
    EXPECT_TRUE(inView(1));
    page->gameState().onGameEditorClosed(true, true, 4);
    settle(500);
    EXPECT_TRUE(inView(4)) << "the edited game, back from its custom page";
}

// The "?" asks the game question (why game keys need the program elevated),
// not the administrator-location tip.
TEST_F(GamePageWidget, QuestionButtonOpensTheGameQuestion) {
    ops.builtIn = {fakeGame(1, "One", {{81}})};
    build();
    window.show();
    settle(60);

    QTest::mouseClick(child(*page, "rootTipButton"), Qt::LeftButton);
    settle(300);  // the dialog service opens a dialog after a short delay
    EXPECT_NE(overlay->findChild<QWidget*>("GameQuestion"), nullptr);
    EXPECT_EQ(overlay->findChild<QWidget*>("AdminTip"), nullptr);
    // Answered with its buttons only: a tap on the dim around it leaves it open.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
    settle(50);
    EXPECT_NE(overlay->findChild<QWidget*>("GameQuestion"), nullptr);
}

}  // namespace
}  // namespace luxa::pages
