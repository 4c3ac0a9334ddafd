#pragma once
// A private, unchangeable in-memory copy of a program, for starting exactly the
// bytes that were checked.
//
// A checked file on disk can be swapped between the check and the start. This
// copy lives in anonymous memory sealed against every change; it is reached as
// "/proc/self/fd/<n>" through a read-only descriptor that a started child
// inherits, so the child runs the very bytes the caller holds. The descriptor
// closes with the object; a child that was started keeps its own.

#include <cstdint>
#include <span>
#include <string>

namespace luxa::posix {

class SealedExecutable {
public:
    // Throws std::system_error when the copy cannot be made.
    static SealedExecutable fromBytes(std::span<const std::uint8_t> bytes, const char* name);

    SealedExecutable(SealedExecutable&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SealedExecutable& operator=(SealedExecutable&& other) noexcept;
    SealedExecutable(const SealedExecutable&) = delete;
    SealedExecutable& operator=(const SealedExecutable&) = delete;
    ~SealedExecutable();

    // The path a program starter can execute while this object lives.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    explicit SealedExecutable(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace luxa::posix
