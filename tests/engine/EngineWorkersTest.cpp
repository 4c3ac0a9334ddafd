// The key, audio and process watch workers: their bindings' state machines
// against recording fakes of the libraries, the workers' ticks on a fake
// scheduler, and the registration of all five workers.

#include <gtest/gtest.h>

#include "FakeOutsideLibraries.h"
#include "FakeScheduler.h"
#include "TempDir.h"
#include "engine/workers/EngineWorkers.h"

namespace luxa::engine {
namespace {

using namespace std::chrono_literals;
using namespace test;
using device::MessagePort;
using device::WorkerMessage;
using device::WorkerPayload;

// ---- bindings ----

struct AudioCase {
    // One row of the state machine table: the steps are played in order, then the joined call log
    // and the binding's state are compared. The name is printed when a row fails.
    const char* name;
    // Handed out one per start call. Once the queue is empty the fake answers 0, so a row lists
    // only as many answers as it needs.
    std::deque<std::int32_t> startResults;
    std::vector<std::string> steps;  // "resume", "pause", "kill", "read"
    // The expected library calls joined by " | ". A step the binding swallows leaves no entry,
    // which is how a row shows that nothing was called.
    std::string calls;
    // The state follows the last start answer (0, 1 or 7 in these rows) and is -1 after a failed
    // start or a kill.
    int finalState;
};

// Traces when a step may reach the library. In the first row start answers 0, so the read calls
// level and the pause calls stop; the read while paused is swallowed, the next resume calls
// restart instead of start, and the kill sets the state back to -1. In the third row the answer -1
// makes read, pause and kill silent, so the second resume calls start again and gets 0. After the
// answer 7 even a new resume calls nothing.
TEST(AudioCaptureBinding, StateMachine) {
    const AudioCase cases[] = {
        {"pause then resume restarts, never starts again", {0}, {"resume", "read", "pause", "read", "resume", "kill"},
         "start | level | stop | restart | kill", -1},
        {"a kill while paused still releases the capture", {0}, {"resume", "pause", "kill", "read"},
         "start | stop | kill", -1},
        {"a failed start is tried again on the next resume", {-1, 0}, {"resume", "read", "pause", "kill", "resume", "read"},
         "start | start | level", 0},
        {"a start that finds the capture running restarts it", {1}, {"resume", "read"}, "start | restart | level", 1},
        {"an unknown answer leaves the binding inert", {7}, {"resume", "read", "pause", "kill", "resume"}, "start", 7},
        {"a kill after a kill does nothing", {0}, {"resume", "kill", "kill"}, "start | kill", -1},
    };
    for (const auto& c : cases) {
        // Log and script are new for each row, so calls and unused answers cannot leak into the
        // next one. They are declared before the binding because its opener captures them by
        // reference.
        auto log = std::make_shared<CallLog>();
        auto script = std::make_shared<SoundScript>();
        script->startResults = c.startResults;
        AudioCaptureBinding binding([&] { return std::make_unique<FakeSoundLibrary>(log, script); });
        for (const auto& step : c.steps) {
            if (step == "resume") binding.startAudioCapture();
            if (step == "pause") binding.stopAudioCapture();
            if (step == "kill") binding.killAudioCapture();
            if (step == "read") binding.readAudioLevel();
        }
        EXPECT_EQ(log->joined(), c.calls) << c.name;
        EXPECT_EQ(binding.state(), c.finalState) << c.name;
    }
}

// The opener throws on its first call and the exception passes through startAudioCapture. The
// state must stay -1 so that a read answers -1 without a library and the next start calls the
// opener again. The log holds one start because the fake exists only from the second attempt on.
TEST(AudioCaptureBinding, ALibraryThatCannotBeOpenedIsTriedAgainOnTheNextResume) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<SoundScript>();
    int opens = 0;
    AudioCaptureBinding binding([&]() -> std::unique_ptr<SoundLibrary> {
        if (++opens == 1) throw std::runtime_error("libsonobands.so not found");
        return std::make_unique<FakeSoundLibrary>(log, script);
    });
    EXPECT_THROW(binding.startAudioCapture(), std::runtime_error);
    EXPECT_EQ(binding.state(), -1);
    EXPECT_EQ(binding.readAudioLevel(), -1);
    binding.startAudioCapture();
    EXPECT_EQ(binding.state(), 0);
    EXPECT_EQ(log->joined(), "start");
}

// The first init answers -1, so the read gives -1 and the stop is dropped, both without a library
// call. The second init answers 0 and the read returns 4. Only the first of the two final stops
// reaches the library, and the read after them is dropped again.
TEST(InputHookBinding, InstallReadRemoveAndRetryAfterAFailedInit) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<InputScript>();
    // The third init finds this queue empty and gets the default 0, so the hook still counts as
    // installed.
    script->initResults = {-1, 0};
    script->results = {4};
    InputHookBinding binding([&] { return std::make_unique<FakeInputLibrary>(log, script); });

