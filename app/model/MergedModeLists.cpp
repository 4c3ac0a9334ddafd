/*
 * Binds the generic merge to the music and scene stores. The argument order matters: entries of
 * the first store are translated and counted as built in, those of the second are appended
 * untouched.
 */
#include "model/MergedModeLists.h"

namespace luxa::model {

std::vector<MusicModeEntry> loadMergedMusicModes(MergedModeList<MusicModeEntry>& target,
                                                 const TranslateFn& translate, ConfigStores& stores) {
    return loadMergedModes(target, translate, stores.defaultMusicConfigStore(), stores.userMusicConfigStore());
}

std::vector<SceneModeEntry> loadMergedSceneModes(MergedModeList<SceneModeEntry>& target,
                                                 const TranslateFn& translate, ConfigStores& stores) {
    return loadMergedModes(target, translate, stores.defaultSceneConfigStore(), stores.userSceneConfigStore());
}

}  // namespace luxa::model
