/*
 * Carries out the music and scene pages' actions on the running program, taking the music or the
 * scene branch by the twin's kind. loadEntries fills the engine's source and a plain copy of the
 * same merged list; newEntry avoids the ids in that copy and savedIndex passes on its size, so the
 * load belongs before both. Entries are handed out as the shared base type and turned back into
 * the kind's own type just before a store or the effects receive them. The editor's controller is
 * swapped in for music alone and swapped out again by the destructor at the latest.
 */
#include "pages/effects/ProgramEffectModeOps.h"

#include <algorithm>
#include <exception>

#include "engine/controllers/ModeControllerRegistry.h"
#include "model/ConfigStores.h"
#include "model/ErrorLog.h"
#include "model/MergedModeLists.h"
#include "model/PreferencesService.h"
#include "pages/home/LightingHooks.h"

namespace luxa::pages {

namespace {

// Builds a music or scene entry around a plain one. Only the base part is assigned; whatever the
// derived type adds keeps the value from its default construction.
template <class Entry>
Entry typed(const model::ModeEntry& entry) {
    Entry typedEntry;
    static_cast<model::ModeEntry&>(typedEntry) = entry;
    return typedEntry;
}

// Copies typed entries into the base type, which slices off anything the derived type adds; typed
// cannot bring that back.
template <class Entry>
std::vector<model::ModeEntry> plain(const std::vector<Entry>& entries) {
    return {entries.begin(), entries.end()};
}

}  // namespace

// An explicit registry wins, then the context's, then the installed engine's. registry_ is set
// only when the stores exist too, so a non-null registry_ also promises the stores that
// loadEntries dereferences without a check.
ProgramEffectModeOps::ProgramEffectModeOps(const EffectTwin& twin, shell::PageContext& context,
                                           engine::ModeControllerRegistry* registry)
    : twin_(twin), context_(context) {
    if (registry == nullptr) registry = context.services.modeControllers;
    if (registry == nullptr) registry = lightingEngine();
    if (context_.services.stores != nullptr) registry_ = registry;
}

// A swapped-in controller must not stay in the registry once this object is gone, so the registry
// has to be alive here. Without a swap the call does nothing.
ProgramEffectModeOps::~ProgramEffectModeOps() { restoreEditorController(); }

bool ProgramEffectModeOps::hasModeController() const { return registry_ != nullptr; }

// The previous load is dropped first, so without a registry the list is empty and has no built-in
// entries.
void ProgramEffectModeOps::loadEntries() {
    entries_.clear();
    builtInCount_ = 0;
    if (registry_ == nullptr) return;
    auto& stores = *context_.services.stores;
    const auto translate = [this](const std::string& key) { return context_.language.translate(key); };
    // A user file that cannot be read leaves the built-in entries shown; the
    // store has already reported it.
    if (twin_.kind == EffectKind::music) {
        // Declared outside the try, so whatever was merged before an exception is still there to
        // be shown.
        model::MergedModeList<model::MusicModeEntry> merged;
        try {
            model::loadMergedMusicModes(merged, translate, stores);
        } catch (const model::ConfigParseError&) {
            // The store has told it, naming the file.
        } catch (const std::exception&) {
            model::reportError(std::current_exception(), "music list");
        }
        // The engine's source and entries_ get the same list in the same order with the same
        // built-in count, so an index chosen on the page means the same entry in the engine.
        auto& source = registry_->musicController();
        source.musicModes = merged.entries;
        source.builtInCount = merged.builtInCount;
        entries_ = plain(merged.entries);
        builtInCount_ = merged.builtInCount;
    } else {
        model::MergedModeList<model::SceneModeEntry> merged;
        try {
            model::loadMergedSceneModes(merged, translate, stores);
        } catch (const model::ConfigParseError&) {
            // The store has told it, naming the file.
        } catch (const std::exception&) {
            model::reportError(std::current_exception(), "scene list");
        }
        auto& source = registry_->sceneController();
        source.sceneModes = merged.entries;
        source.builtInCount = merged.builtInCount;
        entries_ = plain(merged.entries);
        builtInCount_ = merged.builtInCount;
    }
}

model::ModeEntry ProgramEffectModeOps::newEntry() {
    model::ModeEntry entry = twin_.kind == EffectKind::music ? model::ModeEntry(model::newMusicModel())
                                                             : model::ModeEntry(model::newSceneModel());
    // Unique among every entry shown and every entry of the user's file, so a
    // save can never replace another entry.
    std::vector<int> taken;
    // Duplicates in taken do no harm, as it is only searched. Without a registry entries_ is
    // empty, yet the ids of the file are still collected when there are stores.
    for (const auto& other : entries_) taken.push_back(other.id);
    if (context_.services.stores != nullptr) {
        try {
            if (twin_.kind == EffectKind::music) {
                for (const auto& other : context_.services.stores->userMusicConfigStore().parseRecords())
                    taken.push_back(other.id);
            } else {
                for (const auto& other : context_.services.stores->userSceneConfigStore().parseRecords())
                    taken.push_back(other.id);
            }
        } catch (const std::exception&) {
            // An unreadable file has no ids to avoid.
        }
    }
    // The test tells whether an id is in use: with 4 and 9 taken it answers true for 4 and false
    // for 5.
    entry.id = model::drawEntryId([&taken](int id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); });
    return entry;
}

