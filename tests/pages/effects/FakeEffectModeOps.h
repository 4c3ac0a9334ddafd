/*
 * Lets page tests run without an engine or files. A test fills builtIn and user, loadEntries()
 * joins them into list, and the page reads that list through entries(). Saves and deletions change
 * only user, so the page sees them after the next loadEntries(). Calls meant for the engine or the
 * lights just append to log, which keeps their order across different methods.
 */
#pragma once
// A recording stand-in for the program's music or scene operations: built-in and
// user entries in memory (the user list in its file form), the saved index, and
// a log of what reached the lights and the engine.

#include <algorithm>
#include <string>
#include <vector>

#include "model/ModeEntry.h"
#include "pages/effects/EffectModeOps.h"

namespace luxa::pages::test {

// The default colour list holds a single red, so an entry has something to show when a test does
// not care about colours.
inline model::ModeEntry fakeEntry(int id, const std::string& name, std::vector<model::RgbColor> colors = {{255, 0, 0}}) {
    model::ModeEntry entry;
    entry.id = id;
    entry.name = name;
    entry.colors = std::move(colors);
    return entry;
}

class FakeEffectModeOps final : public EffectModeOps {
public:
    bool hasModeController() const override { return controller; }
    void loadEntries() override {
        ++loads;
        // Built-in entries come first, so an index below builtInCount() is a built-in one and the
        // first user entry sits exactly at builtInCount().
        list = builtIn;
        list.insert(list.end(), user.begin(), user.end());
    }
    const std::vector<model::ModeEntry>& entries() const override { return list; }
    int builtInCount() const override { return static_cast<int>(builtIn.size()); }
    model::ModeEntry newEntry() override {
        model::ModeEntry entry = model::newMusicModel();
        // Ids count up from 500, well away from the small ids tests give their own entries, and
        // each call uses one up even if the entry is not saved.
        entry.id = nextId++;
        return entry;
    }
    void setModeKey() override { log.push_back("modeKey"); }
    void enterMode() override { log.push_back("enter"); }
    void applyEntry(const model::ModeEntry& entry) override {
        // Stored as a copy, so later edits to the page's entry do not change what was recorded as
        // applied.
        applied.push_back(entry);
        log.push_back("apply " + entry.name);
    }
    bool saveEntry(const model::ModeEntry& entry) override {
        // A refused write returns before user is touched, so the stored entries stay as they were.
        if (!writable) return false;
        // An entry with a known id is replaced where it stands and keeps its index; a new id goes
        // to the end.
        auto it = std::find_if(user.begin(), user.end(), [&](const auto& e) { return e.id == entry.id; });
        if (it != user.end()) {
            *it = entry;
        } else {
            user.push_back(entry);
        }
        return true;
    }
    void deleteEntry(int id) override {
        // The id is recorded even when no user entry has it, so a test can see the request itself.
        deleted.push_back(id);
        std::erase_if(user, [id](const auto& e) { return e.id == id; });
    }
    int savedIndex() const override { return saved; }
    void saveIndex(int index) override {
        saved = index;
        savedIndexes.push_back(index);
    }
    void installEditorController() override { log.push_back("install"); }
    void restoreEditorController() override { log.push_back("restore"); }

    // The user entries as they would stand in the file.
    model::Json userFile() const {
        std::vector<model::MusicModeEntry> typed;
        for (const auto& e : user) {
            model::MusicModeEntry m;
            // Only the shared base part is copied over, because the serializer takes the music
            // type; the fields that type adds keep their defaults.
            static_cast<model::ModeEntry&>(m) = e;
            typed.push_back(m);
        }
        return model::serializeModeEntries(std::span<const model::MusicModeEntry>(typed));
    }
    std::vector<std::string> appliedNames() const {
        std::vector<std::string> names;
        for (const auto& e : applied) names.push_back(e.name);
        return names;
    }

    bool controller = true;
    bool writable = true;
    int saved = 0;
    int nextId = 500;
    int loads = 0;
    std::vector<model::ModeEntry> builtIn;
    std::vector<model::ModeEntry> user;
    std::vector<model::ModeEntry> list;
    std::vector<model::ModeEntry> applied;
    // Keeps the history of saves, repeats included, while saved holds just the latest index.
    std::vector<int> savedIndexes;
    std::vector<int> deleted;
    std::vector<std::string> log;
};

}  // namespace luxa::pages::test
