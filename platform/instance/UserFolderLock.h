#pragma once
// The lock that lets one copy of LUXA work on a user folder.
//
// The instance lock lives in the runtime folder, which differs between
// sessions: two copies started with different runtime folders would both run
// on one user folder and lose each other's changes. This lock is taken on a
// file inside the user folder itself (made there when missing; never through a
// link). A folder that cannot be written still gets its lock: the folder's own
// entry carries it when the lock file cannot be made. The user folder is
// created here, so a working folder that cannot hold one is told at once.

#include <filesystem>
#include <string>

#include "instance/InstanceLock.h"

namespace luxa::instance {

// The lock file's name in the user folder.
inline constexpr const char* kUserFolderLockName = ".LUXA.lock";

class UserFolderLock {
public:
    explicit UserFolderLock(std::filesystem::path userFolder);
    ~UserFolderLock();
    UserFolderLock(const UserFolderLock&) = delete;
    UserFolderLock& operator=(const UserFolderLock&) = delete;

    // Creates the user folder when missing, then tries to take the lock without
    // waiting. Once acquired, it stays held until this object is destroyed.
    LockOutcome acquire();
    // Why the last acquire() failed, naming the folder or file and the reason.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::string error_;
    int fd_ = -1;
};

}  // namespace luxa::instance