// Sets the key and nothing more, unlike enterMode, which also checks the music mode or stops
// running effects.
void ProgramEffectModeOps::setModeKey() {
    if (registry_ == nullptr) return;
    if (twin_.kind == EffectKind::music) {
        registry_->musicMode().setModeKey(twin_.modeKey);
    } else {
        registry_->sceneMode().setModeKey(twin_.modeKey);
    }
}

void ProgramEffectModeOps::enterMode() {
    if (registry_ == nullptr) return;
    if (twin_.kind == EffectKind::music) {
        // The key goes in before the check, so the check already runs under this page's key.
        registry_->musicMode().setModeKey(twin_.modeKey);
        registry_->musicMode().checkMusicModeActive();
        return;
    }
    // Scene stops what is running before it sets its key; the effects service may be absent, and
    // then only the key is set.
    if (auto* effects = registry_->services().effects) effects->stopCurrentEffects();
    registry_->sceneMode().setModeKey(twin_.modeKey);
}

void ProgramEffectModeOps::applyEntry(const model::ModeEntry& entry) {
    if (registry_ == nullptr) return;
    auto* effects = registry_->services().effects;
    if (effects == nullptr) return;
    if (twin_.kind == EffectKind::music) {
        effects->applyMusicEntry(typed<model::MusicModeEntry>(entry));
    } else {
        effects->applySceneEntry(typed<model::SceneModeEntry>(entry));
    }
}

// True only when the store's flush reports success. Missing stores, a failed flush and an
// exception all give false; the exception is also reported here, so the caller has just the result
// to handle.
bool ProgramEffectModeOps::saveEntry(const model::ModeEntry& entry) {
    if (context_.services.stores == nullptr) return false;
    try {
        if (twin_.kind == EffectKind::music) {
            auto& store = context_.services.stores->userMusicConfigStore();
            store.upsertMusicMode(typed<model::MusicModeEntry>(entry));
            return store.flushAndCheck();
        }
        auto& store = context_.services.stores->userSceneConfigStore();
        store.upsertSceneMode(typed<model::SceneModeEntry>(entry));
        return store.flushAndCheck();
    } catch (const std::exception&) {
        model::reportError(std::current_exception(), "saving an effect");
        return false;
    }
}

// The stores delete by a typed entry, so a blank one is made with only its id set. A failure is
// reported but not returned to the caller.
void ProgramEffectModeOps::deleteEntry(int id) {
    if (context_.services.stores == nullptr) return;
    try {
        if (twin_.kind == EffectKind::music) {
            model::MusicModeEntry entry;
            entry.id = id;
            context_.services.stores->userMusicConfigStore().deleteMusicMode(entry);
        } else {
            model::SceneModeEntry entry;
            entry.id = id;
            context_.services.stores->userSceneConfigStore().deleteSceneMode(entry);
        }
    } catch (const std::exception&) {
        model::reportError(std::current_exception(), "deleting an effect");
    }
}

// The size of the loaded list goes along with the request, so it is 0 before loadEntries. Without
// preferences the answer is index 0.
int ProgramEffectModeOps::savedIndex() const {
    auto* prefs = context_.services.preferences;
    if (prefs == nullptr) return 0;
    const int count = static_cast<int>(entries_.size());
    return twin_.kind == EffectKind::music ? prefs->getMusicIndexKey(count) : prefs->getSceneIndex(count);
}

void ProgramEffectModeOps::saveIndex(int index) {
    auto* prefs = context_.services.preferences;
    if (prefs == nullptr) return;
    if (twin_.kind == EffectKind::music) {
        prefs->saveMusicIndex(index);
    } else {
        prefs->saveSceneIndex(index);
    }
}

// For music only, and at most once until restored: a second install would take the editor's own
// controller for the previous one and lose the original.
void ProgramEffectModeOps::installEditorController() {
    if (registry_ == nullptr || twin_.kind != EffectKind::music || editorControllerIn_) return;
    auto& source = registry_->musicController();
    previousController_.reset();
    // The shared pointer is copied before the name is taken over, which keeps the old controller
    // alive for the restore. If no controller has the name, previousController_ stays null.
    for (const auto& [name, controller] : source.controllers()) {
        if (name == engine::kMusicModeControllerName) previousController_ = controller;
    }
    source.addModeController(engine::kMusicModeControllerName,
                             std::make_shared<engine::MusicModeController>(registry_->services(), source));
    editorControllerIn_ = true;
}

// Puts the earlier controller back or, where there was none, frees the name. Clearing the flag
// makes a second call, such as the destructor's after an explicit one, do nothing.
void ProgramEffectModeOps::restoreEditorController() {
    if (!editorControllerIn_ || registry_ == nullptr) return;
    editorControllerIn_ = false;
    auto& source = registry_->musicController();
    if (previousController_) {
        source.addModeController(engine::kMusicModeControllerName, previousController_);
    } else {
        source.removeModeController(engine::kMusicModeControllerName);
    }
    previousController_.reset();
}

}  // namespace luxa::pages