    binding.initInputHook();
    EXPECT_EQ(binding.readKeyResult(), -1) << "not installed: no read";
    binding.stopInputHook();
    binding.initInputHook();
    EXPECT_EQ(binding.readKeyResult(), 4);
    binding.initInputHook();  // a second resume calls init again; the library keeps one hook
    binding.stopInputHook();
    binding.stopInputHook();
    EXPECT_EQ(binding.readKeyResult(), -1);
    EXPECT_EQ(log->joined(), "init | init | read | init | stop");
}

// The keys are copied into a buffer the library allocates, with one element per key, and the
// buffer is freed once addKeyboardItem returns. The log fixes that order: two keys give malloc 2,
// add, free. A pointer from elsewhere would add a remark to the "add" entry and break the
// comparison.
TEST(InputHookBinding, KeySetsGoThroughALibraryBufferThatIsFreedAtOnce) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<InputScript>();
    InputHookBinding binding([&] { return std::make_unique<FakeInputLibrary>(log, script); });

    binding.clearKeyCombinations();
    binding.addKeyCombination({17, 65}, 5);
    binding.addKeyCombination({-10}, 0);
    EXPECT_EQ(log->joined(), "clear | malloc 2 | add 17,65 -> 5 | free | malloc 1 | add -10 -> 0 | free");
    EXPECT_TRUE(script->liveBuffers.empty()) << "nothing grows with each registration";

    // A null buffer has to stop the registration before anything is written to it: the call throws
    // and the log ends at malloc, with neither add nor free after it.
    script->noBuffer = true;
    EXPECT_THROW(binding.addKeyCombination({81}, 9), std::runtime_error);
    EXPECT_EQ(log->calls.back(), "malloc 1");
}

