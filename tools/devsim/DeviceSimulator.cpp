/*
 * Plays the device end of a serial link: pump() reads what the peer wrote to the pseudo-terminal,
 * has the assembler cut it into frames, and passes each to handleFrame(), which answers from the
 * profile through reply() and writeOut(). Area changes and unbinds also edit the profile, so later
 * answers reflect earlier frames. One mutex guards the descriptors, the profile, the frame record
 * and the held-back bytes; pump() lets go of it while it waits. Descriptors of -1 stand for a
 * vanished device. The optional background thread does nothing but call pump() in a loop.
 */
#include "DeviceSimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace luxa::devsim {
namespace {

using namespace device;

// Goes through unsigned so that a value outside a byte wraps in a defined way: 300 becomes 44 and
// -1 becomes 255.
std::uint8_t low8(int v) { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xFFu); }

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

DeviceProfile DeviceProfile::lightBar(int productType) {
    DeviceProfile p;
    p.kind = Kind::lightBar;
    p.productType = productType;
    return p;
}

DeviceProfile DeviceProfile::wirelessManager() {
    DeviceProfile p;
    p.kind = Kind::wirelessManager;
    p.productType = 10;
    p.bound = {SimSubdevice{8, 0, 0, 90, {0x11, 0x22, 0x33, 0x44, 0x55, 0x01}},
               SimSubdevice{4, 1, 255, 75, {0x11, 0x22, 0x33, 0x44, 0x55, 0x02}}};
    // Index 2 is not in use among the bound ones. An area change looks there first, and a match by
    // index would keep this one from being bound.
    p.found = {SimSubdevice{8, 2, 255, 0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x03}}};
    return p;
}

DeviceSimulator::DeviceSimulator(DeviceProfile profile) : profile_(std::move(profile)) {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the process. O_CLOEXEC
    // keeps it out of programs started later, where an inherited copy would hold the line open
    // after vanish().
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) fail("posix_openpt");
    // The other end cannot be opened until it is unlocked. A constructor that throws gets no
    // destructor call, so each failure path from here on closes the descriptors itself.
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        closeFds();
        fail("unlockpt");
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        closeFds();
        fail("ptsname");
    }
    path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        closeFds();
        fail("open pty");
    }
    // Raw mode has to be set before any traffic. With echo on, the terminal would send the replies
    // back to the master as if the peer had written them, and its line editing would alter or hold
    // back binary bytes. The master is made non-blocking because pump() reads until nothing is
    // left.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

DeviceSimulator::~DeviceSimulator() {
    // The thread uses the descriptors and closeFds() takes no lock, so the thread must have ended
    // first.
    stopBackground();
    closeFds();
}

// Takes no lock: vanish() calls it with mutex_ held, the constructor and destructor when no
// background thread is running. Resetting to -1 makes a second call harmless, as when the
// destructor follows vanish().
void DeviceSimulator::closeFds() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
}

std::string DeviceSimulator::portPath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void DeviceSimulator::setReplyStyle(ReplyStyle style) {
    std::lock_guard lock(mutex_);
    style_ = style;
}

// Turning this off does not drop a half already held back; the next pump() still sends it.
void DeviceSimulator::setSplitReplies(bool split) {
    std::lock_guard lock(mutex_);
    split_ = split;
}

void DeviceSimulator::setProfile(DeviceProfile profile) {
    std::lock_guard lock(mutex_);
    profile_ = std::move(profile);
}

// The copy includes what frames have changed so far, such as a sub-device moved from found to
// bound.
DeviceProfile DeviceSimulator::profile() const {
    std::lock_guard lock(mutex_);
    return profile_;
}

std::vector<Bytes> DeviceSimulator::receivedFrames() const {
    std::lock_guard lock(mutex_);
    return frames_;
}

std::size_t DeviceSimulator::receivedCount() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
}

std::size_t DeviceSimulator::noiseBytesReceived() const {
    std::lock_guard lock(mutex_);
    return noiseBytes_;
}

bool DeviceSimulator::vanished() const {
    std::lock_guard lock(mutex_);
    return master_ < 0;
}

std::size_t DeviceSimulator::unreadByPeer() const {
    std::lock_guard lock(mutex_);
    int waiting = 0;
    // What is written to the master queues as input on the slave, and FIONREAD counts it without
    // taking it. A held-back half is not in the count, since it has not been written yet.
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &waiting) != 0) return 0;
    return waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
}

termios DeviceSimulator::lineSettings() const {
    std::lock_guard lock(mutex_);
    termios tio{};
    if (slave_ < 0 || ::tcgetattr(slave_, &tio) != 0) throw std::runtime_error("the simulated device has vanished");
    return tio;
}

void DeviceSimulator::vanish() {
    std::lock_guard lock(mutex_);
    closeFds();
}

