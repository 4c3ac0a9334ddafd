// The device thread never writes the serial result log itself: entries are
// batched and handed to the file writer thread about once a second.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "ChildProcess.h"
#include "DeviceThreadTestSupport.h"
#include "FakeScheduler.h"
#include "TempDir.h"
#include "device/SerialLog.h"
#include "device/SerialPortService.h"
#include "device/WireProtocol.h"
#include "model/ErrorLog.h"
#include "model/store/FileWriter.h"

namespace luxa::device {
namespace {

using namespace std::chrono_literals;
using test::FakeScheduler;

// A fixed time makes formatted entries comparable. tm counts years from 1900 and months from 0, so
// this is 7 March 2024.
std::tm noon() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 12;
    return t;
}

// The second counts from the first entry of a batch, and later entries do not restart it: "two"
// arrives at 400 ms, yet both leave at 1000 ms.
TEST(BatchedSerialLogTest, EntriesLeaveTogetherOneSecondAfterTheFirstAndNoTimerRunsWhileIdle) {
    FakeScheduler clock;
    std::vector<std::string> batches;
    std::vector<Millis> times;
    {
        // The sink also runs while the log is being destroyed, so the vectors it fills are
        // declared outside the inner scope.
        BatchedSerialLog log(clock, [&](std::string batch) {
            batches.push_back(std::move(batch));
            times.push_back(clock.elapsed());
        });
        EXPECT_EQ(clock.pendingCount(), 0u);
        log.append("one", noon());
        clock.advance(400ms);
        log.append("two", noon());
        clock.advance(599ms);
        EXPECT_TRUE(batches.empty());
        clock.advance(1ms);
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0], formatSerialLogEntry("one", noon()) + formatSerialLogEntry("two", noon()));
        EXPECT_EQ(clock.pendingCount(), 0u) << "idle: no timer";

        clock.advance(5s);
        log.append("three", noon());
        clock.advance(300ms);
        log.append("four", noon());
    }  // the thread ends: what is left is handed over
    // "three" is appended at 6000 ms and would be due at 7000 ms. The scope ends at 6300 ms, and
    // the destructor hands over both entries then.
    EXPECT_EQ(times, (std::vector<Millis>{1000ms, 6300ms}));
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1], formatSerialLogEntry("three", noon()) + formatSerialLogEntry("four", noon()));
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(BatchedSerialLogTest, ResultRepliesReachTheFileOnlyThroughTheWriterThread) {
    FakeScheduler clock;
    testing::FakeBus bus(clock);
    luxa::test::TempDir dir;
    const auto file = dir / "user" / kSerialLogFileName;
    DeviceLinkOptions options = bus.options();
    // With appendLog empty, the replies go to serialLogFile, which the test reads back.
    options.appendLog = {};
    options.serialLogFile = file;
    SerialPortService service(clock, options);

    bus.add("M");
    DeviceLinkManager& link = service.linkManager();
    auto connection = link.makeConnection("M");
    connection->openPort();
    link.addConnection(connection);
    link.setPageCode(2);
    link.handleReplyFrame(connection, buildFrame(reply::kResult, Bytes{7}));
    link.handleReplyFrame(connection, buildFrame(reply::kResult, Bytes{8}));

    // Flushing first makes the missing file meaningful: nothing had been handed over, rather than
    // the writer being late.
    model::FileWriter::shared().flush();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written while the device thread handles replies";
    clock.advance(999ms);
    model::FileWriter::shared().flush();
    EXPECT_FALSE(std::filesystem::exists(file));
    clock.advance(1ms);
    model::FileWriter::shared().flush();
    const std::string text = luxa::test::readFile(file);
    // The search leaves out the time stamp line, because this test does not set the time written
    // there.
    const auto first = text.find("\nF--Result=7 --pageCode==2 \n\n");
    const auto second = text.find("\nF--Result=8 --pageCode==2 \n\n");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

TEST(BatchedSerialLogTest, ALogThatCannotBeWrittenIsReportedOnce) {
    luxa::test::TempDir dir;
    std::mutex mutex;
    std::vector<std::string> reports;
    const model::ErrorHook previous = model::setErrorHook([&](const model::ErrorReport& report) {
        // The report can come from the writer thread, so the vector is filled under a lock.
        std::lock_guard lock(mutex);
        reports.push_back(report.error);
    });
    // A file where the log's folder should be.
    std::ofstream(dir / "user") << "in the way";
    const auto sink = fileWriterSink(dir / "user" / kSerialLogFileName);
    // Five failed writes to the same file must give one report, not five.
    for (int i = 0; i < 5; ++i) sink(formatSerialLogEntry("lost", noon()));
    model::FileWriter::shared().flush();
    // The hook refers to locals of this test, so it is put back before an assertion can leave the
    // function. After the flush and this call, reports is read without the lock.
    model::setErrorHook(previous);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(kSerialLogFileName), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace luxa::device