// The two directions use different separators: a request has two backslashes between names, an
// answer one. Each backslash is doubled again in these literals.
TEST(ExeNames, JoinAndSplit) {
    EXPECT_EQ(joinExeNames({"a.exe", "b.exe"}), "a.exe\\\\b.exe");
    EXPECT_EQ(joinExeNames({"a.exe"}), "a.exe");
    EXPECT_EQ(joinExeNames({}), "");
    // Splitting drops one empty part at the end, but only when a separator came before it. So
    // "a.exe\b.exe\" gives two names, a lone backslash gives one empty name, and the empty text
    // also gives one empty name. An empty part in the middle is kept.
    const struct {
        const char* answer;
        std::vector<std::string> parts;
    } cases[] = {
        {"a.exe\\b.exe\\", {"a.exe", "b.exe"}},
        {"a.exe\\b.exe", {"a.exe", "b.exe"}},
        {"", {""}},
        {"\\", {""}},
        {"a.exe", {"a.exe"}},
        {"a\\\\b", {"a", "", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitExeNames(c.answer), c.parts) << c.answer;
}

// Lead and continuation bytes of the right shape are not enough: the last two rejected texts have
// that shape and are still not valid UTF-8.
TEST(ExeNames, Utf8Check) {
    EXPECT_TRUE(isValidUtf8("plain.exe"));
    EXPECT_TRUE(isValidUtf8("\xe6\xb8\xb8\xe6\x88\x8f.exe"));        // two CJK characters
    EXPECT_TRUE(isValidUtf8("\xf0\x9f\x8e\xae"));                    // U+1F3AE
    EXPECT_FALSE(isValidUtf8("\xff.exe"));
    EXPECT_FALSE(isValidUtf8("\xe6\xb8"));                           // cut short
    EXPECT_FALSE(isValidUtf8("\xc0\xaf"));                           // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));                       // a surrogate
}

// The first answer ends in a backslash and still yields just two names; c.exe was asked for but is
// missing from the answer, so it is left out. Malformed text and a null answer both end in an
// exception, so a caller can tell them from a scan that found nothing.
TEST(ProcessWatchBinding, RequestAndAnswer) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<ProcessScript>();
    script->answers = {"a.exe\\b.exe\\", "\xff"};
    ProcessWatchBinding binding([&] { return std::make_unique<FakeProcessLibrary>(log, script); });
    EXPECT_EQ(binding.findRunningExes({"a.exe", "b.exe", "c.exe"}), (std::vector<std::string>{"a.exe", "b.exe"}));
    EXPECT_EQ(log->joined(), "find a.exe\\\\b.exe\\\\c.exe");
    EXPECT_THROW(binding.findRunningExes({"a.exe"}), std::runtime_error) << "malformed UTF-8";
    script->nullAnswer = true;
    EXPECT_THROW(binding.findRunningExes({"a.exe"}), std::runtime_error);
}

// ---- workers ----

// What a port receives, kept in order (the handshake's port left out).
struct Inbox final : device::PortEndpoint {
    // Only the payload is kept, so the tests compare plain values and need not look at the rest of
    // the message.
    void post(WorkerMessage message) override {
        if (!std::holds_alternative<MessagePort>(message.payload)) messages.push_back(std::move(message.payload));
    }
    std::vector<WorkerPayload> messages;
};

// Runs the spawn copy of a worker on the test's clock, as its thread would.
class WorkerHarness {
public:
    // Sets up the worker in the order a spawn needs. The main copy gets its port first and is
    // cloned afterwards, because that port is the only way to inbox_, where the tests look for
    // results. The port given to runWorker leads to a separate inbox that nobody reads.
    explicit WorkerHarness(std::unique_ptr<device::WorkerThread> mainCopy) : main_(std::move(mainCopy)) {
        main_->markSpawned(MessagePort(inbox_));
        worker = main_->clone();
        // The worker gets the address of this clock and a callback that captures this, so a
        // harness must stay where it was built. The callback sets ended when the worker finishes.
        worker->runWorker(device::WorkerEnvironment{&clock, [this] { ended = true; }},
                          MessagePort(std::make_shared<Inbox>()));
    }
    // Resume and pause are the same control message with opposite values: false resumes, true
    // pauses. Handling is synchronous, so the effect can be checked without advancing the clock.
    void resume() { worker->handleMessage(WorkerMessage::control(device::kPauseMessage, false)); }
    void pause() { worker->handleMessage(WorkerMessage::control(device::kPauseMessage, true)); }
    void kill() { worker->handleMessage(WorkerMessage::control(device::kKillMessage, true)); }
    // Picks the messages that hold an int and keeps their order. Texts and games are skipped here
    // and have their own filters below, so a test on levels is not disturbed by a notice.
    std::vector<int> sentInts() const {
        std::vector<int> out;
        for (const auto& m : inbox_->messages) {
            if (const int* v = std::get_if<int>(&m)) out.push_back(*v);
        }
        return out;
    }
    std::vector<std::string> sentTexts() const {
        std::vector<std::string> out;
        for (const auto& m : inbox_->messages) {
            if (const auto* text = std::get_if<std::string>(&m)) out.push_back(*text);
        }
        return out;
    }
    // Reduces each reported game to its exeName, which is enough to tell the games of a test
    // apart.
    std::vector<std::string> sentGames() const {
        std::vector<std::string> out;
        for (const auto& m : inbox_->messages) {
            if (const auto* g = std::get_if<model::GamePreference>(&m)) out.push_back(g->exeName);
        }
        return out;
    }

    // Declared before the worker and therefore destroyed after it, so the clock is still there
    // while the worker is torn down.
    luxa::test::FakeScheduler clock;
    std::unique_ptr<device::WorkerThread> worker;
    bool ended = false;

private:
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::unique_ptr<device::WorkerThread> main_;
};

// Advancing 240 ms at 60 ms per tick gives four reads: -1, 0, 5 and -1. Only 0 and 5 are sent, so
// zero counts as a result. The fifth answer, 6, waits in the script until the worker is resumed.
TEST(KeyBoardMouseTaskThread, ReadsEvery60msWhileRunningAndSendsResultsFromZeroUp) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<InputScript>();
    script->results = {-1, 0, 5, -1, 6};
    WorkerHarness h(std::make_unique<KeyBoardMouseTaskThread>(
        [=] { return std::make_unique<FakeInputLibrary>(log, script); }));
    EXPECT_EQ(h.worker->intervalMs(), 60);

    h.clock.advance(600ms);
    EXPECT_TRUE(log->calls.empty()) << "paused at spawn: no hook, no reads";

    h.resume();
    h.clock.advance(240ms);
    EXPECT_EQ(h.sentInts(), (std::vector<int>{0, 5}));
    h.pause();
    h.clock.advance(600ms);
    // No "stop" appears here: the hook stays installed during a pause and is removed only by the
    // kill.
    EXPECT_EQ(log->joined(), "init | read | read | read | read") << "a pause only stops the reading";

    h.resume();
    h.clock.advance(60ms);
    EXPECT_EQ(h.sentInts(), (std::vector<int>{0, 5, 6}));
    h.kill();
    EXPECT_TRUE(h.ended);
    EXPECT_EQ(log->calls.back(), "stop");
    // A timer left over after the kill would tick on a worker that has already ended.
    EXPECT_EQ(h.clock.pendingCount(), 0u);
}

