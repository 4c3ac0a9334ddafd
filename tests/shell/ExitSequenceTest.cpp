// The exit sequence behind the window's close button: the window hidden at once,
// lights off (only with the preference and once the start has armed the exit
// entry), every worker killed 300 ms later (the key hook removed with its
// worker), the worker threads joined and the window destroyed 300 ms after that.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FakeOutsideLibraries.h"
#include "ShellFakes.h"
#include "device/WorkerNames.h"

namespace luxa::shell::test {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

const Lines kKills{"+300 DeviceCommunicateThread kill=true", "+300 ListenExeRunningThread kill=true",
                   "+300 ScreenThemeColorThread kill=true", "+300 KeyBoardMouseTaskThread kill=true",
                   "+300 AudioFftThread kill=true"};

// The received lines with their times made relative to `start`.
Lines relativeTo(long start, const Lines& lines) {
    Lines out;
    for (const auto& line : lines) {
        const auto space = line.find(' ');
        out.push_back("+" + std::to_string(std::stol(line.substr(0, space)) - start) + line.substr(space));
    }
    return out;
}

TEST(ExitSequence, LightsOffOnlyWithThePreferenceAndTheEntryThenKillThenDestroy) {
    struct Case {
        const char* name;
        bool preference;
        std::chrono::milliseconds closeAt;
        Lines lightsOff;
    };
    // Every device off, then the current selection's power recorded as off (no
    // product is selected here, so its request names none).
    const Lines off{"+0 DeviceCommunicateThread mainSend request '999999-linkName' allOff",
                    "+0 DeviceCommunicateThread mainSend request ''"};
    const Case cases[] = {
        {"preference set, after the entry", true, 2000ms, off},
        {"preference not set", false, 2000ms, {}},
        {"preference set, before the entry (first 500 ms)", true, 200ms, {}},
    };
    for (const Case& c : cases) {
        onFreshThread([&c, &off] {
            SCOPED_TRACE(c.name);
            ShellHarness h;
            h.stores.preferences().saveIsCloseAppToOffLightKey(c.preference);
            h.start();
            h.clock.advance(c.closeAt);
            h.takeReceived();
            const long t0 = h.clock.elapsed().count();

            h.windowControl.userClicksClose();
            EXPECT_EQ(h.windowControl.hiddenAt, std::vector<long>{t0}) << "the window goes first";
            EXPECT_EQ(relativeTo(t0, h.takeReceived()), c.lightsOff);
            EXPECT_TRUE(h.windowControl.destroyedAt.empty()) << "the close is held back";

            h.clock.advance(299ms);
            EXPECT_TRUE(h.takeReceived().empty());
            h.clock.advance(1ms);
            EXPECT_EQ(relativeTo(t0, h.takeReceived()), kKills);

            h.clock.advance(299ms);
            EXPECT_TRUE(h.windowControl.destroyedAt.empty());
            EXPECT_TRUE(h.joinedAt.empty());
            h.clock.advance(1ms);
            EXPECT_EQ(h.joinedAt, std::vector<long>{t0 + 600}) << "joined before the window goes";
            EXPECT_EQ(h.windowControl.destroyedAt, std::vector<long>{t0 + 600});

            h.clock.advance(10s);
            EXPECT_TRUE(h.takeReceived().empty()) << "a killed worker gets nothing more";
            EXPECT_EQ(h.windowControl.destroyedAt.size(), 1u);
        });
    }
}

TEST(ExitSequence, APreferenceThatIsNotABooleanReadsAsOffAndTheExitCompletes) {
    onFreshThread([] {
        ShellHarness h;
        h.stores.preferencesStore().save(model::Json{{"isCloseAppToOffLightKey", "yes"}});
        h.start();
        h.clock.advance(2000ms);
        h.takeReceived();
        const long t0 = h.clock.elapsed().count();
        h.windowControl.userClicksClose();
        EXPECT_TRUE(h.takeReceived().empty()) << "the default (off) sends nothing";
        h.clock.advance(600ms);
        EXPECT_EQ(h.windowControl.destroyedAt, std::vector<long>{t0 + 600});
    });
}

// The key hook is a process-wide resource of the key worker: whether game mode
// still reads it or was left (the worker paused), the exit removes it before the
// workers are joined.
TEST(ExitSequence, TheKeyHookIsRemovedBeforeTheWorkersAreJoined) {
    for (const bool leftGameMode : {false, true}) {
        onFreshThread([leftGameMode] {
            SCOPED_TRACE(leftGameMode ? "game mode left before the exit" : "in game mode");
            auto calls = std::make_shared<engine::test::CallLog>();
            auto script = std::make_shared<engine::test::InputScript>();
            ShellHarness h;
            h.runtime.running = {device::kKeyWorkerName};
            h.workerFactories.keyBoardMouseTaskThread = [calls, script] {
                return std::make_unique<engine::KeyBoardMouseTaskThread>(
                    [calls, script] { return std::make_unique<engine::test::FakeInputLibrary>(calls, script); });
            };
            h.start();
            h.clock.advance(2000ms);
            h.engine.workers().resumeWorker(device::kKeyWorkerName);
            h.clock.advance(1000ms);
            ASSERT_FALSE(calls->calls.empty());
            EXPECT_EQ(calls->calls.front(), "init") << "game mode installs the hook";
            if (leftGameMode) {
                h.engine.workers().pauseWorker(device::kKeyWorkerName);
                h.clock.advance(1000ms);
            }
            EXPECT_EQ(std::count(calls->calls.begin(), calls->calls.end(), "stop"), 0);

            h.windowControl.userClicksClose();
            h.clock.advance(600ms);
            EXPECT_EQ(calls->calls.back(), "stop");
            EXPECT_EQ(std::count(calls->calls.begin(), calls->calls.end(), "stop"), 1);
            ASSERT_EQ(h.joinedAt.size(), 1u);
            h.clock.advance(10s);
            EXPECT_EQ(calls->calls.back(), "stop") << "nothing reads a removed hook";
        });
    }
}

}  // namespace
}  // namespace luxa::shell::test
