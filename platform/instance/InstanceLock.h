#pragma once
// The lock that lets one copy of LUXA run per user.
//
// An exclusive lock on a file: atomic, and released by the system when the process
// ends, so there is no window in which two copies both believe they are first and
// no stale state after a crash. Taking it has three outcomes, and the third (the
// lock file cannot be opened or locked at all) is not "another copy runs": it says
// what went wrong.

#include <filesystem>
#include <string>

namespace luxa::instance {

enum class LockOutcome {
    Acquired,           // this process holds the lock
    HeldByAnotherCopy,  // another process holds it
    Failed,             // the lock could not be tried; see error()
};

class InstanceLock {
public:
    explicit InstanceLock(std::filesystem::path lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock without waiting. Once acquired, it stays held until
    // this object is destroyed, and later calls return Acquired.
    LockOutcome acquire();

    // Why the last acquire() failed, naming the file and the system's reason.
    const std::string& error() const { return error_; }

    const std::filesystem::path& lockFile() const { return lockFile_; }

private:
    std::filesystem::path lockFile_;
    std::string error_;
#ifdef _WIN32
    void* handle_ = nullptr;  // HANDLE
#else
    int fd_ = -1;
#endif
};

#ifndef _WIN32
// Takes an exclusive lock on an open descriptor without waiting. On Acquired the
// descriptor carries the lock and belongs to the caller; otherwise it is closed
// and, on Failed, `error` names `file` and the system's reason.
LockOutcome lockOpenFile(int fd, const std::filesystem::path& file, std::string& error);
#endif

}  // namespace luxa::instance
