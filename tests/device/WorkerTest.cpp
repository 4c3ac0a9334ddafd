/*
 * Checks how workers are registered, resumed, paused, fed with data and killed, first on a
 * simulated clock and then on real Qt threads. In the simulated part the registry posts through a
 * port, the fake runtime notes the message with its time, and a zero-delay timer hands it to the
 * worker; replies travel back to the listeners the same way. Nothing queued there arrives until a
 * test moves the clock, so the order of posts and advances matters. The real-thread tests cover
 * thread identity, shutdown by kill and the bounded wait for threads.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "FakeScheduler.h"
#include "TempDir.h"
#include "WaitForEvents.h"
#include "device/QtWorkerRuntime.h"
#include "device/WorkerRegistry.h"
#include "model/ErrorLog.h"
#include "time/QtScheduler.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;
using test::FakeScheduler;

// Turns a payload into the text the expectations compare. The type checks are exact, so a bool
// gives "true" and not "1"; a list shows only its length (512 entries give "list512"), and an
// alternative not named here gives "none".
std::string describe(const WorkerPayload& payload) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double>) return std::to_string(v);
            else if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, std::vector<int>>) return "list" + std::to_string(v.size());
            else if constexpr (std::is_same_v<T, MessagePort>) return "port";
            else return "none";
        },
        payload);
}

// Runs workers "in threads" on the test's FakeScheduler: every post is a zero-delay
// timer, so messages are queued and delivered in order when time moves, as on an
// event loop. A spawn can be held back to delay the handshake.
class FakeWorkerRuntime final : public WorkerRuntime {
public:
    // One message posted towards a worker. The time is that of the post, not of the delivery.
    struct Sent {
        Millis at;
        std::string to;
        std::string text;  // "pause=true", "mainSend=42", ...
    };

    explicit FakeWorkerRuntime(FakeScheduler& clock) : clock_(clock) {}

    MessagePort makeReceivePort(Deliver deliver) override { return MessagePort(std::make_shared<Endpoint>(*this, std::move(deliver), "main")); }

    // Counts the spawn even when it is held back. Without holdSpawns the worker starts inside this
    // call, but its messages still wait for the clock, so the registry learns the port only at the
    // next advance.
    void startWorkerThread(std::unique_ptr<WorkerThread> worker, MessagePort) override {
        ++spawns;
        held_.push_back(std::move(worker));
        if (!holdSpawns) startHeld();
    }

    void startHeld() {
        for (auto& worker : held_) {
            // The raw pointer stays good after the move into running_ below, because moving a
            // unique_ptr does not move the object it owns.
            WorkerThread* w = worker.get();
            // Shared by the message callback and the exit callback of the environment. Once the
            // worker has ended, messages still queued for it are dropped, as they would be on a
            // thread whose loop is over.
            auto ended = std::make_shared<bool>(false);
            MessagePort own(std::make_shared<Endpoint>(*this, [w, ended](const WorkerMessage& m) {
                if (!*ended) w->handleMessage(m);
            }, w->threadName()));
            w->runWorker(WorkerEnvironment{&clock_, [ended] { *ended = true; }}, own);
            running_.push_back(std::move(worker));
        }
        // The loop leaves null pointers behind; they must go, or the next startHeld() would call
        // through them.
        held_.clear();
    }

    // Gives the log for one worker as "milliseconds:name=value", for example "600:pause=false", in
    // the order of posting.
    std::vector<std::string> sentTo(const std::string& worker) const {
        std::vector<std::string> out;
        for (const Sent& s : sent) {
            if (s.to == worker) out.push_back(std::to_string(s.at.count()) + ":" + s.text);
        }
        return out;
    }

    bool holdSpawns = false;
    int spawns = 0;
    std::vector<Sent> sent;

private:
    // Both directions use this type: the owner "main" marks the port that receives on the main
    // side, another name marks a worker's own port.
    struct Endpoint final : PortEndpoint {
        Endpoint(FakeWorkerRuntime& rt, Deliver d, std::string owner) : runtime(rt), deliver(std::move(d)), name(std::move(owner)) {}
        void post(WorkerMessage message) override {
            // Records only what goes to a worker. Replies to the main thread are checked through
            // the listeners instead.
            if (name != "main") {
                runtime.sent.push_back({runtime.clock_.elapsed(), name, message.name + "=" + describe(message.payload)});
            }
            // The timer holds copies of the callback and the message, so a delivery does not
            // depend on this endpoint still being there.
            runtime.clock_.after(0ms, [d = deliver, message] { d(message); });
        }
        FakeWorkerRuntime& runtime;
        Deliver deliver;
        std::string name;
    };

    FakeScheduler& clock_;
    std::vector<std::unique_ptr<WorkerThread>> held_;
    std::vector<std::unique_ptr<WorkerThread>> running_;
};

// A worker that reports everything it does to the main thread.
class ProbeWorker final : public WorkerThread {
public:
    explicit ProbeWorker(std::string name = "ProbeWorker") : WorkerThread(std::move(name)) {
        setIntervalMs(100);
        // The handler uses the worker it is given and captures nothing. A captured this would
        // still point at the original object after clone() has copied the worker. Messages that
        // are not raw, or not a list of ints, get no answer.
        addHandler("areas", [](WorkerThread& self, const WorkerMessage& m) {
            if (m.kind == MessageKind::raw) {
                if (const auto* list = std::get_if<std::vector<int>>(&m.payload)) {
                    self.sendToMain("areas " + std::to_string(list->size()));
                }
            }
        });
    }
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<ProbeWorker>(*this); }

protected:
    void onTick() override {
        if (!isPause()) sendToMain("tick");
    }
    void onStop() override { sendToMain("stop"); }
    void onPause() override { sendToMain("pause"); }
    void onResume() override { sendToMain("resume"); }
    void onMainData(const WorkerPayload& payload) override {
        // The text "throw" makes the handler fail on purpose; other values come back as "data "
        // and their description, such as "data 3".
        if (std::holds_alternative<std::string>(payload) && std::get<std::string>(payload) == "throw") {
            throw std::runtime_error("bad payload");
        }
        sendToMain("data " + describe(payload));
    }
};

// The order of the members matters: the runtime refers to the clock and the registry to both, so
// they are built in this order and destroyed in reverse.
struct RegistryFixture : ::testing::Test {
    FakeScheduler clock;
    FakeWorkerRuntime runtime{clock};
    WorkerRegistry registry{clock, runtime};
    std::vector<std::string> heard;  // what the main thread's listener received, with the time

    void registerProbe() {
        registry.registerWorker(std::make_unique<ProbeWorker>());
        registry.addWorkerListener("ProbeWorker", "SynController", [this](const WorkerPayload& p) {
            const std::string text = describe(p);
            // Ticks are left out, so the expected lists hold only state changes and answers. The
            // time is the moment the main side receives the message.
            if (text != "tick") heard.push_back(std::to_string(clock.elapsed().count()) + ":" + text);
        });
    }
};

TEST_F(RegistryFixture, SpawnsOnceWithACopyAndLearnsThePortFromTheHandshake) {
    WorkerThread& main = registry.registerWorker(std::make_unique<ProbeWorker>());
    EXPECT_TRUE(main.started());
    EXPECT_TRUE(main.isPause());
    EXPECT_EQ(main.handlerNames(), (std::vector<std::string>{"kill", "pause", "mainSend", "areas"}));
    // A second registration under the same name returns the first object and drops the new one
    // without another spawn.
    EXPECT_EQ(&registry.registerWorker(std::make_unique<ProbeWorker>()), &main);
    EXPECT_EQ(runtime.spawns, 1);
    EXPECT_FALSE(registry.hasPort("ProbeWorker"));
    // An advance of zero moves no time but runs the zero-delay timers, and the handshake is one of
    // them.
    clock.advance(0ms);
    EXPECT_TRUE(registry.hasPort("ProbeWorker"));

    // The main object is not the one that runs: resuming the worker leaves it paused.
    registry.resumeWorker("ProbeWorker");
    clock.advance(1s);
    EXPECT_TRUE(main.isPause());
}

TEST_F(RegistryFixture, ResumeGoesOut600msAfterTheRequest) {
    registerProbe();
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    clock.advance(599ms);
    EXPECT_TRUE(runtime.sentTo("ProbeWorker").empty());
    clock.advance(1ms);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), std::vector<std::string>{"600:pause=false"});
    clock.advance(0ms);
    EXPECT_EQ(heard, std::vector<std::string>{"600:resume"});

    // A second resume sends again; the running worker does not resume twice.
    registry.resumeWorker("ProbeWorker");
    // The clock stands at 600, so this request goes out at 1200. The worker is already running
    // then and reports no second resume.
    clock.advance(1s);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), (std::vector<std::string>{"600:pause=false", "1200:pause=false"}));
    EXPECT_EQ(heard, std::vector<std::string>{"600:resume"});
}

TEST_F(RegistryFixture, ResumeBeforeTheHandshakeIsRetriedEvery10msUntilThePortIsKnown) {
    runtime.holdSpawns = true;
    registerProbe();
    registry.resumeWorker("ProbeWorker");
    // The resume falls due at 600, finds no port and is tried again at 610, 620 and so on to 650.
    // At 655 the clock stands between two tries, so the first one that can see a port is at 660.
    clock.advance(655ms);
    EXPECT_TRUE(runtime.sentTo("ProbeWorker").empty());
    runtime.startHeld();  // the thread comes up late
    clock.advance(100ms);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), std::vector<std::string>{"660:pause=false"});
    EXPECT_EQ(clock.pendingCount(), 1u) << "only the worker's own task timer is left";
}

TEST_F(RegistryFixture, APauseCancelsAResumeStillWaiting) {
    registerProbe();
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    clock.advance(100ms);
    // The resume asked for at 0 was due at 600. The pause at 100 removes it and is itself sent at
    // once, without the 600 ms delay.
    registry.pauseWorker("ProbeWorker");  // quick mode switch
    clock.advance(2s);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), std::vector<std::string>{"100:pause=true"});
    EXPECT_TRUE(heard.empty()) << "the worker never ran";

    // Pause, then resume at once: the pause now, the resume 600 ms later.
    registry.pauseWorker("ProbeWorker");
    registry.resumeWorker("ProbeWorker");
    clock.advance(1s);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"),
              (std::vector<std::string>{"100:pause=true", "2100:pause=true", "2700:pause=false"}));
    EXPECT_EQ(heard, std::vector<std::string>{"2700:resume"});

    // A pause before the handshake still stops the retry loop.
    runtime.holdSpawns = true;
    registry.registerWorker(std::make_unique<ProbeWorker>("Late"));
    registry.resumeWorker("Late");
    clock.advance(700ms);
    // The resume asked for at 3100 has been retrying since 3700, and the clock is now at 3800.
    // With no port yet the pause is not sent, nor kept for later; the worker starts paused in any
    // case.
    registry.pauseWorker("Late");
    runtime.startHeld();
    clock.advance(1s);
    EXPECT_TRUE(runtime.sentTo("Late").empty());
}

TEST_F(RegistryFixture, DataWhilePausedIsDroppedAndDataWhileRunningReachesTheWorker) {
    registerProbe();
    registry.postToWorker("ProbeWorker", 1);  // before the handshake: dropped here
    clock.advance(0ms);
    registry.postToWorker("ProbeWorker", 2);  // paused: dropped by the worker
    registry.resumeWorker("ProbeWorker");
    clock.advance(600ms);
    registry.postToWorker("ProbeWorker", 3);
    // The answer to the 4 posted after this one shows that the worker goes on after the exception.
    registry.postToWorker("ProbeWorker", std::string("throw"));  // stays inside the worker
    registry.postToWorker("ProbeWorker", 4);
    registry.postRawToWorker("ProbeWorker", std::vector<int>(512, 0));
    registry.postRawToWorker("ProbeWorker", 5);  // a plain value no handler wants
    clock.advance(0ms);
    // The times are all 600 because zero-delay timers do not move the clock, and the answers keep
    // the order of the posts.
    EXPECT_EQ(heard, (std::vector<std::string>{"600:resume", "600:data 3", "600:data 4", "600:areas 512"}));
}

TEST_F(RegistryFixture, ListenersByNameAndTheWorkerTimerRunsWhileNotPaused) {
    registerProbe();
    std::vector<std::string> first, second;
    registry.addWorkerListener("ProbeWorker", "MainPage", [&](const WorkerPayload& p) { first.push_back(describe(p)); });
    // The same listener name for the same worker replaces the earlier callback, so first stays
    // empty. The listener SynController has another name and stays beside it.
    registry.addWorkerListener("ProbeWorker", "MainPage", [&](const WorkerPayload& p) { second.push_back(describe(p)); });
    // FAIL() runs only if a message is delivered here; listening to a name that was not registered
    // is allowed and hears nothing.
    registry.addWorkerListener("Nobody", "MainPage", [&](const WorkerPayload&) { FAIL(); });
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    clock.advance(900ms);  // resumed at 600, ticks at 700, 800, 900
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"resume", "tick", "tick", "tick"}));
}

TEST_F(RegistryFixture, APausedWorkerHasNoTimerAndTicksOnItsBeatWhenResumed) {
    registerProbe();
    std::vector<Millis> ticks;
    registry.addWorkerListener("ProbeWorker", "MainPage", [&](const WorkerPayload& p) {
        if (describe(p) == "tick") ticks.push_back(clock.elapsed());
    });
    clock.advance(0ms);
    EXPECT_EQ(clock.pendingCount(), 0u) << "spawned paused: nothing wakes the thread";
    clock.advance(5s);
    EXPECT_EQ(clock.pendingCount(), 0u);

    registry.resumeWorker("ProbeWorker");
    clock.advance(1s);  // resumed at 5600 on the beat of its start at 0
    registry.pauseWorker("ProbeWorker");
    clock.advance(0ms);
    EXPECT_EQ(clock.pendingCount(), 0u) << "paused again: the task timer is stopped";
    registry.resumeWorker("ProbeWorker");  // at 6000, resumed at 6600
    clock.advance(750ms);
    // The first resume takes effect at 5600, which gives ticks at 5700 to 6000. The pause at 6000
    // stops them, and the second resume takes effect at 6600, so the clock's end at 6750 leaves
    // room for one tick, at 6700.
    EXPECT_EQ(ticks, (std::vector<Millis>{5700ms, 5800ms, 5900ms, 6000ms, 6700ms}));
}

TEST_F(RegistryFixture, KillEndsTheWorkerAndItsTimersAndNothingMoreIsSent) {
    registerProbe();
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    // Stops at 650, between the resume and the first tick at 700, so the task timer is pending
    // when the kill comes.
    clock.advance(650ms);
    registry.resumeWorker("ProbeWorker");  // waiting when the kill comes
    registry.killAllWorkers();
    clock.advance(0ms);
    EXPECT_EQ(heard, (std::vector<std::string>{"600:resume", "650:stop"}));
    EXPECT_EQ(clock.pendingCount(), 0u) << "no task timer and no resume retry left";

    registry.postToWorker("ProbeWorker", 1);
    registry.resumeWorker("ProbeWorker");
    registry.pauseWorker("ProbeWorker");
    clock.advance(2s);
    // The three calls after the kill add nothing to the log, and the resume among them starts no
    // retry timer.
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), (std::vector<std::string>{"600:pause=false", "650:kill=true"}));
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(RegistryFixture, AWorkerKilledBeforeItsHandshakeIsKilledWhenItArrives) {
    runtime.holdSpawns = true;
    registerProbe();
    registry.resumeWorker("ProbeWorker");
    clock.advance(700ms);
    // There is no port at 700, so the kill cannot be sent. Unlike a pause or data posted too early
    // it is kept, and it goes out at 1700 when the late handshake arrives.
    registry.killAllWorkers();
    clock.advance(1s);
    EXPECT_EQ(clock.pendingCount(), 0u) << "the resume retry stopped with the worker";
    runtime.startHeld();
    clock.advance(0ms);
    EXPECT_EQ(runtime.sentTo("ProbeWorker"), std::vector<std::string>{"1700:kill=true"});
    clock.advance(0ms);
    EXPECT_EQ(heard, std::vector<std::string>{"1700:stop"});
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST_F(RegistryFixture, UnknownNamesAndThrowingListenersDoNoHarm) {
    registerProbe();
    // Throws on each message it gets. The registry has to catch this, or the exception would come
    // out of clock.advance() and end the test.
    registry.addWorkerListener("ProbeWorker", "Broken", [](const WorkerPayload&) { throw std::runtime_error("x"); });
    registry.postToWorker("Nobody", 1);
    registry.pauseWorker("Nobody");
    registry.resumeWorker("Nobody");
    EXPECT_EQ(registry.findWorker("Nobody"), nullptr);
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    clock.advance(600ms);
    EXPECT_EQ(heard, std::vector<std::string>{"600:resume"});  // the first listener still heard it
}

// Counts matches that may overlap, since the search goes on one character after the last hit: "aa"
// is found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A worker whose periodic task fails on every tick.
class FailingTickWorker final : public WorkerThread {
public:
    FailingTickWorker() : WorkerThread("FailingTickWorker") { setIntervalMs(100); }
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<FailingTickWorker>(*this); }

protected:
    void onTick() override {
        if (!isPause()) throw std::runtime_error("no audio device");
    }
};

TEST_F(RegistryFixture, ErrorsOfWorkerHandlersTimersAndListenersReachTheErrorLog) {
    test::TempDir logDir;
    model::installErrorLogHook(logDir.path());
    // On a thread of its own: each thread counts its repeated errors afresh.
    std::thread([&] {
    registerProbe();
    registry.registerWorker(std::make_unique<FailingTickWorker>());
    registry.addWorkerListener("ProbeWorker", "Broken", [](const WorkerPayload&) { throw std::runtime_error("bad listener"); });
    clock.advance(0ms);
    registry.resumeWorker("ProbeWorker");
    registry.resumeWorker("FailingTickWorker");
    clock.advance(600ms);
    registry.postToWorker("ProbeWorker", std::string("throw"));
    clock.advance(1100ms);  // eleven failed ticks
    }).join();
    // The hook writes into logDir, so it is taken out before that folder's object goes out of
    // scope.
    model::setErrorHook({});

    const std::string log = luxa::test::readFile(logDir / "error_log.txt");
    EXPECT_NE(log.find("---ProbeWorker: handler mainSend: bad payload----------\n#"), std::string::npos) << log;
    EXPECT_NE(log.find("---listener Broken: bad listener----------"), std::string::npos) << log;
    // The tick fails ten times: logged once, then counted.
    EXPECT_EQ(countOf(log, "---FailingTickWorker: no audio device----------"), 1u) << log;
    // Ticks fall due at 700, 800 and so on to 1700. In the plain entry the dashes follow the
    // message directly, so the count above does not take in this entry with its repeat number.
    EXPECT_NE(log.find("---FailingTickWorker: no audio device (repeated 10 times)----------"), std::string::npos) << log;
    EXPECT_EQ(heard, std::vector<std::string>{"600:resume"}) << "the worker kept running";
}

// ---- real threads -----------------------------------------------------------------

class ThreadProbe final : public WorkerThread {
public:
    ThreadProbe() : WorkerThread("ThreadProbe") {}
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<ThreadProbe>(*this); }

protected:
    // Must be called on the thread in question, as it reads the current one. The id is streamed
    // because that is the standard way to get it as text, which can then travel in a payload.
    static std::string threadId() {
        std::ostringstream out;
        out << std::this_thread::get_id();
        return out.str();
    }
    void onResume() override { sendToMain("resume@" + threadId()); }
    void onMainData(const WorkerPayload& payload) override {
        if (const int* n = std::get_if<int>(&payload)) sendToMain(*n * 2);
    }
    void onStop() override { sendToMain(std::string("stop")); }
};

TEST(WorkerThreads, AWorkerRunsOnItsOwnThreadAndEndsOnKill) {
    // QCoreApplication keeps a reference to argc, so the variable has to outlive app.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QtScheduler mainScheduler;
    std::ostringstream mainId;
    mainId << std::this_thread::get_id();
    // Declared outside the block so that it outlives the registry, whose listener writes to it.
    std::vector<std::string> heard;
    {
        QtWorkerRuntime runtime;
        WorkerRegistry registry(mainScheduler, runtime);
        registry.registerWorker(std::make_unique<ThreadProbe>());
        // Each answer triggers the next step: the resume report posts 21, the reply 42 kills the
        // worker, and its "stop" ends the event loop.
        registry.addWorkerListener("ThreadProbe", "SynController", [&](const WorkerPayload& p) {
            if (const auto* text = std::get_if<std::string>(&p)) {
                heard.push_back(*text);
                if (text->starts_with("resume@")) registry.postToWorker("ThreadProbe", 21);
                if (*text == "stop") QCoreApplication::quit();
            } else if (const int* n = std::get_if<int>(&p)) {
                heard.push_back(std::to_string(*n));
                registry.killAllWorkers();
            }
        });
        // The handshake has not been handled yet, so this relies on the registry trying again
        // until the port is known, which happens inside exec().
        registry.resumeWorker("ThreadProbe");
        QTimer::singleShot(5000, &app, [] { QCoreApplication::exit(1); });  // safety net
        // quit() ends the loop with 0 and the timer above with 1, so a worker that does not answer
        // fails the test here after five seconds and does not hang it.
        ASSERT_EQ(QCoreApplication::exec(), 0);
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_NE(heard[0], "resume@" + mainId.str());
        EXPECT_EQ(heard[1], "42");
        EXPECT_EQ(heard[2], "stop");
        // The thread ends by itself after the kill.
        EXPECT_EQ(runtime.waitForThreads(5s), std::vector<std::string>{});
        EXPECT_EQ(runtime.runningThreads(), 0);
    }
}

// A worker whose thread is busy from its start until the test lets it go, so a
// kill cannot reach it.
class BusyWorker final : public WorkerThread {
public:
    explicit BusyWorker(std::shared_ptr<std::atomic<bool>> release)
        : WorkerThread("BusyWorker"), release_(std::move(release)) {}
    // The copy shares the release flag through the shared_ptr, so the test's store reaches the
    // object that really runs.
    std::unique_ptr<WorkerThread> clone() const override { return std::make_unique<BusyWorker>(*this); }

protected:
    // Does not return while the flag is false, so the thread cannot get back to its event loop and
    // a kill stays queued. The test below sees this worker's port, which means its handshake goes
    // out before the block.
    void startTask() override {
        while (!release_->load()) QThread::msleep(1);
    }

private:
    std::shared_ptr<std::atomic<bool>> release_;
};

TEST(WorkerThreads, TheWaitForKilledWorkersEndsAtItsDeadlineAndNamesThoseStillRunning) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QtScheduler mainScheduler;
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Locals are destroyed in reverse order, so the runtime has to stand above releaseAtEnd. That
    // pointer is null, but a shared_ptr built with a deleter calls it even then, which sets the
    // flag.
    QtWorkerRuntime runtime;
    // Lets the busy thread go however the test ends, before the runtime waits for it.
    const std::shared_ptr<void> releaseAtEnd(nullptr, [release](void*) { release->store(true); });
    WorkerRegistry registry(mainScheduler, runtime);
    registry.registerWorker(std::make_unique<ThreadProbe>());
    registry.registerWorker(std::make_unique<BusyWorker>(release));
    // Both handshakes must arrive before the kills can be sent: a kill for a
    // worker not heard of yet waits for its handshake, which the main thread
    // cannot take while it waits for the threads.
    ASSERT_TRUE(test::waitFor([&] { return registry.hasPort("ThreadProbe") && registry.hasPort("BusyWorker"); }, 5s));
    registry.killAllWorkers();

    // Each wait ends at its deadline and names who is still running; on a busy
    // machine the probe may need more than one deadline to end its loop.
    std::vector<std::string> running = runtime.waitForThreads(100ms);
    // Allows up to 50 further waits of 100 ms, about five seconds, for the probe to finish. The
    // busy worker has to be named in each result on the way.
    for (int i = 0; i < 50 && running != std::vector<std::string>{"BusyWorker"}; ++i) {
        EXPECT_NE(std::find(running.begin(), running.end(), "BusyWorker"), running.end());
        running = runtime.waitForThreads(100ms);
    }
    EXPECT_EQ(running, std::vector<std::string>{"BusyWorker"});
    // Lets startTask() return; the thread then reaches its event loop, takes the waiting kill and
    // ends.
    release->store(true);
    EXPECT_EQ(runtime.waitForThreads(5s), std::vector<std::string>{}) << "the kill reached it once it was free";
}

}  // namespace
}  // namespace luxa::device
