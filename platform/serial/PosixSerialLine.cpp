// Serial lines on Linux: termios, raw 8N1 at 460800, non-blocking.
#include "serial/SerialLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "posix/FileDescriptor.h"

namespace luxa::serial {
namespace {

[[noreturn]] void throwOpenFailed(int error) {
    throw SerialError("Open port failed, error is " + std::to_string(error));
}

void configure(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) throw SerialError("SetCommState error");
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads return at once with what is there.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B460800) != 0 || ::cfsetospeed(&tio, B460800) != 0) throw SerialError("SetCommState error");
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) throw SerialError("SetCommState error");
    ::tcflush(fd, TCIOFLUSH);
    // DTR and RTS off. A pseudo-terminal has no modem lines and refuses this.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
}

class PosixSerialLine final : public SerialLine {
public:
    explicit PosixSerialLine(int fd) : fd_(fd) {}
    ~PosixSerialLine() override {
        ::ioctl(fd_.get(), TIOCNXCL);
        ::flock(fd_.get(), LOCK_UN);
    }

    std::vector<std::uint8_t> read(std::size_t maxBytes) override {
        flushPending();
        std::vector<std::uint8_t> buffer(maxBytes);
        if (maxBytes == 0) return buffer;
        const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
        buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return buffer;
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        if (!flushPending()) return false;  // the previous frame is still going out
        const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n < 0) return false;
        const auto written = static_cast<std::size_t>(n);
        if (written == bytes.size()) return true;
        // Only part of the frame fit: finish it before anything else, so the
        // device never sees half a frame followed by another.
        pending_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(written), bytes.end());
        return false;
    }

    bool finishWrites() override { return flushPending(); }

private:
    // True when nothing is left over from an earlier frame.
    bool flushPending() {
        if (pending_.empty()) return true;
        const ssize_t n = ::write(fd_.get(), pending_.data(), pending_.size());
        if (n > 0) pending_.erase(pending_.begin(), pending_.begin() + n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) pending_.clear();  // the device is gone
        return pending_.empty();
    }

    FileDescriptor fd_;
    std::vector<std::uint8_t> pending_;
};

}  // namespace

std::unique_ptr<SerialLine> openSerialLine(const std::string& portName) {
    FileDescriptor fd(::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        if (error == ENOENT) throw SerialError(portName + "is not available");
        throwOpenFailed(error);
    }
    // This program alone: other programs that lock the port see it busy, and no
    // one else may open it at all.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) throwOpenFailed(errno);
    if (!::isatty(fd.get())) throw SerialError("SetCommState error");
    if (::ioctl(fd.get(), TIOCEXCL) != 0) throwOpenFailed(errno);
    try {
        configure(fd.get());
    } catch (...) {
        ::ioctl(fd.get(), TIOCNXCL);
        throw;
    }
    return std::make_unique<PosixSerialLine>(fd.release());
}

}  // namespace luxa::serial
