#pragma once
// Whole-file writes off the caller's thread.
//
// FileWriter queues atomic writes (files::writeFileAtomically: a temporary file
// renamed over the file) on one background thread for the whole process: writes
// of one file happen one after the other, and a write that is still waiting is
// replaced by a newer one, so the file always ends with the newest content and
// two writes never mix. A failed write goes to the error log (reportError), and
// the first of a run of failed writes of a file (until one succeeds) to the
// user's notices (FileNotices.h); it is never silent. Other disk work that must stay off a busy thread (appending a log
// batch) is posted to the same thread as a job.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace luxa::model {

class FileWriter {
public:
    // The process-wide writer.
    static FileWriter& shared();

    FileWriter() = default;
    // Carries out every queued write, then stops the thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Queues `content` for `path`, replacing any write of that path still waiting.
    void write(const std::filesystem::path& path, std::string content);
    // Runs `job` on the writer thread, after the jobs posted before it. A job
    // that throws is reported.
    void post(std::function<void()> job);
    // Waits until every write and job queued so far is done.
    void flush();
    // Whether the last finished write of `path` failed (false before any write),
    // so a caller that waited with flush() can tell the user the file is not saved.
    bool lastWriteFailed(const std::filesystem::path& path);

private:
    void run();
    void startThreadLocked();
    bool idleLocked() const { return pending_.empty() && jobs_.empty() && !busy_; }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, std::string> pending_;
    std::deque<std::function<void()>> jobs_;
    std::set<std::filesystem::path> failed_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace luxa::model
