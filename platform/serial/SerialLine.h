#pragma once
// One open serial line to a light device, and the list of serial ports present.
//
// The line settings are fixed: 460800 baud, 8 data bits, no parity, one stop bit,
// no flow control, DTR and RTS off, opened for this program alone. Reads and writes
// never wait: the device thread polls and writes on its own timers.
//
// Backends: termios on Linux (PosixSerialLine.cpp), the communications API with
// overlapped I/O on Windows (WinSerialLine.cpp).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace luxa::serial {

inline constexpr int kBaudRate = 460800;

// Raised by opening and listing; what() is the text the device thread reports.
class SerialError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Up to `maxBytes` of what has arrived, without waiting; empty when nothing has
    // arrived or the read failed (a device that is gone reads as silent).
    virtual std::vector<std::uint8_t> read(std::size_t maxBytes) = 0;

    // Starts writing one frame without waiting. True when the frame went out whole.
    // False when it was refused (the previous frame is still going out, or the
    // device is gone) or only partly written; a partly written frame is finished in
    // the background before the next one.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;

    // Moves a partly written frame on without waiting. True when nothing is left
    // of earlier frames, so the next write starts a frame of its own (what a
    // caller that must not lose its last frames, such as the exit, waits for).
    virtual bool finishWrites() { return true; }
};

// Opens a port by the name the port list gives. Errors (exact texts):
//   "<path>is not available"            the port does not exist
//   "Open port failed, error is <code>" any other open failure (held elsewhere...)
//   "SetCommState error"                the line settings were refused
//   "SetCommTimeouts error", "SetCommMask error"   (Windows only)
// Nothing stays open when it throws.
std::unique_ptr<SerialLine> openSerialLine(const std::string& portName);

// The names of the serial ports present, for openSerialLine.
//   Linux: the USB serial ports (/dev/ttyUSB*, /dev/ttyACM*) from /sys/class/tty,
//          sorted, then each path named in LUXA_EXTRA_SERIAL_PORTS (colon-
//          separated; for pseudo-terminals of tests and the device simulator)
//          that exists, in the order given.
//   Windows: the values of HARDWARE\DEVICEMAP\SERIALCOMM in enumeration order; an
//          empty list when the key is missing. Throws SerialError
//          ("ERROR_MORE_DATA", "Unknown error!") when the enumeration fails.
std::vector<std::string> listSerialPortNames();

inline constexpr const char* kExtraPortsVariable = "LUXA_EXTRA_SERIAL_PORTS";

// The Linux listing from explicit sources, for tests: the tty class folder and the
// value of the override variable (nullptr when unset).
std::vector<std::string> listSerialPortNamesFrom(const std::filesystem::path& ttyClassDir, const char* extraPorts);

}  // namespace luxa::serial
