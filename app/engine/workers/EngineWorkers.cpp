#include "engine/workers/EngineWorkers.h"

#include <exception>
#include <utility>

#include "model/DebugPrint.h"
#include "model/ErrorLog.h"

namespace luxa::engine {

namespace {
constexpr const char* kExeSuffix = ".exe";

// A game whose icon could not be saved is watched all the same: the icon only
// decorates the settings list.
bool isUsable(const model::GamePreference& game) { return !game.exeName.empty(); }

std::string withoutExeSuffix(std::string name) {
    const std::string suffix = kExeSuffix;
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    return name;
}
}  // namespace

void PollingWorker::onTick() {
    if (isPause()) return;
    try {
        step();
    } catch (...) {
        model::reportError(std::current_exception(), threadName() + " tick");
    }
}

// --- key worker ---

KeyBoardMouseTaskThread::KeyBoardMouseTaskThread(InputHookBinding::Opener opener)
    : PollingWorker(kKeyWorkerName), opener_(std::move(opener)) {
    setIntervalMs(kIntervalMs);
}

KeyBoardMouseTaskThread::KeyBoardMouseTaskThread(const KeyBoardMouseTaskThread& other)
    : PollingWorker(other), opener_(other.opener_) {}

std::unique_ptr<device::WorkerThread> KeyBoardMouseTaskThread::clone() const {
    return std::make_unique<KeyBoardMouseTaskThread>(*this);
}

InputHookBinding& KeyBoardMouseTaskThread::binding() {
    if (!binding_) binding_ = std::make_unique<InputHookBinding>(opener_);
    return *binding_;
}

void KeyBoardMouseTaskThread::keyTick() {
    const int result = binding().readKeyResult();
    if (result >= 0) sendToMain(result);
}

// --- audio worker ---

AudioFftThread::AudioFftThread(AudioCaptureBinding::Opener opener)
    : PollingWorker(kAudioWorkerName), opener_(std::move(opener)) {
    setIntervalMs(kIntervalMs);
}

AudioFftThread::AudioFftThread(const AudioFftThread& other) : PollingWorker(other), opener_(other.opener_) {}

std::unique_ptr<device::WorkerThread> AudioFftThread::clone() const { return std::make_unique<AudioFftThread>(*this); }

AudioCaptureBinding& AudioFftThread::binding() {
    if (!binding_) binding_ = std::make_unique<AudioCaptureBinding>(opener_);
    return *binding_;
}

void AudioFftThread::onResume() {
    try {
        binding().startAudioCapture();
    } catch (...) {
        sendToMain(std::string(kNoAudioOutput));  // no library to capture with
        throw;
    }
    if (binding().state() == -1) sendToMain(std::string(kNoAudioOutput));
}

void AudioFftThread::audioTick() {
    const int level = binding().readAudioLevel();
    if (level >= 0) sendToMain(level);
}

// --- process watch ---

ListenExeRunningThread::ListenExeRunningThread(model::ConfigFolders folders, ProcessWatchBinding::Opener opener)
    : PollingWorker(kListenExeRunningThread), folders_(std::move(folders)), opener_(std::move(opener)) {
    setIntervalMs(kIntervalMs);
}

ListenExeRunningThread::ListenExeRunningThread(const ListenExeRunningThread& other)
    : PollingWorker(other), folders_(other.folders_), opener_(other.opener_), lastMatches_(other.lastMatches_) {}

std::unique_ptr<device::WorkerThread> ListenExeRunningThread::clone() const {
    return std::make_unique<ListenExeRunningThread>(*this);
}

ProcessWatchBinding& ListenExeRunningThread::binding() {
    if (!binding_) binding_ = std::make_unique<ProcessWatchBinding>(opener_);
    return *binding_;
}

void ListenExeRunningThread::startTask() {
    // The worker thread's own preferences and stores, never the main thread's.
    // The first tick reads the file again, once its stamp is taken.
    gamePreferences_ = std::make_unique<WorkerGamePreferences>(folders_);
    preferencesFile_.emplace(gamePreferences_->store.path());
    PollingWorker::startTask();
}

void ListenExeRunningThread::takeAutoGames() {
    GamePreferencesController& preferences = gamePreferences_->controller;
    preferences.reloadAutoGames();
    watchedNames_.clear();
    for (const auto& game : preferences.autoGames) {
        if (!isUsable(game)) continue;
        // A game run through a compatibility layer shows as "name.exe", a native
        // one under its own file name (which its entry keeps as it is).
        watchedNames_.push_back(game.exeName + kExeSuffix);
        watchedNames_.push_back(game.exeName);
    }
}

void ListenExeRunningThread::exeWatchTick() {
    if (gamePreferences_ == nullptr || !preferencesFile_) {
        throw std::logic_error("the game preferences are not set yet");
    }
    // The settings page of the main thread may have changed the file; read it
    // again only then: a large file that stays as it is costs nothing.
    if (preferencesFile_->changed()) {
        try {
            gamePreferences_->store.load();
            takeAutoGames();
        } catch (...) {
            preferencesFile_->forget();
            throw;
        }
    }

    // Nothing to look for: no process scan, and nothing counts as running.
    std::vector<std::string> running =
        watchedNames_.empty() ? std::vector<std::string>{} : binding().findRunningExes(watchedNames_);
    if (running.empty()) {
        lastMatches_.clear();
        return;
    }
    for (auto& name : running) name = withoutExeSuffix(std::move(name));
    model::GamePreference candidate = findNewlyStartedGame(running);
    if (isUsable(candidate)) sendToMain(std::move(candidate));
}

model::GamePreference ListenExeRunningThread::findNewlyStartedGame(const std::vector<std::string>& running) {
    std::vector<model::GamePreference> matches;
    static const std::vector<model::GamePreference> kNone;
    const auto& autoGames = gamePreferences_ != nullptr ? gamePreferences_->controller.autoGames : kNone;
    for (const auto& game : autoGames) {
        if (!isUsable(game)) continue;
        for (const auto& name : running) {
            if (name == game.exeName) {
                matches.push_back(game);
                break;
            }
        }
    }
    model::GamePreference result;
    for (const auto& match : matches) {
        bool seenBefore = false;
        for (const auto& last : lastMatches_) seenBefore = seenBefore || last.exeName == match.exeName;
        if (!seenBefore) {
            model::debugPrint("自动触发--存在新的 " + match.exeName);
            result = match;
            break;
        }
    }
    lastMatches_ = std::move(matches);
    return result;
}

// --- registration ---

void registerWorkers(device::WorkerRegistry& registry, const EngineWorkerFactories& factories) {
    const std::pair<const char*, const WorkerFactory*> order[] = {
        {kDeviceCommunicateThread, &factories.deviceCommunicateThread},
        {kListenExeRunningThread, &factories.listenExeRunningThread},
        {kScreenWorkerName, &factories.screenThemeColorThread},
        {kKeyWorkerName, &factories.keyBoardMouseTaskThread},
        {kAudioWorkerName, &factories.audioFftThread},
    };
    for (const auto& [name, factory] : order) {
        if (registry.findWorker(name) != nullptr) continue;
        std::unique_ptr<device::WorkerThread> worker = *factory ? (*factory)() : nullptr;
        if (!worker) {
            model::debugPrint(std::string("no worker to register for ") + name);
            continue;
        }
        // Every worker object starts paused; it is spawned paused.
        registry.registerWorker(std::move(worker));
    }
}

}  // namespace luxa::engine
