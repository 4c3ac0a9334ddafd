/*
 * Covers the parts that limit and record repeated events: a throttle that lets one call per key
 * through in each interval, the formatting and writing of the error log, and a counter that
 * condenses repeats of one error. Time comes from a fake scheduler where intervals matter, so no
 * test waits for real. Tests of the installed hook report errors from threads of their own, join
 * them, remove or restore the hook, and then read the log file from a temporary folder.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "FakeScheduler.h"
#include "ModelTestUtil.h"
#include "TempDir.h"
#include "diagnostics/LogText.h"
#include "model/ErrorLog.h"
#include "model/KeyedThrottle.h"

namespace luxa::model {
namespace {

using namespace std::chrono_literals;
using test::readText;

TEST(KeyedThrottleTest, LeadingEdgeOncePerIntervalPerKey) {
    luxa::test::FakeScheduler clock;
    KeyedThrottle throttle(clock);
    struct Step {
        Millis at;  // since the start
        const char* key;
        int interval;
        bool passes;
    };
    // The window starts at the last call that passed. COM3 passes at 0, so 10 and 29 are refused
    // and 30 passes, as 30 - 0 reaches the interval. At 59 only 29 ms have gone by since then, and
    // at 60 the full 30.
    const Step steps[] = {
        {0ms, "COM3", 30, true},   // the first call for a key always passes
        {10ms, "COM3", 30, false},
        {10ms, "COM4", 30, true},  // keys never throttle each other
        {29ms, "COM3", 30, false},
        {30ms, "COM3", 30, true},  // refused calls did not move the window
        {59ms, "COM3", 30, false},
        {60ms, "COM3", 30, true},
        {60ms, "MusicDiyPageState", 100, true},
        {159ms, "MusicDiyPageState", 100, false},
        {160ms, "MusicDiyPageState", 100, true},
    };
    for (const auto& step : steps) {
        // The steps give absolute times while the clock moves by differences, so the time already
        // elapsed is subtracted. Steps must therefore be listed in time order.
        clock.advance(step.at - clock.elapsed());
        EXPECT_EQ(throttle.tryPass(step.key, step.interval), step.passes)
            << step.key << " at " << step.at.count() << " ms";
    }
}

TEST(ErrorLogTest, EntryFormat) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so month 2 is March and the expected text
    // reads 2025-03-03.
    t.tm_year = 2025 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // The middle frame belongs to the toolkit, and its whole line is missing from the expected
    // entry. The other frames keep their original numbers, which leaves a visible gap from #0 to
    // #2.
    const ErrorReport report{"boom", "#0 /x/app.so(f+0x1)\n#1 /usr/lib/libQt6Core.so.6(g+0x2)\n#2 main"};
    EXPECT_EQ(formatErrorLogEntry(report, t),
              "2025-03-03 09:05:07  ---boom----------\n#0 /x/app.so(f+0x1)\n#2 main --- \n\n");
    t.tm_hour = 23;
    t.tm_mon = 11;
    t.tm_mday = 31;
    EXPECT_EQ(formatErrorLogEntry(ErrorReport{"e", "s"}, t).substr(0, 19), "2025-12-31 23:05:07");
}

// A name from a file or a device may hold terminal escapes and line breaks:
// the log line and the error stream get them written out, never raw.
TEST(ErrorLogTest, ControlCharactersInAnErrorAreWrittenOut) {
    // Ordinary non-ASCII text passes through unchanged. The byte pair c2 9b encodes a control
    // character and is written out as both bytes, while a lone c2 at the end is left as it is.
    // That literal is split before "31m" because a hex escape would otherwise swallow the digits
    // after it.
    const std::pair<std::string, std::string> cases[] = {
        {"plain Światło 灯", "plain Światło 灯"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"two\nlines\r\t", "two\\x0alines\\x0d\\x09"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},
        {"cut \xc2", "cut \xc2"},
    };
    for (const auto& [raw, escaped] : cases) EXPECT_EQ(diagnostics::escapeControlCharacters(raw), escaped) << raw;
    std::tm t{};
    EXPECT_NE(formatErrorLogEntry(ErrorReport{"name \x1b]0;x\x07", "s"}, t).find("---name \\x1b]0;x\\x07---"),
              std::string::npos);
}

TEST(ErrorLogTest, FilterDropsOnlyTheToolkitsOwnFrames) {
    // The filter works on whole lines: one mention of the toolkit's library drops the line, and
    // the rest are joined without a blank line in its place.
    EXPECT_EQ(filterErrorStack("a\nlibQt6Widgets.so.6 b\nc"), "a\nc");
    EXPECT_EQ(filterErrorStack(""), "");
}

TEST(ErrorLogTest, AReportWithoutAStackWritesNoEntry) {
    luxa::test::TempDir dir;
    ErrorLog log(dir.path());
    log.appendErrorLogEntry(ErrorReport{"no stack", ""});
    EXPECT_EQ(readText(dir / "error_log.txt"), "");
    log.appendErrorLogEntry(ErrorReport{"with stack", "#0 here"});
    const auto text = readText(dir / "error_log.txt");
    EXPECT_NE(text.find("  ---with stack----------\n#0 here --- \n\n"), std::string::npos);
    EXPECT_EQ(text.find("no stack"), std::string::npos);
}

TEST(ErrorLogTest, ReportsFromAnyThreadReachTheLogWholeWithACapturedStack) {
    luxa::test::TempDir dir;
    // The old hook is kept so that it can be put back; left installed, the log hook would go on
    // writing to a folder that is removed with this test.
    const ErrorHook previous = setErrorHook({});
    installErrorLogHook(dir.path());
    auto report = [](int thread) {
        // Every message is different. Identical ones would be condensed into counts, and the total
        // of 4 × 20 = 80 entries would not come out.
        for (int i = 0; i < 20; ++i) reportError("failure " + std::to_string(thread) + "-" + std::to_string(i));
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(report, t);
    for (auto& thread : threads) thread.join();
    setErrorHook(previous);

    const auto text = readText(dir / "error_log.txt");
    std::size_t entries = 0;
    // Each entry ends with this marker, so counting the markers counts the entries. An entry
    // broken up by another thread's text could lose its marker.
    for (std::size_t at = text.find(" --- \n\n"); at != std::string::npos; at = text.find(" --- \n\n", at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, 80u);
    EXPECT_NE(text.find("---failure 3-19----------\n#0 "), std::string::npos) << "each entry has its stack";
}

// ---- repeated errors -----------------------------------------------------------------

TEST(RepeatedErrorsTest, AnErrorIsLoggedOnceThenCountedAtPowersOfTenAndWhenItsRunEnds) {
    luxa::test::FakeScheduler clock;
    RepeatedErrorCounter counter(clock);
    using Entries = std::vector<std::string>;
    struct Step {
        Millis after;  // since the previous step
        const char* error;
        Entries written;
    };
    const Step steps[] = {
        {0ms, "tick failed", {"tick failed"}},  // the first time: the error itself
        {60ms, "tick failed", {}},              // repeats are only counted
        {0ms, "other", {"other"}},              // errors are counted apart
    };
    for (const auto& step : steps) {
        clock.advance(step.after);
        EXPECT_EQ(counter.note(step.error), step.written) << step.error;
    }
    // The error has been noted twice so far, which is one repeat, because the first occurrence is
    // not counted as one. The loop adds repeats 2 to 9, and the next call is the tenth.
    for (int repeat = 2; repeat <= 9; ++repeat) EXPECT_EQ(counter.note("tick failed"), Entries{}) << repeat;
    EXPECT_EQ(counter.note("tick failed"), Entries{"tick failed (repeated 10 times)"});
    for (int repeat = 11; repeat <= 99; ++repeat) {
        clock.advance(60ms);
        ASSERT_EQ(counter.note("tick failed"), Entries{}) << repeat;
    }
    EXPECT_EQ(counter.note("tick failed"), Entries{"tick failed (repeated 100 times)"});
    EXPECT_EQ(counter.note("tick failed"), Entries{});

    // A quiet minute ends the run: its count, then the error afresh.
    clock.advance(RepeatedErrorCounter::kQuietPeriod);
    // The repeats since 100 would otherwise be lost, so the old run's total of 101 comes first and
    // the same call then opens a new run.
    EXPECT_EQ(counter.note("tick failed"), (Entries{"tick failed (repeated 101 times)", "tick failed"}));
    clock.advance(RepeatedErrorCounter::kQuietPeriod);
    EXPECT_EQ(counter.note("tick failed"), Entries{"tick failed"}) << "no count when nothing repeated";

    // What is still unwritten when the thread ends.
    counter.note("tick failed");
    counter.note("tick failed");
    // Only repeats not yet written are returned: two for this run, and nothing for "other", which
    // did not repeat. Taking them also clears them, so a second call is empty.
    EXPECT_EQ(counter.takeUnwrittenCounts(), Entries{"tick failed (repeated 2 times)"});
    EXPECT_EQ(counter.takeUnwrittenCounts(), Entries{});
}

TEST(RepeatedErrorsTest, TheTableIsBoundedAndTheDroppedErrorKeepsItsCount) {
    luxa::test::FakeScheduler clock;
    RepeatedErrorCounter counter(clock);
    counter.note("first");
    counter.note("first");
    // Starts at 1 because "first" already fills one place; after the loop the table is exactly
    // full. Advancing the clock makes "first" the entry seen longest ago.
    for (std::size_t i = 1; i < RepeatedErrorCounter::kMaxErrors; ++i) {
        clock.advance(1ms);
        counter.note("error " + std::to_string(i));
    }
    // One more error pushes out "first". It was noted twice, so its single repeat is written
    // before the new error, with "time" in the singular.
    EXPECT_EQ(counter.note("one too many"), (std::vector<std::string>{"first (repeated 1 time)", "one too many"}));
    EXPECT_EQ(counter.note("first"), std::vector<std::string>{"first"}) << "dropped, so new again";
}

TEST(RepeatedErrorsTest, AThreadLogsARepeatingErrorOnceAndItsCountWhenItEnds) {
    luxa::test::TempDir dir;
    installErrorLogHook(dir.path());
    std::thread([] {
        // Of 25 reports, the first is logged and 24 are repeats. The tenth repeat writes a count,
        // and the final total of 24 is written when the thread ends, so the log can be read only
        // after the join.
        for (int i = 0; i < 25; ++i) reportError("capture failed");
        // The text passed along with an exception is put before its message, separated by a colon.
        reportError(std::make_exception_ptr(std::runtime_error("no screen")), "ScreenThemeColorThread capture tick");
    }).join();
    setErrorHook({});

    const auto text = readText(dir / "error_log.txt");
    auto count = [&text](const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("---capture failed----------\n#0 "), 1u) << text;
    EXPECT_EQ(count("---capture failed (repeated 10 times)----------\n#0 "), 1u) << text;
    EXPECT_EQ(count("---capture failed (repeated 24 times)----------\n#0 "), 1u) << "written when the thread ended";
    EXPECT_EQ(count("---ScreenThemeColorThread capture tick: no screen----------\n#0 "), 1u) << text;
    // Four entries in all: the error itself, its counts at 10 and 24, and the exception. The other
    // repeats left no entry.
    EXPECT_EQ(count(" --- \n\n"), 4u) << text;
}

}  // namespace
}  // namespace luxa::model
