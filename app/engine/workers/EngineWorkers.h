#pragma once
// The engine's worker threads: registration of all five workers, and the three
// that poll the outside libraries.
//
//   KeyBoardMouseTaskThread  every 60 ms: the result of a completed key set
//                            (int >= 0) to the listener "GameController"
//   AudioFftThread           every 100 ms: the audio output level (int >= 0) to
//                            "MusicController"; when a resume finds no sound
//                            output to capture, kNoAudioOutput once
//   ListenExeRunningThread   every 1000 ms: a newly started auto-game (a
//                            GamePreference) to "MainPage"
//
// Keys are polled faster than the level so that a key effect starts within a
// frame of the press; the level feeds effects that change more slowly. The device
// thread keeps the base 60 ms.
//
// Each worker's copy in its thread makes its own binding (and library handle) on
// first use; nothing of it is shared with the main thread. A tick of a paused
// worker does nothing; an error in a tick is printed and the timer goes on.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/DeviceCommunicateThread.h"
#include "device/WorkerRegistry.h"
#include "device/WorkerThread.h"
#include "engine/workers/AudioCaptureBinding.h"
#include "engine/EngineServices.h"
#include "engine/controllers/Sources.h"
#include "engine/sampling/ScreenThemeColorThread.h"
#include "engine/workers/InputHookBinding.h"
#include "engine/workers/ProcessWatchBinding.h"
#include "files/FileStamp.h"
#include "model/ConfigStores.h"
#include "model/GamePreference.h"

namespace luxa::engine {

// A worker whose periodic step polls something: skips the step while paused and
// prints any error of it as the thread name, " -异常= " and the error.
class PollingWorker : public device::WorkerThread {
public:
    using WorkerThread::WorkerThread;

protected:
    PollingWorker(const PollingWorker&) = default;
    void onTick() final;
    virtual void step() = 0;
};

class KeyBoardMouseTaskThread final : public PollingWorker {
public:
    static constexpr int kIntervalMs = 60;

    explicit KeyBoardMouseTaskThread(InputHookBinding::Opener opener = {});
    KeyBoardMouseTaskThread(const KeyBoardMouseTaskThread& other);
    std::unique_ptr<WorkerThread> clone() const override;

    // Sends the result of a completed key set, if any.
    void keyTick();

protected:
    void onResume() override { binding().initInputHook(); }
    void onStop() override { binding().stopInputHook(); }
    void step() override { keyTick(); }

private:
    InputHookBinding& binding();

    InputHookBinding::Opener opener_;
    std::unique_ptr<InputHookBinding> binding_;
};

// What the audio worker sends its listeners when a resume could not start the
// capture (no sound server): the lights of music mode stay dark, and the window
// says why. Once a resume, so once each time the music is wanted again.
inline constexpr const char* kNoAudioOutput = "noAudioOutput";

class AudioFftThread final : public PollingWorker {
public:
    static constexpr int kIntervalMs = 100;

    explicit AudioFftThread(AudioCaptureBinding::Opener opener = {});
    AudioFftThread(const AudioFftThread& other);
    std::unique_ptr<WorkerThread> clone() const override;

    // Sends the current level, if there is one.
    void audioTick();

protected:
    void onResume() override;
    void onPause() override { binding().stopAudioCapture(); }
    void onStop() override { binding().killAudioCapture(); }
    void step() override { audioTick(); }

private:
    AudioCaptureBinding& binding();

    AudioCaptureBinding::Opener opener_;
    std::unique_ptr<AudioCaptureBinding> binding_;
};

// The game preferences of the process watch's own thread: its own stores over
// the program's folders, its store of gamePreferencesConfig.json and the
// controller over it. Made in the worker thread; never shared with another.
struct WorkerGamePreferences {
    explicit WorkerGamePreferences(const model::ConfigFolders& folders)
        : stores(folders), store(stores.gamePreferencesStore()), controller(store) {}

    model::ConfigStores stores;
    model::GamePreferencesStore& store;
    GamePreferencesController controller;
};

class ListenExeRunningThread final : public PollingWorker {
public:
    static constexpr int kIntervalMs = 1000;

    // `folders` hold the game preferences file the worker reads in its own
    // thread; `opener` the process library.
    explicit ListenExeRunningThread(model::ConfigFolders folders, ProcessWatchBinding::Opener opener = {});
    ListenExeRunningThread(const ListenExeRunningThread& other);
    std::unique_ptr<WorkerThread> clone() const override;

    // Reloads the auto-games when their file changed, asks which of them run and
    // sends a newly started one.
    void exeWatchTick();
    // The first auto-game among `running` (names without ".exe") that was not
    // running at the previous call; an empty GamePreference when there is none.
    model::GamePreference findNewlyStartedGame(const std::vector<std::string>& running);

    const std::vector<model::GamePreference>& lastMatches() const { return lastMatches_; }
    // The worker's game preferences; made when the task starts.
    WorkerGamePreferences* gamePreferences() const { return gamePreferences_.get(); }

protected:
    void startTask() override;
    void step() override { exeWatchTick(); }

private:
    ProcessWatchBinding& binding();
    // The auto-games of the store and the names to ask for.
    void takeAutoGames();

    model::ConfigFolders folders_;
    ProcessWatchBinding::Opener opener_;
    std::unique_ptr<ProcessWatchBinding> binding_;
    std::unique_ptr<WorkerGamePreferences> gamePreferences_;
    std::optional<files::FileChangeWatch> preferencesFile_;
    // The names asked for: both spellings of every usable auto-game.
    std::vector<std::string> watchedNames_;
    std::vector<model::GamePreference> lastMatches_;
};

// Makes one worker object; a factory that is empty, or returns null, registers
// nothing under its name.
using WorkerFactory = std::function<std::unique_ptr<device::WorkerThread>()>;

struct EngineWorkerFactories {
    WorkerFactory deviceCommunicateThread = [] { return std::make_unique<device::DeviceCommunicateThread>(); };
    WorkerFactory screenThemeColorThread = [] { return std::make_unique<ScreenThemeColorThread>(); };
    WorkerFactory listenExeRunningThread = [] {
        return std::make_unique<ListenExeRunningThread>(model::ConfigFolders::fromPaths());
    };
    WorkerFactory keyBoardMouseTaskThread = [] { return std::make_unique<KeyBoardMouseTaskThread>(); };
    WorkerFactory audioFftThread = [] { return std::make_unique<AudioFftThread>(); };
};

// Registers and spawns the five workers in the order DeviceCommunicateThread,
// ListenExeRunningThread, ScreenThemeColorThread, KeyBoardMouseTaskThread,
// AudioFftThread. A name already registered is skipped (its factory is not
// called). Every worker starts paused.
void registerWorkers(device::WorkerRegistry& registry, const EngineWorkerFactories& factories = {});


}  // namespace luxa::engine
