#pragma once
// The music and scene pages are twins: one list page and one editor serve both,
// and this table holds everything in which the two differ.

#include <string>
#include <vector>

namespace luxa::pages {

enum class EffectKind { music, scene };

struct EffectTwin {
    EffectKind kind;

    // Names: pages, page states (the editor's is also its preview throttle key).
    const char* listPageName;
    const char* listStateName;
    const char* editorPageName;
    const char* editorStateName;
    const char* editorRoute;
    const char* modeKey;

    // The list: entries in all, built-in ones included.
    int limit;
    // config.json key of the selected entry.
    const char* savedIndexKey;
    // The name of a new entry (a translation key).
    const char* newEntryNameKey;
    // Without its mode controller the scene page still offers its add card.
    bool addCardWithoutController;

    // Cards: picture prefix (+ index + ".png"), the add card's picture, the grid.
    const char* coverPrefix;
    const char* addCardImage;
    int cardWidth;
    int cardHeight;
    bool roundCard;
    int cardsPerRow;
    int cardGap;
    int rowGap;
    int areaWidth;
    int areaHeight;

    // The editor: the name field's title, the light template button and dialog
    // title, and the light templates it offers.
    const char* nameTitleKey;
    const char* lightTemplateTitleKey;
    const std::vector<std::string>& (*lightTemplateNames)();

    // Re-apply rules. Music re-applies once after every close of its page;
    // scene on every show.
    bool reapplyOnEveryShow;
    // After the editor: music saves the chosen index, scene only applies it.
    bool savesIndexAfterEditor;
};

const EffectTwin& musicTwin();
const EffectTwin& sceneTwin();
const EffectTwin& twinOf(EffectKind kind);

// The cover (and card) picture of the entry at `index`.
std::string coverImagePath(const EffectTwin& twin, int index);

}  // namespace luxa::pages
