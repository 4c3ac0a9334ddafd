#include "model/store/FileWriter.h"

#include "files/DurableFiles.h"
#include "model/ErrorLog.h"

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

void FileWriter::write(const std::filesystem::path& path, std::string content) {
    {
        std::lock_guard lock(mutex_);
        pending_[path] = std::move(content);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) break;  // stopping, and everything is written
        auto node = pending_.extract(pending_.begin());
        busy_ = true;
        lock.unlock();
        try {
            files::writeFileAtomically(node.key(), node.mapped());
        } catch (const std::exception& e) {
            reportError(e.what());
        } catch (...) {
            reportError("could not write " + node.key().string());
        }
        lock.lock();
        busy_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace luxa::model
