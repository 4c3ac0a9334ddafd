/*
 * Holds the two fixed tables from which the shared list and editor code takes what differs between
 * music and scenes. Each is built once, on first use, and lasts until the program ends, so pages
 * can keep references to it.
 */
#include "pages/effects/EffectTwins.h"

#include "pages/editors/TemplateNames.h"

namespace luxa::pages {

const EffectTwin& musicTwin() {
    // The values are matched to fields by position, so a field added or moved in EffectTwin must
    // change both tables alike.
    static const EffectTwin twin{
        EffectKind::music,
        "MusicPage", "MusicPageState", "MusicDiyPage", "MusicDiyPageState", "/musicDiyPage", "MUSIC",
        11, "musicIndexKey", "musicMode", false,
        "assets/images/music_", "assets/images/add_btn_1.png", 324, 200, false, 3, 120, 50, 1250, 880,
        "musicName", "musicChange", &TemplateNames::musicTemplateNames,
        false, true,
    };
    return twin;
}

const EffectTwin& sceneTwin() {
    static const EffectTwin twin{
        EffectKind::scene,
        "ScenePage", "ScenePageState", "SceneDiyPage", "SceneDiyPageState", "/sceneDiyPage", "SCENE",
        10, "sceneIndex", "sceneMode", true,
        "assets/images/scene_", "assets/images/add_btn_2.png", 150, 150, true, 4, 200, 100, 1300, 880,
        "sceneName", "sceneChange", &TemplateNames::sceneTemplateNames,
        true, false,
    };
    return twin;
}

const EffectTwin& twinOf(EffectKind kind) { return kind == EffectKind::music ? musicTwin() : sceneTwin(); }

// Index 3 of the music twin gives "assets/images/music_3.png".
std::string coverImagePath(const EffectTwin& twin, int index) {
    return twin.coverPrefix + std::to_string(index) + ".png";
}

}  // namespace luxa::pages
