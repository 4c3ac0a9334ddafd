// The music list and its editor as widgets, offscreen: a tap on a card runs it,
// the add card opens the editor, a chip and a template pick change the entry, a
// save adds the card and selects it, and back from an edit re-applies it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "FakeEffectModeOps.h"
#include "OffscreenApp.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "pages/effects/RegisterEffectPages.h"
#include "pages/home/NestedPageHost.h"
#include "pages/effects/EffectEditorPage.h"
#include "pages/effects/EffectListPage.h"
#include "shell/dialogs/DialogService.h"
#include "shell/ui/UiScale.h"
#include "time/QtScheduler.h"

namespace luxa::pages {
namespace {

using test::fakeEntry;


using luxa::test::child;
using luxa::test::settle;

TEST(EffectPagesWidget, RunAddEditSaveAndBack) {
    luxa::test::offscreenApp();
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    QtScheduler scheduler;
    shell::LanguageState language(1);
    shell::PageContext context{language, scheduler, {}};
    model::KeyedThrottle throttle(scheduler);
    auto owned = std::make_unique<test::FakeEffectModeOps>();
    auto& ops = *owned;
    ops.builtIn = {fakeEntry(1, "Party"), fakeEntry(2, "Rock")};

    QWidget window;
    window.resize(1280, 720);
    auto* page = new EffectListPage(musicTwin(), context, std::move(owned), &throttle, &window);
    page->setGeometry(window.rect());
    window.show();
    settle(150);
    ASSERT_EQ(page->listState().entries().size(), 2u);
    EXPECT_EQ(ops.appliedNames(), (std::vector<std::string>{"Party"}));
    EXPECT_EQ(page->findChild<QWidget*>("editEffect"), nullptr) << "a built-in entry is not edited";

    QTest::mouseClick(child(*page, "effectCard1"), Qt::LeftButton);
    EXPECT_EQ(page->listState().selectedIndex(), 1);
    EXPECT_EQ(ops.saved, 1);
    EXPECT_EQ(ops.appliedNames().back(), "Rock");

    // A new entry: named, its second colour added, previewed and saved.
    QTest::mouseClick(child(*page, "addEffectCard"), Qt::LeftButton);
    settle(20);
    EffectEditorPage* editor = page->openEditor();
    ASSERT_NE(editor, nullptr);
    settle(120);
    EXPECT_EQ(ops.applied.back().name, "Music");
    auto* name = child<QLineEdit>(*editor, "nameField");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Music");
    name->setText("Loud");
    QTest::mouseClick(child(*editor, "addColor"), Qt::LeftButton);
    settle(10);
    EXPECT_EQ(editor->editorState().entry().colors.size(), 2u);
    EXPECT_NE(child<QWidget>(*editor, "colorChip1"), nullptr);
    ASSERT_NE(child<QWidget>(*editor, "saveEffect"), nullptr);
    ASSERT_NE(child<QWidget>(*editor, "lightTemplateButton"), nullptr);
    QTest::mouseClick(child(*editor, "saveEffect"), Qt::LeftButton);
    settle(50);
    EXPECT_EQ(page->openEditor(), nullptr);
    ASSERT_EQ(ops.user.size(), 1u);
    EXPECT_EQ(ops.user[0].name, "Loud");
    EXPECT_EQ(ops.user[0].colors.size(), 2u);
    EXPECT_EQ(page->listState().selectedIndex(), 2);
    EXPECT_EQ(ops.appliedNames().back(), "Loud");
    settle(50);
    ASSERT_NE(child<QWidget>(*page, "effectCard2"), nullptr);

    // Editing it and leaving with back: the stored version runs again.
    ops.applied.clear();
    QTest::mouseClick(child(*page, "editEffect"), Qt::LeftButton);
    settle(20);
    editor = page->openEditor();
    ASSERT_NE(editor, nullptr);
    child<QLineEdit>(*editor, "nameField")->setText("Unsaved");
    auto* back = child<QWidget>(*editor, "BackButton");
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(2, 2));
    settle(50);
    EXPECT_EQ(page->openEditor(), nullptr);
    EXPECT_EQ(ops.user[0].name, "Loud");
    EXPECT_EQ(ops.appliedNames().back(), "Loud");

    // Leaving the tab with the editor open leaves the editor too: no preview
    // of it comes later.
    QTest::mouseClick(child(*page, "editEffect"), Qt::LeftButton);
    settle(20);
    ASSERT_NE(page->openEditor(), nullptr);
    page->openEditor()->editorState().moveHue(200);
    page->closePage();
    EXPECT_EQ(page->openEditor(), nullptr);
    const auto previews = ops.applied.size();
    settle(200);
    EXPECT_EQ(ops.applied.size(), previews);
    page->showPage();
    settle(150);

    // Deleting it: the previous entry runs.
    QTest::mouseClick(child(*page, "deleteEffect"), Qt::LeftButton);
    settle(150);
    EXPECT_TRUE(ops.user.empty());
    EXPECT_EQ(page->listState().selectedIndex(), 1);
    EXPECT_EQ(ops.appliedNames().back(), "Rock");
}

// The tabs' hosts build the real list pages by their names over the whole tab,
// drop them when the tab closes and build a fresh one on the next visit.
TEST(EffectPagesWidget, TheTabHostsShowTheirListsWhileShown) {
    luxa::test::offscreenApp();
    shell::UiScale::forThisThread().setScreen(1920, 1080, 1);
    shell::UiScale::forThisThread().computeWindowSize();
    registerEffectPages();
    luxa::test::TempDir dir;
    model::ConfigStores stores(model::ConfigFolders{dir / "user", dir / "assets"});
    QtScheduler scheduler;
    shell::LanguageState language(1);
    shell::PageContext context{language, scheduler, {}};
    context.services.stores = &stores;
    context.services.preferences = &stores.preferences();

    QWidget window;
    window.resize(1280, 720);
    window.show();
    for (const auto& [host, list] : {std::pair{musicPageHost(), "MusicPage"}, std::pair{scenePageHost(), "ScenePage"}}) {
        SCOPED_TRACE(list);
        auto* tab = new NestedPageHost(std::string(list) + "Navigation", host, context, &window);
        tab->setGeometry(window.rect());
        tab->show();  // shown: the host shows its list
        settle(20);
        QPointer<shell::PageView> first(tab->shownPage());
        ASSERT_NE(dynamic_cast<EffectListPage*>(first.data()), nullptr);
        EXPECT_EQ(first->objectName(), list);
        EXPECT_EQ(first->geometry(), tab->rect());
        EXPECT_TRUE(first->isVisible());

        tab->closePage();
        EXPECT_EQ(tab->shownPage(), nullptr);
        settle(10);
        EXPECT_TRUE(first.isNull()) << "a closed tab keeps no list";

        tab->showPage();
        ASSERT_NE(tab->shownPage(), nullptr);
        EXPECT_EQ(tab->shownPage()->objectName(), list);
        delete tab;
    }
}

}  // namespace
}  // namespace luxa::pages
