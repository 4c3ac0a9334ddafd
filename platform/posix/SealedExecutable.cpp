/*
 * Copies a program into an anonymous memory file, seals it and keeps only a read-only descriptor,
 * which the object owns and closes. The order is fixed: the bytes and the mode go in first,
 * because the seals refuse later writes, and the reopening comes last.
 */
#include "posix/SealedExecutable.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "posix/FileDescriptor.h"

namespace luxa::posix {

namespace {

// Reads errno, so it must be called right after the call that failed.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

SealedExecutable SealedExecutable::fromBytes(std::span<const std::uint8_t> bytes, const char* name) {
    const int writable = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (writable < 0) fail("memfd_create");
    // Closes the writable descriptor on every way out, by return or by exception.
    FileDescriptor owner(writable);

    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered, so each round continues at the offset
        // reached.
        const ssize_t n = ::write(writable, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("writing the sealed copy");
        }
        written += static_cast<std::size_t>(n);
    }
    if (fchmod(writable, 0500) != 0) fail("fchmod");
    // F_SEAL_SEAL fixes the set of seals itself. Adding seals works only because the file was
    // created with MFD_ALLOW_SEALING.
    if (fcntl(writable, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        fail("sealing the copy");
    }
    // A program cannot be started while a writable descriptor to it is open, so
    // the copy is reopened read-only - without close-on-exec, for the child - and
    // the writable one is closed.
    const std::string self = "/proc/self/fd/" + std::to_string(writable);
    const int readOnly = ::open(self.c_str(), O_RDONLY);
    if (readOnly < 0) fail("reopening the sealed copy");
    return SealedExecutable(readOnly);
}

SealedExecutable& SealedExecutable::operator=(SealedExecutable&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SealedExecutable::~SealedExecutable() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace luxa::posix
