/*
 * Runs queued file writes and jobs one at a time on a background thread that the first request
 * starts. Callers touch the queues only under the mutex and signal wake_. run() takes one item
 * out, drops the lock for the slow part, and signals idle_ once nothing is queued or running,
 * which is what flush() waits for.
 */
#include "model/store/FileWriter.h"

#include "files/DurableFiles.h"
#include "model/ErrorLog.h"
#include "model/FileNotices.h"

namespace luxa::model {

FileWriter& FileWriter::shared() {
    static FileWriter writer;
    return writer;
}

FileWriter::~FileWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FileWriter::startThreadLocked() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void FileWriter::write(const std::filesystem::path& path, std::string content) {
    {
        std::lock_guard lock(mutex_);
        // Assigning to the map entry drops an older text still waiting; a write that run() has
        // already taken out is unaffected and finishes first.
        pending_[path] = std::move(content);
        startThreadLocked();
    }
    wake_.notify_one();
}

void FileWriter::post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        startThreadLocked();
    }
    wake_.notify_one();
}

// Must not be called from a posted job: busy_ stays true while the job runs, so the wait would
// never end.
void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idleLocked(); });
}

bool FileWriter::lastWriteFailed(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    return failed_.contains(path);
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty() || !jobs_.empty(); });
        if (pending_.empty() && jobs_.empty()) break;  // stopping, and everything is done
        // Set while the lock is still held: once the item leaves its queue, busy_ is all that
        // tells flush() of work under way.
        busy_ = true;
        // Writes go before jobs, so a job waits as long as a write is queued.
        if (!pending_.empty()) {
            auto node = pending_.extract(pending_.begin());
            lock.unlock();
            bool written = false;
            std::string why;
            try {
                files::writeFileAtomically(node.key(), node.mapped());
                written = true;
            } catch (...) {
                why = describeException(std::current_exception());
                reportError(std::current_exception(), "");
            }
            lock.lock();
            bool firstFailure = false;
            if (written) {
                failed_.erase(node.key());
            } else {
                firstFailure = failed_.insert(node.key()).second;
            }
            lock.unlock();
            // Once per run of failures of a file: the user hears of it, not of every switch.
            if (firstFailure) noticeFileProblem({FileProblem::NotSaved, node.key().filename().string(), why});
        } else {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            try {
                job();
            } catch (...) {
                reportError(std::current_exception(), "file writer job");
            }
        }
        lock.lock();
        busy_ = false;
        if (idleLocked()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace luxa::model