// Four ticks read 120, -1, 0 and 4800, and zero is sent like any other level. The 300 ms of pause
// add no "level" entry. The last resume, pause and kill happen at one moment of the clock, so
// "restart" and "stop" follow each other without a read between them.
TEST(AudioFftThread, SendsLevelsEvery100msAndFollowsPauseResumeAndKill) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<SoundScript>();
    script->levels = {120, -1, 0, 4800};
    WorkerHarness h(std::make_unique<AudioFftThread>([=] { return std::make_unique<FakeSoundLibrary>(log, script); }));
    EXPECT_EQ(h.worker->intervalMs(), 100);

    h.resume();
    h.clock.advance(400ms);
    EXPECT_EQ(h.sentInts(), (std::vector<int>{120, 0, 4800})) << "a negative level is not sent";
    h.pause();
    h.clock.advance(300ms);
    h.resume();
    h.pause();
    h.kill();
    EXPECT_EQ(log->joined(), "start | level | level | level | level | stop | restart | stop | kill");
}

// The first two ticks throw and the third reads 42. An exception that escaped the tick would end
// the test at the first advance, and one that cancelled the timer would leave the list empty.
TEST(AudioFftThread, AnErrorInATickIsPrintedAndTheTimerGoesOn) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<SoundScript>();
    script->levelThrows = true;
    WorkerHarness h(std::make_unique<AudioFftThread>([=] { return std::make_unique<FakeSoundLibrary>(log, script); }));
    h.resume();
    h.clock.advance(200ms);
    // The fake shares this script with the test, so its behaviour can be switched while the worker
    // runs.
    script->levelThrows = false;
    script->levels = {42};
    h.clock.advance(100ms);
    EXPECT_EQ(h.sentInts(), std::vector<int>{42});
}

// Without a sound server the capture does not start: each resume that finds
// none says so once (the window tells the user), and a later resume that finds
// one says nothing and sends levels.
TEST(AudioFftThread, EachResumeWithoutASoundOutputSaysSoOnce) {
    auto log = std::make_shared<CallLog>();
    auto script = std::make_shared<SoundScript>();
    script->startResults = {-1, -1, 0};
    script->levels = {300};
    WorkerHarness h(std::make_unique<AudioFftThread>([=] { return std::make_unique<FakeSoundLibrary>(log, script); }));
    h.resume();
    // Ten ticks pass. If they retried the start, they would use up the second -1 and reach the 0,
    // and levels would be sent; the empty list below rules that out.
    h.clock.advance(1000ms);
    EXPECT_EQ(h.sentTexts(), std::vector<std::string>{kNoAudioOutput}) << "once, not every tick";
    EXPECT_TRUE(h.sentInts().empty());
    h.pause();
    h.resume();
    EXPECT_EQ(h.sentTexts(), (std::vector<std::string>{kNoAudioOutput, kNoAudioOutput})) << "music wanted again";
    h.pause();
    h.resume();
    h.clock.advance(100ms);
    EXPECT_EQ(h.sentTexts().size(), 2u) << "a sound server now";
    EXPECT_EQ(h.sentInts(), std::vector<int>{300});

    // No library to capture with at all: the same notice.
    WorkerHarness without(std::make_unique<AudioFftThread>(
        []() -> std::unique_ptr<SoundLibrary> { throw std::runtime_error("libsonobands.so not found"); }));
    // Here the opener itself throws, where above start answered -1. The exception must not leave
    // the resume; the worker turns it into the same text.
    without.resume();
    EXPECT_EQ(without.sentTexts(), std::vector<std::string>{kNoAudioOutput});
}

