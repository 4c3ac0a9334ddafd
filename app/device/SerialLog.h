#pragma once
// The serial result log: what the devices answer to colour frames, appended with
// date and time to "serial_port_error_log.txt" in the user folder.
//
// A device answers every colour frame, so the log is bounded: once an entry would
// take the file past `maxBytes`, the file is moved to "<name>.1" (replacing an
// older one) and a new file is started. At most two files, about 2 MB in all.
//
// The device thread never touches the disk: BatchedSerialLog collects the
// entries (stamped when they arrive) and about once a second hands the batch to
// the file writer thread, which appends it. A log that cannot be written is
// reported once, and again only after a write has worked in between. The log is
// never written through a link in its place (files::appendToFile).

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "time/Scheduler.h"

namespace luxa::device {

inline constexpr const char* kSerialLogFileName = "serial_port_error_log.txt";

// One entry: "2024-03-07 09:05:01  -- F=Device return - serial data
// interpretation F----------", a line feed, the text, a blank and two line feeds.
std::string formatSerialLogEntry(const std::string& text, const std::tm& localTime);

class SerialLog {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit SerialLog(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends one entry (UTF-8), creating the folder and file when missing. False
    // when the file cannot be written; never throws.
    bool append(const std::string& text, const std::tm& localTime);
    // Appends entries already formatted, in one write.
    bool appendEntries(std::string_view entries);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path rotatedPath() const;

private:
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
};

// The log's path: the user folder and kSerialLogFileName.
std::filesystem::path serialLogPath();

// Collects the entries of one thread and passes them on in batches.
class BatchedSerialLog {
public:
    // Receives a batch of formatted entries; runs on the log's thread and must
    // not block (it hands the work over, see fileWriterSink).
    using Sink = std::function<void(std::string entries)>;

    static constexpr Millis kBatchPeriod{1000};

    // `scheduler` must outlive the log.
    BatchedSerialLog(Scheduler& scheduler, Sink sink);
    // Hands over what is still collected.
    ~BatchedSerialLog();
    BatchedSerialLog(const BatchedSerialLog&) = delete;
    BatchedSerialLog& operator=(const BatchedSerialLog&) = delete;

    // Stamps the entry with the local time now; the batch leaves at most
    // kBatchPeriod later.
    void append(const std::string& text);
    void append(const std::string& text, const std::tm& localTime);
    // Hands the collected entries over at once.
    void flush();

private:
    Scheduler& scheduler_;
    Sink sink_;
    std::string pending_;
    ScopedTimer flushTimer_;
};

// The sink of the running program: each batch is appended to the log at `path`
// by the process-wide file writer thread.
BatchedSerialLog::Sink fileWriterSink(std::filesystem::path path);

}  // namespace luxa::device
