#pragma once
// Whole-file writes that never corrupt or lose a file.
//
// writeFileAtomically writes the content to "<name>.tmp" beside the file,
// flushes it to disk and renames it over the file, so a crash at any moment
// leaves either the old or the new content, never a mix or a truncated file.
//
// FileWriter queues such writes on one background thread for the whole
// process: writes of one file happen one after the other, and a write that is
// still waiting is replaced by a newer one, so the file always ends with the
// newest content and two writes never mix. A failed write goes to the error
// log (reportError); it is never silent. Other disk work that must stay off a
// busy thread (appending a log batch) is posted to the same thread as a job.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace luxa::model {

// Writes `content` over `path` through a temporary file and a rename, creating
// missing parent folders. Throws std::runtime_error (with the reason) on failure;
// the old file is then left as it was.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Test seam: called by writeFileAtomically after half of the content has been
// written to the temporary file, before the rest and the rename. Tests use it to
// interrupt a write (by throwing, or by ending a child process). Null: no hook.
using WriteInterruptHook = void (*)(const std::filesystem::path& tempPath);
void setWriteInterruptHookForTesting(WriteInterruptHook hook);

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

private:
    void run();
    void startThreadLocked();
    bool idleLocked() const { return pending_.empty() && jobs_.empty() && !busy_; }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, std::string> pending_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace luxa::model