class ListenExeRunningThreadTest : public testing::Test {
protected:
    // The flush matters: the worker gets only the folders and reads the preferences from disk, so
    // an entry still held in this store would be invisible to it.
    void addGame(const std::string& exe, const std::string& icon, bool isAuto = true) {
        model::GamePreference game;
        game.exeName = exe;
        game.exeImgPath = icon;
        game.isAutoGame = isAuto;
        store.upsertGamePreference(game);
        store.flush();
    }

    // The worker is resumed at once, so afterwards the clock alone decides when a scan happens.
    // The opener holds its own copies of the shared pointers to log and script.
    std::unique_ptr<WorkerHarness> start() {
        auto h = std::make_unique<WorkerHarness>(std::make_unique<ListenExeRunningThread>(
            model::ConfigFolders{dir.path(), dir / "assets"},
            [log = log, script = script] { return std::make_unique<FakeProcessLibrary>(log, script); }));
        h->resume();
        return h;
    }

    // Comes first because the store's path is built from it, and so it is also removed last.
    luxa::test::TempDir dir;
    model::GamePreferencesStore store{dir / "gamePreferencesConfig.json", model::JsonFileStore::Mode::CreateIfMissing};
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ProcessScript> script = std::make_shared<ProcessScript>();
};

// A game is new when the tick before did not find it. Tick 1 finds a and b and reports a; ticks 2
// and 3 bring nothing new, because b was already matched in tick 1 although it was never reported.
// Tick 4 empties the matches, so in tick 5 both are new again, and a wins by its place in the list
// although the answer names b first.
TEST_F(ListenExeRunningThreadTest, ReportsANewlyStartedAutoGameOnceWhileItRuns) {
    addGame("a", "/icons/a.png");
    addGame("b", "/icons/b.png");
    addGame("noicon", "");
    addGame("manual", "/icons/m.png", false);
    auto h = start();
    EXPECT_EQ(h->worker->intervalMs(), 1000);

    // One answer per tick.
    script->answers = {"a.exe\\b.exe\\", "a.exe\\b.exe", "b.exe", "", "b.exe\\a.exe", "noicon.exe"};
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), std::vector<std::string>{"a"}) << "of two games found together only the first";
    EXPECT_EQ(log->calls.front(), "find a.exe\\\\a\\\\b.exe\\\\b\\\\noicon.exe\\\\noicon")
        << "only auto-games are asked for, under both names";
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), std::vector<std::string>{"a"}) << "still running: not again";
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), std::vector<std::string>{"a"}) << "b ran before: not new";
    h->clock.advance(1000ms);
    // The empty answer splits into one empty name, which belongs to no game, so the matches end up
    // empty.
    EXPECT_TRUE(dynamic_cast<ListenExeRunningThread&>(*h->worker).lastMatches().empty());
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), (std::vector<std::string>{"a", "a"})) << "after a tick without them, first in list order";
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), (std::vector<std::string>{"a", "a", "noicon"}))
        << "a game whose icon could not be saved is reported too";
}

// Each game is asked for with and without ".exe", and an answer in the bare form leads back to the
// same entry.
TEST_F(ListenExeRunningThreadTest, ANativeGameIsFoundUnderItsOwnName) {
    addGame("native-game", "/icons/n.png");
    auto h = start();
    script->answers = {"native-game"};
    h->clock.advance(1000ms);
    EXPECT_EQ(log->calls.front(), "find native-game.exe\\\\native-game");
    EXPECT_EQ(h->sentGames(), std::vector<std::string>{"native-game"});
}

