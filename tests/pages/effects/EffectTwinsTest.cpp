/*
 * Pins the constants that let one set of page classes serve both music and scene: names, routes,
 * preference keys, limits, template lists, images and re-apply rules. The values are written out
 * here a second time on purpose, so a change to the table fails until it is repeated in this test.
 * Nothing is run; the table is only read.
 */
#include <gtest/gtest.h>

#include "pages/effects/EffectTwins.h"

namespace luxa::pages {
namespace {

TEST(EffectTwins, TheTableHoldsEveryDifferenceOfTheTwoPages) {
    const EffectTwin& music = musicTwin();
    const EffectTwin& scene = sceneTwin();

    // The text fields are C strings, so they are compared by content; EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(music.listPageName, "MusicPage");
    EXPECT_STREQ(scene.listPageName, "ScenePage");
    EXPECT_STREQ(music.editorPageName, "MusicDiyPage");
    EXPECT_STREQ(scene.editorPageName, "SceneDiyPage");
    EXPECT_STREQ(music.editorStateName, "MusicDiyPageState");
    EXPECT_STREQ(scene.editorStateName, "SceneDiyPageState");
    EXPECT_STREQ(music.editorRoute, "/musicDiyPage");
    EXPECT_STREQ(scene.editorRoute, "/sceneDiyPage");
    EXPECT_STREQ(music.modeKey, "MUSIC");
    EXPECT_STREQ(scene.modeKey, "SCENE");

    EXPECT_EQ(music.limit, 11);
    EXPECT_EQ(scene.limit, 10);
    EXPECT_STREQ(music.savedIndexKey, "musicIndexKey");
    EXPECT_STREQ(scene.savedIndexKey, "sceneIndex");
    EXPECT_STREQ(music.newEntryNameKey, "musicMode");
    EXPECT_STREQ(scene.newEntryNameKey, "sceneMode");
    EXPECT_STREQ(music.nameTitleKey, "musicName");
    EXPECT_STREQ(scene.nameTitleKey, "sceneName");
    EXPECT_STREQ(music.lightTemplateTitleKey, "musicChange");
    EXPECT_STREQ(scene.lightTemplateTitleKey, "sceneChange");

    // These sizes are asserted because the lines below index into the lists; a shorter list stops
    // the test before a read past its end.
    ASSERT_EQ(music.lightTemplateNames().size(), 7u);
    ASSERT_EQ(scene.lightTemplateNames().size(), 5u);
    EXPECT_EQ(music.lightTemplateNames()[3], "EnterTheCornerMusicTemplate");
    EXPECT_EQ(scene.lightTemplateNames()[1], "MarqueeSceneTemplate");

    // The index goes into the file name unchanged, counting from zero: music with 3 gives
    // music_3.png.
    EXPECT_EQ(coverImagePath(music, 3), "assets/images/music_3.png");
    EXPECT_EQ(coverImagePath(scene, 0), "assets/images/scene_0.png");
    EXPECT_STREQ(music.addCardImage, "assets/images/add_btn_1.png");
    EXPECT_STREQ(scene.addCardImage, "assets/images/add_btn_2.png");
    EXPECT_EQ(music.cardsPerRow, 3);
    EXPECT_EQ(scene.cardsPerRow, 4);

    // Re-apply rules: music once after a close and saving its index after the
    // editor; scene on every show, without saving after the editor.
    EXPECT_FALSE(music.reapplyOnEveryShow);
    EXPECT_TRUE(scene.reapplyOnEveryShow);
    EXPECT_TRUE(music.savesIndexAfterEditor);
    EXPECT_FALSE(scene.savesIndexAfterEditor);
    EXPECT_FALSE(music.addCardWithoutController);
    EXPECT_TRUE(scene.addCardWithoutController);

    // Addresses are compared, not values: twinOf must return the very object that musicTwin() or
    // sceneTwin() returns, not an equal copy.
    EXPECT_EQ(&twinOf(EffectKind::music), &music);
    EXPECT_EQ(&twinOf(EffectKind::scene), &scene);
}

}  // namespace
}  // namespace luxa::pages
