#pragma once
// A light device on a pseudo-terminal, for tests and for trying LUXA without
// hardware.
//
// The simulator opens a pseudo-terminal; LUXA opens its other end (portPath())
// like a USB serial port once the path is named in LUXA_EXTRA_SERIAL_PORTS. It
// answers as a light bar or as a wireless manager with sub-devices, records every
// frame it receives, and can be told to stay silent, send noise or broken frames,
// split its replies across reads, or vanish like an unplugged device.
//
// Nothing happens behind the caller's back: pump() reads what has arrived and
// answers it. runInBackground() pumps on a thread of its own (for a person, or for
// tests whose code under test runs its own timers). Every method may be called
// from any thread.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <termios.h>

#include "device/FrameAssembler.h"
#include "device/WireProtocol.h"

namespace luxa::devsim {

using device::Bytes;
using device::DeviceAddress;

struct SimSubdevice {
    int productType = 8;
    int deviceIndex = 0;
    int areaIndex = 255;
    int battery = 100;
    DeviceAddress address{};
};

struct DeviceProfile {
    enum class Kind { lightBar, wirelessManager };
    Kind kind = Kind::lightBar;
    int productType = 2;  // 10 for a wireless manager
    int company = device::kExpectedCompany;
    // Light bar fields of the identify reply.
    int direction = 0;
    int colorKind = 0;
    std::array<int, 3> gainsPercent{45, 38, 25};
    bool leftRightReversal = false;
    // leftBottom, rightBottom, right, top, left: the order of the reply.
    std::array<int, 5> zones{4, 4, 6, 12, 6};
    // Result code answered to every colour frame; negative: no answer.
    int colorResultCode = 0;
    // Wireless manager: bound sub-devices (device list) and those a scan finds. An
    // area change for a found one (by index and address) binds it in that area;
    // an unbound one is found again by the next scan.
    std::vector<SimSubdevice> bound;
    std::vector<SimSubdevice> found;
    bool areaChangeSucceeds = true;

    static DeviceProfile lightBar(int productType = 2);
    static DeviceProfile wirelessManager();
};

enum class ReplyStyle {
    normal,
    silent,  // records frames, answers nothing
    noisy,   // stray bytes before every reply (a healthy link must skip them)
    broken,  // every reply with a wrong trailer (the link must be closed)
};

class DeviceSimulator {
public:
    explicit DeviceSimulator(DeviceProfile profile);
    ~DeviceSimulator();
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;

    // The path LUXA opens (/dev/pts/N). Stays the same after vanish().
    std::string portPath() const;

    void setReplyStyle(ReplyStyle style);
    // Each reply is written in two halves: the first at once, the second at the
    // start of the next pump(), so it crosses a read of the other side.
    void setSplitReplies(bool split);
    void setProfile(DeviceProfile profile);
    DeviceProfile profile() const;

    // Waits up to `timeout` for bytes, then answers every complete frame that has
    // arrived. Returns the number of frames handled.
    std::size_t pump(std::chrono::milliseconds timeout);
    // Pumps until `count` frames have been received in all (true) or `timeout` runs
    // out (false).
    bool pumpUntilReceived(std::size_t count, std::chrono::milliseconds timeout);

    // Every frame received so far, in order.
    std::vector<Bytes> receivedFrames() const;
    std::size_t receivedCount() const;
    // Bytes received that were not part of a well-formed frame.
    std::size_t noiseBytesReceived() const;
    // Bytes of the simulator's replies that the other side has not read yet (0
    // once vanished): 0 after a reply tells that it was taken.
    std::size_t unreadByPeer() const;

    // The line settings the other side applied (a pseudo-terminal keeps one set
    // for both ends). Throws when the simulator has vanished.
    termios lineSettings() const;

    // Like an unplugged device: both ends of the pseudo-terminal close, its path
    // disappears and the other side's reads and writes fail.
    void vanish();
    bool vanished() const;

    void runInBackground();
    void stopBackground();

private:
    void handleFrame(const Bytes& frame);      // with mutex_ held
    void reply(std::uint8_t code, const Bytes& payload);
    void writeOut(const Bytes& bytes);
    void closeFds();

    mutable std::mutex mutex_;
    std::condition_variable received_;
    DeviceProfile profile_;
    ReplyStyle style_ = ReplyStyle::normal;
    bool split_ = false;
    int master_ = -1;
    int slave_ = -1;  // kept open so the line stays up and raw between LUXA's opens
    std::string path_;
    device::FrameAssembler assembler_;
    std::vector<Bytes> frames_;
    std::size_t noiseBytes_ = 0;
    Bytes heldBack_;  // second half of a split reply
    std::uint32_t noiseSeed_ = 12345;

    std::atomic<bool> stop_{false};
    std::thread background_;
};

}  // namespace luxa::devsim