std::size_t DeviceSimulator::pump(std::chrono::milliseconds timeout) {
    // The descriptor is copied so that the wait can run without the mutex; otherwise other threads
    // would be stuck for the whole timeout. It is compared again afterwards because vanish() may
    // have run.
    int master = -1;
    {
        std::lock_guard lock(mutex_);
        if (master_ < 0) return 0;
        master = master_;
        if (!heldBack_.empty()) {
            Bytes rest;
            // Emptied before the new frames are handled, because reply() takes a non-empty
            // heldBack_ as a sign to queue behind it.
            rest.swap(heldBack_);
            writeOut(rest);
        }
    }
    pollfd pfd{master, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0 || (pfd.revents & POLLIN) == 0) return 0;

    std::lock_guard lock(mutex_);
    if (master_ != master) return 0;  // vanished meanwhile
    std::size_t handled = 0;
    for (;;) {
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        const auto result =
            assembler_.feed(ByteView(buffer, static_cast<std::size_t>(n)), std::chrono::steady_clock::now());
        noiseBytes_ += result.skippedBytes;
        for (const Bytes& frame : result.frames) {
            // The answer is dealt with before the frame is recorded, both under one lock, so
            // whoever sees the count rise does not have to wait for the reply to be produced.
            handleFrame(frame);
            frames_.push_back(frame);
            ++handled;
        }
        // A frame identical to one before it in the same read is still a frame
        // received; the assembler hands it out once, which is all a reply needs.
        if (result.badFrame) noiseBytes_ += 1;
    }
    if (handled > 0) received_.notify_all();
    return handled;
}

// The count is a total since construction, not a number of new frames: with 3 on record, ask for 4
// to wait for one more. If it is already reached, nothing is pumped and a held-back half stays
// where it is.
bool DeviceSimulator::pumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (receivedCount() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // With the thread running, this waits for its notification and leaves the reading to it.
        // Otherwise it pumps here in slices of at most 20 ms, measured against one fixed deadline.
        if (background_.joinable()) {
            std::unique_lock lock(mutex_);
            received_.wait_for(lock, left, [&] { return frames_.size() >= count; });
        } else {
            pump(std::min(left, std::chrono::milliseconds(20)));
        }
    }
    return true;
}

void DeviceSimulator::handleFrame(const Bytes& frame) {
    // Leaves before the profile is touched, so in this style an area change or unbind is recorded
    // by pump() but has no effect.
    if (style_ == ReplyStyle::silent) return;
    const int code = validateFrame(frame);
    const ByteView p = framePayload(frame);
    const bool manager = profile_.kind == DeviceProfile::Kind::wirelessManager;
    switch (code) {
        case command::kIdentify: {
            // A manager sends two bytes, type and company. A light bar sends 13, with the
            // direction between those two: by default 2, 0, company, 0, then 45 38 25, 0, then 4 4
            // 6 12 6.
            Bytes payload{low8(profile_.productType)};
            if (manager) {
                payload.push_back(low8(profile_.company));
            } else {
                payload.push_back(low8(profile_.direction));
                payload.push_back(low8(profile_.company));
                payload.push_back(low8(profile_.colorKind));
                for (int g : profile_.gainsPercent) payload.push_back(low8(g));
                payload.push_back(profile_.leftRightReversal ? 1 : 0);
                for (int z : profile_.zones) payload.push_back(low8(z));
            }
            reply(reply::kIdentify, payload);
            return;
        }
        case command::kColor:
            if (profile_.colorResultCode >= 0) reply(reply::kResult, Bytes{low8(profile_.colorResultCode)});
            return;
        default:
            break;
    }
    if (!manager) return;
    switch (code) {
        case command::kScan: {
            // A zero, the count, then eight bytes for each sub-device. The default manager sends
            // 00 01 08 02 11 22 33 44 55 03 in hex.
            Bytes payload{0x00, low8(static_cast<int>(profile_.found.size()))};
            for (const SimSubdevice& s : profile_.found) {
                payload.push_back(low8(s.productType));
                payload.push_back(low8(s.deviceIndex));
                for (int b : s.address) payload.push_back(low8(b));
            }
            reply(reply::kScanResult, payload);
            return;
        }
        case command::kQueryDeviceList: {
            // The count, then six bytes for each sub-device, without its address, which
            // kQueryAddress gives. The two defaults make 13 bytes: 02, 08 00 00 00 5A 00, 04 01 FF
            // 00 4B 00 in hex.
            Bytes payload{low8(static_cast<int>(profile_.bound.size()))};
            for (const SimSubdevice& s : profile_.bound) {
                const Bytes entry{low8(s.productType), low8(s.deviceIndex), low8(s.areaIndex), 0, low8(s.battery), 0};
                payload.insert(payload.end(), entry.begin(), entry.end());
            }
            reply(reply::kDeviceList, payload);
            return;
        }
        case command::kChangeArea: {
            // The payload is index, area and six address bytes.
            if (p.size() < 8 || !profile_.areaChangeSucceeds) {
                reply(reply::kAreaChangeFailed, {});
                return;
            }
            const auto addressed = [&](const SimSubdevice& s) {
                if (s.deviceIndex != p[0]) return false;
                for (std::size_t i = 0; i < 6; ++i) {
                    if (low8(s.address[i]) != p[2 + i]) return false;
                }
                return true;
            };
            bool placed = false;
            for (SimSubdevice& s : profile_.bound) {
                if (s.deviceIndex == p[0]) {
                    s.areaIndex = p[1];
                    placed = true;
                }
            }
            // Placing a sub-device the scan found binds it, as the manager does.
            const auto found = std::find_if(profile_.found.begin(), profile_.found.end(), addressed);
            // For the default manager, 02 00 11 22 33 44 55 03 matches no bound index but does
            // match the found entry, which moves over with area 0, leaving three bound and none
            // found.
            if (!placed && found != profile_.found.end()) {
                SimSubdevice bound = *found;
                bound.areaIndex = p[1];
                profile_.bound.push_back(bound);
                profile_.found.erase(found);
            }
            reply(reply::kAreaChangeDone, {});
            return;
        }
        case command::kUnbind: {
            // An unbound sub-device is free again: the next scan finds it, as a
            // manager's does.
            const auto release = [&](const SimSubdevice& s) {
                SimSubdevice freed = s;
                freed.areaIndex = 255;
                profile_.found.push_back(freed);
            };
            // A first byte of 0x01 frees all of them. With another first byte, the index and six
            // address bytes follow and both must match. Neither form is answered.
            if (p.size() >= 7 && p[0] == 0x01) {
                for (const SimSubdevice& s : profile_.bound) release(s);
                profile_.bound.clear();
            } else if (p.size() >= 8) {
                std::erase_if(profile_.bound, [&](const SimSubdevice& s) {
                    if (s.deviceIndex != p[1]) return false;
                    for (std::size_t i = 0; i < 6; ++i) {
                        if (low8(s.address[i]) != p[2 + i]) return false;
                    }
                    release(s);
                    return true;
                });
            }
            return;
        }
        case command::kQueryAddress: {
            if (p.empty()) return;
            for (const SimSubdevice& s : profile_.bound) {
                if (s.deviceIndex != p[0]) continue;
                Bytes payload{low8(s.deviceIndex)};
                for (int b : s.address) payload.push_back(low8(b));
                reply(reply::kAddress, payload);
                return;
            }
            return;
        }
        default:
            return;
    }
}

