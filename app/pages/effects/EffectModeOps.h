#pragma once
// What the music and scene pages ask of the program: the merged entry list of
// their controller, the mode key, the running effect, the user's store and the
// saved selection. One adapter per twin; every call is on the main thread. The
// program's adapter sits over the engine and the stores; tests give a fake.

#include <vector>

#include "model/ModeEntry.h"

namespace luxa::pages {

class EffectModeOps {
public:
    virtual ~EffectModeOps() = default;

    // False without the twin's mode controller: the list then has no entries
    // and the editor previews nothing.
    virtual bool hasModeController() const = 0;

    // Rebuilds the merged list: the built-in entries (names translated), then
    // the user's.
    virtual void loadEntries() = 0;
    virtual const std::vector<model::ModeEntry>& entries() const = 0;
    virtual int builtInCount() const = 0;
    // A new entry with the defaults and an id no stored entry has.
    virtual model::ModeEntry newEntry() = 0;

    // The mode key of the current device ("MUSIC" or "SCENE").
    virtual void setModeKey() = 0;
    // Music: the mode key and the audio worker as the modes need it. Scene: the
    // current effects stopped and the mode key.
    virtual void enterMode() = 0;
    // Configures and starts the effect of the current device from the entry.
    virtual void applyEntry(const model::ModeEntry& entry) = 0;

    // Puts the entry into the user store; false when it did not reach the disk.
    virtual bool saveEntry(const model::ModeEntry& entry) = 0;
    // Removes the user entry with `id`; nothing when there is none.
    virtual void deleteEntry(int id) = 0;

    virtual int savedIndex() const = 0;
    virtual void saveIndex(int index) = 0;

    // The music editor's own mode controller on the music source while the
    // editor is open; restore puts back the one that was there. Nothing for scenes.
    virtual void installEditorController() = 0;
    virtual void restoreEditorController() = 0;
};

}  // namespace luxa::pages
