/*
 * Connects the game page to the engine, the stores, the preferences and the elevation binding, and
 * gives a neutral answer where one of them is absent. The constructor settles what is available:
 * the registry is kept if products, stores and the input hook exist too, and the key registration
 * is made along with it. A true hasModeController therefore means the list and activation calls
 * have a registration behind them. Preferences and user game storage work without the engine.
 */
#include "pages/games/ProgramGameModeOps.h"

#include <QCoreApplication>
#include <QTimer>

#include <stdexcept>

#include "engine/controllers/ModeControllerRegistry.h"
#include "engine/workers/GameKeyRegistration.h"
#include "engine/workers/InputHookBinding.h"
#include "model/ConfigStores.h"
#include "model/PreferencesService.h"
#include "model/ProductManager.h"
#include "pages/modes/ScreenModePieces.h"
#include "shell/elevation/ElevationBinding.h"

namespace luxa::pages {

namespace {
// GamePageState starts its speed at the same value, so the page shows the same rate before and
// after loading when nothing is saved.
constexpr double kDefaultGameSyncSpeed = 0.65;
constexpr int kRestartExitDelayMs = 300;

engine::ModeControllerRegistry* findRegistry() {
    try {
        return &engine::ModeControllerRegistry::instance();
    } catch (const std::logic_error&) {
        return nullptr;  // screens and tests of one page run without the engine
    }
}
}  // namespace

// Passing parts replaces the engine, hook and elevation as a group; without them the program's own
// are looked up. The hook is stored before the registry because the registry is accepted only if
// the hook is there, and the registration dereferences the hook, the products and the stores.
ProgramGameModeOps::ProgramGameModeOps(shell::PageContext& context, std::optional<GameEngineParts> parts)
    : context_(context) {
    if (!parts) {
        parts = GameEngineParts{findRegistry(), &engine::InputHookBinding::forThisThread(),
                                [] { return std::make_unique<shell::ElevationBinding>(); }};
    }
    inputHook_ = parts->inputHook;
    elevation_ = std::move(parts->elevation);
    if (context_.services.products != nullptr && context_.services.stores != nullptr && inputHook_ != nullptr) {
        registry_ = parts->registry;
    }
    if (registry_ != nullptr) {
        registration_ = std::make_unique<engine::GameKeyRegistration>(registry_->gameController(),
                                                                      *context_.services.products, *inputHook_);
    }
}

ProgramGameModeOps::~ProgramGameModeOps() = default;

bool ProgramGameModeOps::hasModeController() const { return registry_ != nullptr; }

void ProgramGameModeOps::enterGameMode() {
    if (registry_ == nullptr) return;
    auto& controller = registry_->syncMovieGame();
    // Mode key and capture layout are set before the restart, so the sources come up again with
    // game mode already in place.
    controller.setModeKey(model::kModeGame);
    controller.setCaptureLayout(model::kModeGame, model::ScreenCaptureColorModeEmun::multiGrid);
    controller.restartSources();
}

void ProgramGameModeOps::setMusicSync(bool on) {
    if (registry_ != nullptr) registry_->syncMovieGame().setMusicSync(model::kModeGame, on);
}

void ProgramGameModeOps::loadGameList() {
    // The stores are dereferenced without a check here because a registration exists only if they
    // were present at construction; they must stay set for the life of this object.
    if (registration_ != nullptr) registration_->loadGameList(context_.language.translations(), *context_.services.stores);
}

const std::vector<model::GameModel>& ProgramGameModeOps::gameList() const {
    // The result is a reference, so the fallback has to be a member; a temporary empty vector
    // would be gone when the caller reads it.
    return registration_ != nullptr ? registration_->gameList() : empty_;
}

int ProgramGameModeOps::builtInGameCount() const {
    return registration_ != nullptr ? registration_->builtInGameCount() : 0;
}

bool ProgramGameModeOps::activateGame(int index) {
    return registration_ != nullptr && registration_->activateGame(index);
}

int ProgramGameModeOps::gameIndexOfId(int id) {
    if (registration_ == nullptr) return 0;
    return registration_->gameIndexOfId(id, context_.language.translations(), *context_.services.stores);
}

void ProgramGameModeOps::registerGameKeys(const model::GameModel& game) {
    if (registration_ != nullptr) registration_->registerGameKeys(game);
}

// Changes the store first and the live keys second. An id that is not stored leaves the store as
// it is, but the keys are still dropped if the active game has that id.
void ProgramGameModeOps::deleteUserGame(int id) {
    if (context_.services.stores == nullptr) return;
    auto& store = context_.services.stores->userGameKeyConfigStore();
    for (const auto& game : store.loadGameModes()) {
        if (game.id == id) {
            store.deleteGame(game);
            // Leaving at the first match keeps the loop from walking on through the games after
            // the store has changed.
            break;
        }
    }
    // The hook holds the keys of one game: when that was the deleted one, they go.
    auto* settings = gameSettings();
    // If another game is active its keys stay registered. Once gameModel is empty,
    // GamePageState::loadGameParams falls back to the saved game id.
    if (settings != nullptr && settings->gameModel && settings->gameModel->id == id) {
        if (inputHook_ != nullptr) inputHook_->clearKeyCombinations();
        settings->gameModel.reset();
    }
}

// True means that both the update and the flush went through without an exception, so a failed
// write reaches the caller as false instead of passing through the page.
bool ProgramGameModeOps::saveUserGame(const model::GameModel& game) {
    if (context_.services.stores == nullptr) return false;
    try {
        auto& store = context_.services.stores->userGameKeyConfigStore();
        store.upsertGame(game);
        store.flush();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The pointer leads into the current mode attribute, so writes such as the page's smoothing take
// effect there directly. Fetch it again for each use rather than keeping it, as the current
// attribute may be another one later.
model::GameModeSettings* ProgramGameModeOps::gameSettings() {
    if (context_.services.products == nullptr) return nullptr;
    auto* attribute = context_.services.products->currentModeAttribute();
    return attribute != nullptr ? &attribute->gameSettings : nullptr;
}

IllustrationChoice ProgramGameModeOps::illustration() {
    auto* products = context_.services.products;
    return products != nullptr ? chooseIllustration(*products) : IllustrationChoice{};
}

double ProgramGameModeOps::gameSyncSpeed() const {
    auto* prefs = context_.services.preferences;
    // A configuration without the key runs at the Normal option, which the row shows.
    if (prefs == nullptr || !prefs->getPreference("gameSyncSpeed")) return kDefaultGameSyncSpeed;
    return prefs->getGameSyncSpeed();
}

bool ProgramGameModeOps::isGameSyncMusic() const {
    return context_.services.preferences != nullptr && context_.services.preferences->getIsGameSyncMusic();
}

int ProgramGameModeOps::gameId() const {
    return context_.services.preferences != nullptr ? context_.services.preferences->getGameId() : 0;
}

bool ProgramGameModeOps::isGameInitTip() const {
    return context_.services.preferences != nullptr && context_.services.preferences->getIsGameInitTip();
}

void ProgramGameModeOps::saveGameSyncSpeed(double rate) {
    if (context_.services.preferences != nullptr) context_.services.preferences->saveGameSyncSpeed(rate);
}

// Returns the state the switch should show, which may differ from the one asked for. If on is
// requested, the save is not confirmed and the preference reads back false, the result is false.
// Without preferences the request is returned as it came.
bool ProgramGameModeOps::saveIsGameSyncMusic(bool on) {
    auto* prefs = context_.services.preferences;
    if (prefs == nullptr) return on;
    prefs->saveIsGameSyncMusic(on);
    return prefs->store().confirmSaved() ? on : prefs->getIsGameSyncMusic();
}

void ProgramGameModeOps::saveGameId(int id) {
    if (context_.services.preferences != nullptr) context_.services.preferences->saveGameId(id);
}

void ProgramGameModeOps::clearGameInitTip() {
    if (context_.services.preferences != nullptr) context_.services.preferences->clearGameInitTip();
}

// A binding is made for this one call and destroyed after it. A missing factory or an exception
// counts as not elevated, so the page may then offer its administrator tip.
bool ProgramGameModeOps::isElevated() {
    if (!elevation_) return false;
    try {
        return elevation_()->isElevated();
    } catch (const std::exception&) {
        return false;
    }
}

bool ProgramGameModeOps::restartElevated() {
    if (!elevation_) return false;
    try {
        const std::string executable = QCoreApplication::applicationFilePath().toStdString();
        // The program quits only after the elevated start has succeeded. On false it keeps running
        // and GamePageState shows a message instead.
        if (!elevation_()->startElevated(executable)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // The quit is queued on the event loop, so this method returns true first and the program goes
    // on for 300 ms before it ends.
    QTimer::singleShot(kRestartExitDelayMs, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    return true;
}

}  // namespace luxa::pages