void DeviceSimulator::reply(std::uint8_t code, const Bytes& payload) {
    Bytes frame = buildFrame(code, payload);
    if (style_ == ReplyStyle::broken) frame.back() = 0x00;
    if (style_ == ReplyStyle::noisy) {
        Bytes noise;
        for (int i = 0; i < 5; ++i) {
            noiseSeed_ = noiseSeed_ * 1103515245u + 12345u;
            const auto byte = static_cast<std::uint8_t>(noiseSeed_ >> 16);
            noise.push_back(byte == kFrameStart0 ? 0x00 : byte);
        }
        frame.insert(frame.begin(), noise.begin(), noise.end());
    }
    // When two 9-byte replies are split in one pump(), 4 bytes go out at once and 5 + 9 = 14 wait
    // for the next.
    if (!heldBack_.empty()) {
        // Keep the order: nothing may overtake a held-back half.
        heldBack_.insert(heldBack_.end(), frame.begin(), frame.end());
        return;
    }
    if (split_ && frame.size() > 1) {
        const std::size_t half = frame.size() / 2;
        heldBack_.assign(frame.begin() + static_cast<std::ptrdiff_t>(half), frame.end());
        frame.resize(half);
    }
    writeOut(frame);
}

// Gives up on the rest after 100 waits of up to 10 ms in a row without progress, about a second,
// so a peer that stops reading cannot block the simulator for good. Any byte taken restarts the
// count.
void DeviceSimulator::writeOut(const Bytes& bytes) {
    std::size_t done = 0;
    int idle = 0;
    while (master_ >= 0 && done < bytes.size() && idle < 100) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            idle = 0;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pfd{master_, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
            ++idle;
        } else {
            break;
        }
    }
}

void DeviceSimulator::runInBackground() {
    if (background_.joinable()) return;
    stop_ = false;
    background_ = std::thread([this] {
        while (!stop_) {
            // pump() returns at once when the device has vanished, so without this sleep the loop
            // would spin.
            if (vanished()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pump(std::chrono::milliseconds(20));
        }
    });
}

// Must not be called with mutex_ held: the thread needs it to finish its last pump(). Joining
// before a restart lets runInBackground() clear stop_ without reviving the old loop.
void DeviceSimulator::stopBackground() {
    stop_ = true;
    if (background_.joinable()) background_.join();
}

}  // namespace luxa::devsim
