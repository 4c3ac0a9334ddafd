#pragma once
// The device thread's port service: every second it lists the serial ports,
// drops the connections whose port is gone, probes each new port with the
// identify frame and reports to the thread; every 3 s (the first time 3.1 s after
// it starts) it asks each wireless manager for its device list.
//
// Probes: a port that cannot be opened makes that scan's status "usbOccupy" (any
// failed probe, not just the last one) and leaves nothing running; it is tried
// again at the next scan. A port whose device stays silent keeps one connection
// (one read loop, one write timer) and gets one more identify frame per scan.
//
// What the outside world gives it (port list, port opener, result log) comes in
// DeviceLinkOptions, so tests run it on fake ports and a FakeScheduler.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/ComPort.h"
#include "device/DeviceFindStatus.h"
#include "device/DeviceLinkManager.h"
#include "device/ExitDrain.h"
#include "device/SerialLog.h"
#include "device/TimerGroup.h"
#include "time/Scheduler.h"

namespace luxa::device {

struct DeviceLinkOptions {
    // The port names present; may throw serial::SerialError, which ends that scan.
    std::function<std::vector<std::string>()> listPorts;
    ComPort::Opener opener;
    DeviceLinkManager::LogAppender appendLog;
    // Waits a moment while a port is still busy with a frame at the exit; unset:
    // a busy port is not waited for.
    std::function<void()> idle;
    // When appendLog is empty and this is set: the result log file, written in
    // batches by the file writer thread.
    std::filesystem::path serialLogFile;

    // The real serial ports, the real port list and the result log in the user folder.
    static DeviceLinkOptions system();
};

class SerialPortService {
public:
    using ReportListener = std::function<void(const DeviceFindStatus& report)>;

    static constexpr Millis kScanPeriod{1000};
    static constexpr Millis kPollStartDelay{100};
    static constexpr Millis kPollPeriod{3000};
    static constexpr Millis kRefreshClearDelay{10};
    static constexpr Millis kPollStep{15};

    // Starts the scan and poll timers. `scheduler` must outlive the service.
    SerialPortService(Scheduler& scheduler, DeviceLinkOptions options);
    ~SerialPortService();
    SerialPortService(const SerialPortService&) = delete;
    SerialPortService& operator=(const SerialPortService&) = delete;

    // Receives the report after every scan; replaces an earlier listener.
    void setReportListener(ReportListener listener) { listener_ = std::move(listener); }

    // The product list of the latest scan (what the colour sender drives).
    const model::ProductList& products() const { return products_; }
    const std::string& statusText() const { return statusText_; }
    DeviceLinkManager& linkManager() { return manager_; }

    // The exit: writes the frames still waiting on every open connection, for
    // at most `budget` (see ExitDrain.h). `idle` is called while a line is busy.
    DrainReport drainWriteQueues(Millis budget, const std::function<void()>& idle);

    // The steps of the timers, for tests.
    void autoFind();
    // Throws what the port listing throws.
    model::ProductList findSerialPort();
    void pollWirelessManagers();

private:
    DeviceLinkManager::LogAppender makeLogAppender();
    bool keepKnownProduct(model::ProductList& scanList, const std::string& name);
    // False when the port could not be opened or probed.
    bool openAndIdentify(const std::string& name, int index);

    Scheduler& scheduler_;
    DeviceLinkOptions options_;
    ComPortCache ports_;
    std::unique_ptr<BatchedSerialLog> serialLog_;
    DeviceLinkManager manager_;
    ReportListener listener_;
    model::ProductList products_;
    std::string statusText_;
    ScopedTimer scanTimer_;
    ScopedTimer pollTimer_;
    TimerGroup delays_;
};

}  // namespace luxa::device
