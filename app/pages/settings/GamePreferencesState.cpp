/*
 * Keeps the rows of the game preference page: the saved entries and the list of games they can
 * point to. Edits change the entry in memory, write it through upsert() and refresh the page; when
 * the save fails, both lists are read again so the rows match the file. Rows are addressed by
 * position in entries_, so a position holds only until the list is rebuilt or a row is deleted.
 */
#include "pages/settings/GamePreferencesState.h"

#include <exception>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"
#include "model/MergedModeLists.h"

namespace luxa::pages {

namespace {
constexpr double kNewEntrySpeedRate = 0.65;

bool endsWithExe(const std::string& name) {
    static constexpr std::string_view kSuffix = ".exe";
    if (name.size() < kSuffix.size()) return false;
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
        char c = name[name.size() - kSuffix.size() + i];
        // Folds ASCII capitals only, so "GAME.EXE" matches without depending on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kSuffix[i]) return false;
    }
    return true;
}
}  // namespace

std::string exeNameOf(const std::string& fileName) {
    // "Racer.EXE" gives "Racer" and "notes.txt" stays whole. A bare ".exe" gives an empty name,
    // which addGameExecutable() refuses.
    if (!endsWithExe(fileName)) return fileName;
    return fileName.substr(0, fileName.size() - 4);
}

GamePreferencesState::GamePreferencesState(shell::PageContext& context, GamePreferencesParts parts)
    : BasePageState("GamePreferencesPageState", context.language, context.scheduler), parts_(std::move(parts)) {}

void GamePreferencesState::onShowPage() {
    // Put off to a timer, so the entries are looked at when it fires and not while the page is
    // being shown.
    timers().afterReplacing("replay", luxa::Millis(0), [this] {
        if (!entries_.empty() && parts_.replayListAnimation) parts_.replayListAnimation();
    });
}

void GamePreferencesState::rebuildGamePreferenceList() {
    // A damaged file shows as an empty list; the store keeps it aside.
    try {
        entries_ = parts_.stores.gamePreferencesStore().parseGamePreferences();
    } catch (const model::ConfigParseError&) {
        entries_.clear();  // told by the store, naming the file
    } catch (const std::exception& error) {
        model::reportError(std::current_exception(), "game preferences");
        entries_.clear();
    }
    // Read in a block of its own, so a damaged preference file does not empty the game list, nor
    // the reverse. Names pass through the current language as the lists are merged.
    try {
        model::MergedModeList<model::GameModel> merged;
        const auto& lang = language();
        games_ = model::loadMergedModes(
            merged, [&lang](const std::string& name) { return lang.translate(name); },
            parts_.stores.defaultGameKeyConfigStore(), parts_.stores.userGameKeyConfigStore());
    } catch (const model::ConfigParseError&) {
        games_.clear();  // told by the store, naming the file
    } catch (const std::exception&) {
        model::reportError(std::current_exception(), "game list");
        games_.clear();
    }
}

std::vector<std::string> GamePreferencesState::gameNames() const {
    std::vector<std::string> names;
    for (const auto& game : games_) names.push_back(game.name);
    return names;
}

int GamePreferencesState::gameIndexOfId(int id) const {
    if (games_.empty()) return -1;
    for (std::size_t i = 0; i < games_.size(); ++i) {
        if (games_[i].id == id) return static_cast<int>(i);
    }
    // An id that no game carries falls back to the first game. With ids 3, 5 and 9, id 5 gives 1
    // and id 7 gives 0; -1 is left for an empty list.
    return 0;
}

std::string GamePreferencesState::gameNameOfId(int id) const {
    const int index = gameIndexOfId(id);
    return index < 0 ? std::string() : games_[static_cast<std::size_t>(index)].name;
}

// The argument is often an element of entries_, which the rebuild below replaces, so it must not
// be read after that call.
void GamePreferencesState::upsert(const model::GamePreference& entry) {
    auto& store = parts_.stores.gamePreferencesStore();
    store.upsertGamePreference(entry);
    // A save that did not reach the disk (a read-only or full folder) is told by
    // the file notice; the rows then show the file, not the wish.
    // (The list is parsed again, so the store's own copy forgets the wish too.)
    if (!store.confirmSaved()) rebuildGamePreferenceList();
}

void GamePreferencesState::setAutoGame(std::size_t entry, bool value) {
    if (entry >= entries_.size()) return;
    entries_[entry].isAutoGame = value;
    upsert(entries_[entry]);
    refreshIfMounted();
}

void GamePreferencesState::setMusicSync(std::size_t entry, bool value) {
    if (entry >= entries_.size()) return;
    entries_[entry].isMusicSync = value;
    upsert(entries_[entry]);
    refreshIfMounted();
}

void GamePreferencesState::chooseGame(std::size_t entry, int gameId) {
    if (entry >= entries_.size()) return;
    // Only positive ids are stored. Any other choice leaves the entry as it was, and the refresh
    // still runs so the row shows the kept game.
    if (gameId > 0) {
        entries_[entry].gameModeId = gameId;
        upsert(entries_[entry]);
    }
    refreshIfMounted();
}

void GamePreferencesState::deleteGamePreference(std::size_t entry) {
    if (entry >= entries_.size()) return;
    // The store needs the entry itself, so the row is erased only afterwards.
    parts_.stores.gamePreferencesStore().deleteGamePreference(entries_[entry]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(entry));
    refreshIfMounted();
}

void GamePreferencesState::addGameExecutable() {
    if (!parts_.chooseExecutable) return;
    const std::optional<ChosenFile> chosen = parts_.chooseExecutable();
    // No chosen file ends the action without a notice.
    if (!chosen) return;
    // The exact reason goes to the debug output, while the user sees one translated message. Both
    // uses come before the entry is stored, so a failure leaves the list untouched.
    auto fail = [this](const std::string& why) {
        model::debugPrint("game not added: " + why);
        if (parts_.notify) parts_.notify(language().translate("addGameFailed"));
    };
    model::GamePreference entry;
    entry.exeName = exeNameOf(chosen->fileName);
    if (entry.exeName.empty()) return fail("no file name in " + chosen->path);
    std::string why;
    const std::optional<std::string> icon = parts_.icons.saveExecutableIcon(chosen->path, why);
    // Only a missing answer counts as failure; an empty path is accepted and the game is added
    // with no icon.
    if (!icon) return fail(why);
    entry.exeImgPath = *icon;
    entry.isAutoGame = false;
    entry.speedRate = kNewEntrySpeedRate;
    entry.gameModeId = 0;
    entry.isMusicSync = false;
    upsert(entry);
    // Reads the list back from the store, so the new row appears where the store keeps it.
    rebuildGamePreferenceList();
    if (parts_.replayListAnimation) parts_.replayListAnimation();
    refreshIfMounted();
}

}  // namespace luxa::pages
