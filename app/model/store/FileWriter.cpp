#include "model/store/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "model/ErrorLog.h"

#include "posix/FileDescriptor.h"

namespace luxa::model {
namespace {

std::atomic<WriteInterruptHook> interruptHook{nullptr};

[[noreturn]] void failWrite(const std::filesystem::path& path, const std::string& what, int error) {
    throw std::runtime_error("could not write " + path.string() + ": " + what + ": " + std::strerror(error));
}

// Writes all of `data` to `fd`, retrying on interrupted or short writes.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void setWriteInterruptHookForTesting(WriteInterruptHook hook) {
    interruptHook.store(hook);
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view content) {
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) throw std::runtime_error("could not create " + path.parent_path().string() + ": " + ec.message());
    }
    std::filesystem::path temp = path;
    temp += ".tmp";

    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) failWrite(path, "open " + temp.filename().string(), errno);
    try {
        const auto half = content.size() / 2;
        if (!writeAll(fd.get(), content.substr(0, half))) failWrite(path, "write", errno);
        if (auto hook = interruptHook.load()) hook(temp);
        if (!writeAll(fd.get(), content.substr(half))) failWrite(path, "write", errno);
        if (::fsync(fd.get()) != 0) failWrite(path, "sync", errno);
        if (::close(fd.release()) != 0) failWrite(path, "close", errno);
        if (std::rename(temp.c_str(), path.c_str()) != 0) failWrite(path, "rename", errno);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw;
    }
}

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

void FileWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idleLocked(); });
}

void FileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty() || !jobs_.empty(); });
        if (pending_.empty() && jobs_.empty()) break;  // stopping, and everything is done
        busy_ = true;
        if (!pending_.empty()) {
            auto node = pending_.extract(pending_.begin());
            lock.unlock();
            try {
                writeFileAtomically(node.key(), node.mapped());
            } catch (...) {
                reportError(std::current_exception(), "");
            }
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
