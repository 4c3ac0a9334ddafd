/*
 * Locks a file inside the user folder, falling back step by step when the folder does not allow
 * writing. Whichever descriptor opens goes to lockOpenFile, and on success it is kept until
 * destruction.
 */
#include "instance/UserFolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace luxa::instance {
namespace {

std::string reason(int code) {
    return std::generic_category().message(code);
}

bool cannotWrite(int code) {
    return code == EACCES || code == EROFS || code == EPERM;
}

}  // namespace

UserFolderLock::UserFolderLock(std::filesystem::path userFolder) : folder_(std::move(userFolder)) {}

UserFolderLock::~UserFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

LockOutcome UserFolderLock::acquire() {
    if (fd_ >= 0) return LockOutcome::Acquired;
    error_.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // An existing folder is no error for create_directories, so this passes on later starts.
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
        error_ = "could not create the user folder " + folder_.string() + ": " +
                 (ec ? ec.message() : std::string("something else is in its place"));
        return LockOutcome::Failed;
    }
    const auto file = folder_ / kUserFolderLockName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // flock needs no write access, so an existing lock file can be locked read-only. If it does
    // not exist, this open sets ENOENT, which leads to the folder below.
    if (fd < 0 && cannotWrite(errno)) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that cannot be written: its own entry carries the lock.
    if (fd < 0 && (errno == ENOENT || cannotWrite(errno))) fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = "could not open " + file.string() + ": " + reason(errno);
        return LockOutcome::Failed;
    }
    const LockOutcome outcome = lockOpenFile(fd, file, error_);
    // On other outcomes lockOpenFile has already closed the descriptor, so fd_ must stay -1.
    if (outcome == LockOutcome::Acquired) fd_ = fd;
    return outcome;
}

}  // namespace luxa::instance