// The file is read again while the worker runs, so a game added between two ticks is searched for
// at the next one. The malformed answer costs one tick only and records no match, so "late" still
// counts as new on the tick after it.
TEST_F(ListenExeRunningThreadTest, PicksUpChangesOfTheFileAndSurvivesBadAnswers) {
    auto h = start();
    h->clock.advance(1000ms);
    EXPECT_TRUE(log->calls.empty()) << "no auto-games: nothing to look for";

    addGame("late", "/icons/late.png");  // written by the settings page meanwhile
    script->answers = {"\xff", "late.exe"};
    h->clock.advance(1000ms);
    EXPECT_TRUE(h->sentGames().empty());
    h->clock.advance(1000ms);
    EXPECT_EQ(h->sentGames(), std::vector<std::string>{"late"});

    h->pause();
    h->clock.advance(3000ms);
    EXPECT_EQ(log->calls.size(), 2u) << "paused: no scans";
}

// ---- registration ----

class RecordingRuntime final : public device::WorkerRuntime {
public:
    // The port leads to an inbox nobody reads, since these tests look only at which workers are
    // started.
    device::MessagePort makeReceivePort(Deliver) override { return device::MessagePort(std::make_shared<Inbox>()); }
    // Takes ownership and only writes down name, pause state and interval, for example
    // "AudioFftThread paused 100". The worker is destroyed on return and never runs.
    void startWorkerThread(std::unique_ptr<device::WorkerThread> worker, device::MessagePort) override {
        spawned.push_back(worker->threadName() + (worker->isPause() ? " paused " : " running ") +
                          std::to_string(worker->intervalMs()));
    }
    std::vector<std::string> spawned;
};

// A worker with nothing but a name. Its pause state and interval are the defaults of WorkerThread,
// which is where "paused 60" comes from for the two names built with it.
class ProbeWorker final : public device::WorkerThread {
public:
    explicit ProbeWorker(std::string name) : WorkerThread(std::move(name)) {}
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<ProbeWorker>(*this); }
};

// Two workers come from the factories here and the other three from registerWorkers itself. The
// second call must neither spawn nor build anything, so both the list and the counter stay as they
// were.
TEST(RegisterWorkers, AllFiveInOrderAndPausedOnceEach) {
    luxa::test::FakeScheduler clock;
    RecordingRuntime runtime;
    device::WorkerRegistry registry(clock, runtime);
    int made = 0;
    EngineWorkerFactories factories;
    // The comma operator counts the call first and then returns the new worker.
    factories.deviceCommunicateThread = [&] { return ++made, std::make_unique<ProbeWorker>(kDeviceCommunicateThread); };
    factories.screenThemeColorThread = [&] { return ++made, std::make_unique<ProbeWorker>(kScreenWorkerName); };

    registerWorkers(registry, factories);
    EXPECT_EQ(runtime.spawned,
              (std::vector<std::string>{"DeviceCommunicateThread paused 60", "ListenExeRunningThread paused 1000",
                                        "ScreenThemeColorThread paused 60", "KeyBoardMouseTaskThread paused 60",
                                        "AudioFftThread paused 100"}));
    registerWorkers(registry, factories);
    EXPECT_EQ(runtime.spawned.size(), 5u);
    EXPECT_EQ(made, 2) << "a registered name is skipped before its worker is made";
}

TEST(RegisterWorkers, AWorkerWithoutFactoryIsLeftOut) {
    luxa::test::FakeScheduler clock;
    RecordingRuntime runtime;
    device::WorkerRegistry registry(clock, runtime);
    EngineWorkerFactories factories;
    // An empty std::function means there is no such worker: registration passes over the name and
    // goes on with the other four. The device factory is not touched, so its default is used.
    factories.screenThemeColorThread = {};
    registerWorkers(registry, factories);
    EXPECT_EQ(runtime.spawned.size(), 4u);
    EXPECT_EQ(registry.findWorker(kScreenWorkerName), nullptr);
    ASSERT_NE(registry.findWorker(kDeviceCommunicateThread), nullptr) << "the device thread is made by default";
}

}  // namespace
}  // namespace luxa::engine
