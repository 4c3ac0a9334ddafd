// Serial lines on Windows: the communications API with overlapped I/O.
//
// Reads and writes each have their own OVERLAPPED record, event and buffer, kept
// with the line, so a read and a write can be pending at the same time and no
// buffer is freed while the system may still use it: a pending operation is
// cancelled and waited for before the line is destroyed.
#include "serial/SerialLine.h"

#include <algorithm>
#include <array>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace luxa::serial {
namespace {

// Measures first, then converts into a string of that size. Empty text returns early because
// MultiByteToWideChar treats a length of 0 as an error.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    // Both values count as "no handle" because CreateFileW reports failure with
    // INVALID_HANDLE_VALUE and CreateEventW with null.
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void reset() {
        if (valid()) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

// One overlapped operation slot: record, manual-reset event and buffer.
struct Overlapped {
    OVERLAPPED record{};
    Handle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::vector<std::uint8_t> buffer;
    bool pending = false;

    // Must run before each new operation and never while one is pending, since the system writes
    // to the record until the operation ends. The event handle is carried over the wipe, and the
    // event is reset so that the last operation's signal is not taken for this one's.
    void prepare() {
        const HANDLE e = event.get();
        record = OVERLAPPED{};
        record.hEvent = e;
        ResetEvent(e);
    }
};

class WinSerialLine final : public SerialLine {
public:
    explicit WinSerialLine(HANDLE handle) : handle_(handle) {}

    ~WinSerialLine() override {
        // CancelIoEx only asks for cancellation. The waiting calls below (last argument TRUE)
        // return once the system has let go of each record and buffer, and only then may the
        // members be destroyed.
        if (read_.pending || write_.pending) CancelIoEx(handle_.get(), nullptr);
        DWORD ignored = 0;
        if (read_.pending) GetOverlappedResult(handle_.get(), &read_.record, &ignored, TRUE);
        if (write_.pending) GetOverlappedResult(handle_.get(), &write_.record, &ignored, TRUE);
    }

    bool eventsReady() const { return read_.event.valid() && write_.event.valid(); }

    // Never waits. At most one read is in flight: if an earlier one is still pending, this call
    // only collects it, and its size was set by the call that started it. An empty result can mean
    // no data, an unfinished read or an error.
    std::vector<std::uint8_t> read(std::size_t maxBytes) override {
        DWORD got = 0;
        if (read_.pending) {
            if (!GetOverlappedResult(handle_.get(), &read_.record, &got, FALSE)) {
                if (GetLastError() == ERROR_IO_INCOMPLETE) return {};
                read_.pending = false;
                return {};
            }
            read_.pending = false;
            return take(read_.buffer, got);
        }
        DWORD errors = 0;
        COMSTAT stat{};
        if (!ClearCommError(handle_.get(), &errors, &stat)) return {};
        // Asks for no more than what is already queued, so the read can normally finish at once.
        // With 12 bytes queued and maxBytes 8, n is 8 and the other 4 wait for the next call.
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(stat.cbInQue, maxBytes));
        if (n == 0) return {};
        read_.buffer.assign(n, 0);
        read_.prepare();
        // The byte count pointer is null, as it should be for overlapped reads, so both an
        // immediate success and a pending start get their count from GetOverlappedResult.
        if (ReadFile(handle_.get(), read_.buffer.data(), n, nullptr, &read_.record) ||
            GetLastError() == ERROR_IO_PENDING) {
            if (GetOverlappedResult(handle_.get(), &read_.record, &got, FALSE)) return take(read_.buffer, got);
            if (GetLastError() == ERROR_IO_INCOMPLETE) read_.pending = true;
        }
        return {};
    }

    // True means the write has completed. False covers three cases: the previous frame still
    // occupies the slot and these bytes were not taken, the write failed, or it was started and is
    // still going out.
    bool write(std::span<const std::uint8_t> bytes) override {
        DWORD written = 0;
        if (write_.pending) {
            if (!GetOverlappedResult(handle_.get(), &write_.record, &written, FALSE) &&
                GetLastError() == ERROR_IO_INCOMPLETE) {
                return false;  // the previous frame is still going out
            }
            write_.pending = false;
        }
        // The bytes are copied because the system may read them after this call returns. This has
        // to come after the pending check: assigning could move or overwrite memory that a running
        // write still uses.
        write_.buffer.assign(bytes.begin(), bytes.end());
        write_.prepare();
        if (WriteFile(handle_.get(), write_.buffer.data(), static_cast<DWORD>(write_.buffer.size()), nullptr,
                      &write_.record)) {
            return true;
        }
        if (GetLastError() != ERROR_IO_PENDING) return false;
        // Check completion a bounded number of times without waiting, so the device
        // thread is never held up; an unfinished write goes on in the background.
        for (int i = 0; i < 500; ++i) {
            if (GetOverlappedResult(handle_.get(), &write_.record, &written, FALSE)) return true;
            if (GetLastError() != ERROR_IO_INCOMPLETE) return false;
        }
        // From here the record and the buffer belong to the running write, until a later write,
        // finishWrites or the destructor sees it end.
        write_.pending = true;
        return false;
    }

    // True means that the write slot is free, not that the bytes arrived: a write that ended in an
    // error clears the flag as well.
    bool finishWrites() override {
        if (!write_.pending) return true;
        DWORD written = 0;
        if (!GetOverlappedResult(handle_.get(), &write_.record, &written, FALSE) &&
            GetLastError() == ERROR_IO_INCOMPLETE) {
            return false;
        }
        write_.pending = false;
        return true;
    }

private:
    static std::vector<std::uint8_t> take(const std::vector<std::uint8_t>& buffer, DWORD count) {
        const std::size_t n = std::min<std::size_t>(count, buffer.size());
        return std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }

    Handle handle_;
    Overlapped read_;
    Overlapped write_;
};

}  // namespace

std::unique_ptr<SerialLine> openSerialLine(const std::string& portName) {
    const std::string path = "\\\\.\\" + portName;
    // A share mode of 0 gives this process sole use of the port. FILE_FLAG_OVERLAPPED is what
    // allows the pending reads and writes of WinSerialLine.
    HANDLE raw = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) throw SerialError(path + "is not available");
        throw SerialError("Open port failed, error is " + std::to_string(error));
    }
    auto line = std::make_unique<WinSerialLine>(raw);  // closes the handle on every error below

    // Starting from zeros leaves every field not set below off, including hardware and XON/XOFF
    // flow control.
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = kBaudRate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;  // the only mode Windows supports
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (!SetCommState(raw, &dcb)) throw SerialError("SetCommState error");
    PurgeComm(raw, PURGE_TXCLEAR | PURGE_RXCLEAR);

    COMMTIMEOUTS timeouts{};
    // These limits, in milliseconds, end a read after a gap of 10 between bytes or after 10 per
    // requested byte plus 1 in total, so 81 for 8 bytes. Two zeros for writing mean that a write
    // has no time limit.
    timeouts.ReadIntervalTimeout = 10;
    timeouts.ReadTotalTimeoutMultiplier = 10;
    timeouts.ReadTotalTimeoutConstant = 1;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 0;
    if (!SetCommTimeouts(raw, &timeouts)) throw SerialError("SetCommTimeouts error");
    if (!SetCommMask(raw, EV_RXCHAR)) throw SerialError("SetCommMask error");
    if (!line->eventsReady()) throw SerialError("Open port failed, error is " + std::to_string(GetLastError()));
    return line;
}

}  // namespace luxa::serial
