/*
 * Writes the serial log in two stages. BatchedSerialLog gathers formatted entries in memory, and
 * its timer or destructor passes them as one string to a sink. The sink from fileWriterSink posts
 * each batch to the writer thread, where SerialLog measures the file, moves it aside when needed
 * and appends.
 */
#include "device/SerialLog.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "diagnostics/LocalTime.h"
#include "files/LocalFiles.h"
#include "model/ErrorLog.h"
#include "model/store/FileWriter.h"
#include "paths/Paths.h"

namespace luxa::device {

std::string formatSerialLogEntry(const std::string& text, const std::tm& t) {
    char stamp[64];
    // std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 print as
    // 2024-03.
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return std::string(stamp) + "  -- F=" + "Device return - serial data interpretation F----------" + "\n" + text +
           " \n\n";
}

SerialLog::SerialLog(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::filesystem::path SerialLog::rotatedPath() const {
    // += extends the file name itself, where / would add a path element, so the rotated file stays
    // in the same folder.
    std::filesystem::path rotated = path_;
    rotated += ".1";
    return rotated;
}

bool SerialLog::append(const std::string& text, const std::tm& localTime) {
    try {
        return appendEntries(formatSerialLogEntry(text, localTime));
    } catch (...) {
        return false;
    }
}

bool SerialLog::appendEntries(std::string_view entries) {
    try {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
        // Only the log itself is measured and moved aside: a link in its place
        // is refused by the append below, never followed.
        if (fs::is_regular_file(fs::symlink_status(path_, ec))) {
            const std::uintmax_t size = fs::file_size(path_, ec);
            // An empty file is never rotated, so a batch larger than the bound still goes whole
            // into a fresh file. With the default bound of 1048576, a file of 1048000 bytes takes
            // 576 more but is moved aside for 577.
            if (!ec && size > 0 && size + entries.size() > maxBytes_) {
                fs::rename(path_, rotatedPath(), ec);
                if (ec) fs::remove(path_, ec);  // never let the file grow past the bound
            }
        }
        return !files::appendToFile(path_, entries);
    } catch (...) {
        return false;
    }
}

std::filesystem::path serialLogPath() { return paths::userDir() / kSerialLogFileName; }

BatchedSerialLog::BatchedSerialLog(Scheduler& scheduler, Sink sink) : scheduler_(scheduler), sink_(std::move(sink)) {}

BatchedSerialLog::~BatchedSerialLog() {
    // An exception leaving a destructor would end the program, so a failing sink is only reported.
    try {
        flush();
    } catch (...) {
        model::reportError(std::current_exception(), "serial log");
    }
}

void BatchedSerialLog::append(const std::string& text) {
    append(text, diagnostics::localTimeNow());
}

void BatchedSerialLog::append(const std::string& text, const std::tm& localTime) {
    pending_ += formatSerialLogEntry(text, localTime);
    // Only the first entry of a batch starts the timer; entries at 0, 400 and 900 ms all leave at
    // 1000 ms, so steady traffic cannot put the flush off.
    if (!flushTimer_.isActive()) {
        flushTimer_ = ScopedTimer(scheduler_, scheduler_.after(kBatchPeriod, [this] { flush(); }));
    }
}

void BatchedSerialLog::flush() {
    flushTimer_.reset();
    if (pending_.empty()) return;
    std::string batch = std::move(pending_);
    // A moved-from string has an unspecified value, so it is emptied explicitly before the sink
    // can run.
    pending_.clear();
    if (sink_) sink_(std::move(batch));
}

BatchedSerialLog::Sink fileWriterSink(std::filesystem::path path) {
    // Only the writer thread touches the log and this flag.
    struct State {
        SerialLog log;
        bool failureReported = false;
    };
    // std::function needs a copyable callable, so its copies share one state, which also lives
    // until the last posted job has run.
    auto state = std::make_shared<State>(State{SerialLog(std::move(path))});
    return [state](std::string entries) {
        model::FileWriter::shared().post([state, entries = std::move(entries)] {
            if (state->log.appendEntries(entries)) {
                state->failureReported = false;
            } else if (!state->failureReported) {
                state->failureReported = true;
                model::reportError("could not write the serial log " + state->log.path().string());
            }
        });
    };
}

}  // namespace luxa::device
