#pragma once
// The rules of the music and scene lists: the cards of the merged entries with
// the add card below the limit, selecting and running an entry, the editor of a
// new or a user entry, deleting, and re-applying the selection when the page
// shows again. The twin's table decides where the two pages differ.

#include <functional>
#include <string>
#include <vector>

#include "pages/effects/EffectModeOps.h"
#include "pages/effects/EffectTwins.h"
#include "shell/page/BasePageState.h"

namespace luxa::pages {

class EffectListPageState final : public shell::BasePageState {
public:
    // What the page shows outside its own drawing.
    struct ViewHooks {
        std::function<void(const model::ModeEntry& entry, bool isEdit, int index)> openEditor;
        // The card of the entry at `index` slides out.
        std::function<void(int index)> playRemoveAnimation;
        std::function<void()> reloadAllItems;
        std::function<void()> replayListAnimation;
    };

    EffectListPageState(const EffectTwin& twin, shell::LanguageState& language, Scheduler& scheduler,
                        EffectModeOps* ops);

    void setViewHooks(ViewHooks hooks) { hooks_ = std::move(hooks); }

    // --- what the view reads ---
    const EffectTwin& twin() const { return twin_; }
    const std::vector<model::ModeEntry>& entries() const { return entries_; }
    int builtInCount() const;
    int selectedIndex() const { return selected_; }
    int hoveredIndex() const { return hovered_; }
    bool initialising() const { return initialising_; }
    bool reapplyPending() const { return reapplyPending_; }
    bool isUserEntry(int index) const;
    bool showsAddCard() const;
    bool showsEditAndDelete() const;
    // Cards shown, the add card included.
    int cardCount() const;

    // --- steps ---
    // Reloads the merged list (every build of the page starts with it).
    void rebuildModeCards();
    void tapCard(int index);
    void hoverCard(int index, bool entered);
    void addEntry();
    void editSelected();
    void deleteSelected();
    // The editor was left; `saved` when it saved.
    void onEditorClosed(bool saved, bool isEdit, int index);

protected:
    void initStep() override;
    void onShowPage() override;
    void onClosePage() override;

private:
    // Music: selectMusicMode (index, forced). Scene: selectSceneMode (index).
    void select(int index, bool forced);
    void applyIndex(int index);
    void reapplySelection();
    void finishDelete();

    const EffectTwin& twin_;
    EffectModeOps* ops_;
    ViewHooks hooks_;
    std::vector<model::ModeEntry> entries_;
    int selected_ = -1;
    int hovered_ = -1;
    bool initialising_ = true;
    bool reapplyPending_;
    bool deleting_ = false;
    int deletedIndex_ = -1;
};

}  // namespace luxa::pages
