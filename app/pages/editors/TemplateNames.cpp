/*
 * Keeps the fixed lists of template names the editors offer and turns a stored name back into its
 * position in a list. An editor shows a list as dialog rows, gets a row position back and stores
 * the name found there, so the order of a list is also the order of its rows. Each list is built
 * on its first use and lives until the program ends, so the returned references stay valid.
 */
#include "pages/editors/TemplateNames.h"

namespace luxa::pages {

const std::vector<std::string>& TemplateNames::colorTemplateNames() {
    static const std::vector<std::string> names{
        "SymmetryColorTemplate",           "AllOneStaticColorTemplate",   "AllOneDynamicColorTemplate",
        "AllOneStaticColorFlowTemplate",   "TwoSideDynamicColorTemplate", "GradientTransitionColorTemplate",
        "RandomDynamicIndexColorTemplate", "RollingBallColorTemplate",    "AllOneDynamicColorFlowTemplate"};
    return names;
}

const std::vector<std::string>& TemplateNames::keyTemplateNames() {
    static const std::vector<std::string> names{
        "EmptyGameTemplate",        "BreatheLightKeyTemplate",    "TwoSideCenterExtendKeyTemplate",
        "OneLoopLightKeyTemplate",  "TwoLoopLightKeyTemplate",    "StartFlashKeyMouseTemplate",
        "AscendSegmentKeyMouseTemplate"};
    return names;
}

const std::vector<std::string>& TemplateNames::musicTemplateNames() {
    static const std::vector<std::string> names{
        "EmptyMusicTemplate",          "TwoSidesUpAudioTemplate",   "CenterToTwoSidesAudioTemplate",
        "EnterTheCornerMusicTemplate", "BreatheMusicTemplate",      "SilentLightOffMusicTemplate",
        "SilentFirstColorMusicTemplate"};
    return names;
}

const std::vector<std::string>& TemplateNames::sceneTemplateNames() {
    static const std::vector<std::string> names{"EmptySceneTemplate", "MarqueeSceneTemplate",
                                                "BreatheLightSceneTemplate", "NorthStarSceneTemplate",
                                                "TwoSidesUpTemplate"};
    return names;
}

// The first match wins: "TwoSidesUpTemplate" gives 4 in the scene list, the same name gives 0 in
// the music list.
int templateIndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace luxa::pages
