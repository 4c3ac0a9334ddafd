/*
 * Opens the lock file, creating it if needed, and asks the system for an exclusive lock that fails
 * at once if taken. The open handle or descriptor is the lock: it is stored only on success, and
 * closing it in the destructor gives the lock up. The file's content is never read or written.
 */
#include "instance/InstanceLock.h"

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace luxa::instance {

InstanceLock::InstanceLock(std::filesystem::path lockFile) : lockFile_(std::move(lockFile)) {}

#ifdef _WIN32

InstanceLock::~InstanceLock() {
    if (handle_ != nullptr) CloseHandle(static_cast<HANDLE>(handle_));  // releases the lock
}

LockOutcome InstanceLock::acquire() {
    if (handle_ != nullptr) return LockOutcome::Acquired;
    error_.clear();
    const HANDLE file = CreateFileW(lockFile_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = "could not open " + lockFile_.string() + ": " + std::system_category().message(static_cast<int>(GetLastError()));
        return LockOutcome::Failed;
    }
    // The zeroed structure means offset 0, and the two MAXDWORD values make the range as long as
    // it can be.
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        // Saved before CloseHandle, which may change the last error.
        const DWORD code = GetLastError();
        CloseHandle(file);
        if (code == ERROR_LOCK_VIOLATION) return LockOutcome::HeldByAnotherCopy;
        error_ = "could not lock " + lockFile_.string() + ": " + std::system_category().message(static_cast<int>(code));
        return LockOutcome::Failed;
    }
    handle_ = file;
    return LockOutcome::Acquired;
}

#else

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

LockOutcome InstanceLock::acquire() {
    // Needed for correctness too: flock treats a second open of the file as a rival, so locking
    // again would report this process's own lock as another copy's.
    if (fd_ >= 0) return LockOutcome::Acquired;
    error_.clear();
    // O_CLOEXEC keeps a program started from here from inheriting the descriptor and holding the
    // lock after this process ends.
    const int fd = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = "could not open " + lockFile_.string() + ": " + std::generic_category().message(errno);
        return LockOutcome::Failed;
    }
    const LockOutcome outcome = lockOpenFile(fd, lockFile_, error_);
    if (outcome == LockOutcome::Acquired) fd_ = fd;
    return outcome;
}

LockOutcome lockOpenFile(int fd, const std::filesystem::path& file, std::string& error) {
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return LockOutcome::Acquired;
    // Saved before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return LockOutcome::HeldByAnotherCopy;
    error = "could not lock " + file.string() + ": " + std::generic_category().message(code);
    return LockOutcome::Failed;
}

#endif

}  // namespace luxa::instance
