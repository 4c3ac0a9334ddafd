#pragma once
// The device thread's link state: the current product list, the open connections,
// and what the devices' replies and the extra commands change in them.
//
// Receive path: every chunk a connection reads goes through that connection's
// FrameAssembler; the frames it completes are applied in arrival order, the first
// (port index + 1) x 10 ms after the read and each further one 10 ms after the one
// before, so replies of several ports interleave instead of arriving in one burst.
// Noise between frames is skipped; only a complete frame with a wrong trailer
// closes the connection (the next scan drops it and probes the port anew).
//
// Identify replies: an accepted product goes into the current product list by its
// port name (replacing what that port had), and only while the connection that
// received it is still one of the thread's open connections. A reply that comes in
// after its port was dropped brings nothing back.
//
// Everything runs on the device thread; no locks.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/ComPort.h"
#include "device/DeviceFindStatus.h"
#include "device/PortConnection.h"
#include "device/TimerGroup.h"
#include "device/WireProtocol.h"
#include "device/colour/ColorSendRequest.h"
#include "model/KeyedThrottle.h"
#include "model/ProductModel.h"
#include "time/Scheduler.h"

namespace luxa::device {

class DeviceLinkManager {
public:
    using LogAppender = std::function<void(const std::string& text)>;

    static constexpr Millis kReplyStep{10};
    static constexpr Millis kFirstManagerScanDelay{250};
    static constexpr Millis kFindNotifyStartDelay{3};
    static constexpr Millis kFindNotifyStep{800};

    // `ports` and `scheduler` must outlive the manager; `appendLog` receives the
    // texts of the serial result log.
    DeviceLinkManager(Scheduler& scheduler, ComPortCache& ports, LogAppender appendLog);
    ~DeviceLinkManager();
    DeviceLinkManager(const DeviceLinkManager&) = delete;
    DeviceLinkManager& operator=(const DeviceLinkManager&) = delete;

    // What a wireless manager had to tell since the last report
    // (kWirelessStateNone, ...AreaChangeDone, ...AreaChangeFailed).
    int wirelessState() const { return wirelessState_; }
    // The state for a report; it goes back to kWirelessStateNone, so each one
    // is reported exactly once.
    int takeWirelessState();

    // "" or "usbOccupy": the outcome of the latest scan's probes.
    const std::string& statusText() const { return statusText_; }
    void setPortsOccupied(bool occupied);

    // The current product list (what the colour sender drives).
    const model::ProductList& products() const { return products_; }
    // Makes `products` the current product list.
    void publishProducts(model::ProductList products) { products_ = std::move(products); }
    // While true, every scan publishes its product list, even one that dropped
    // nothing; true from the start until endInitialRefresh.
    bool publishesEveryScan() const { return publishesEveryScan_; }
    void endInitialRefresh() { publishesEveryScan_ = false; }

    // One connection per probed port, in the order they were made.
    const std::vector<std::shared_ptr<PortConnection>>& connections() const { return connections_; }
    void addConnection(std::shared_ptr<PortConnection> connection);
    // Closes and removes every connection whose port is not open or not among
    // `portNames`; the others keep their order. True when any was removed.
    bool dropConnectionsExcept(const std::vector<std::string>& portNames);
    void closeAllConnections();

    // Top page of the latest colour request; only written to the result log.
    void setPageCode(int pageCode) { pageCode_ = pageCode; }

    Scheduler& scheduler() { return scheduler_; }
    // The thread's throttle: colour frames and manager polls of one port share it.
    model::KeyedThrottle& throttle() { return throttle_; }

    // A new connection to the port (its write timer runs at once); not added to
    // the connections.
    std::shared_ptr<PortConnection> makeConnection(const std::string& portName);
    // The first connection with this port name, open or not.
    std::shared_ptr<PortConnection> findConnection(const std::string& portName) const;
    // The first connection with the product's port whose port is open.
    std::shared_ptr<PortConnection> openConnectionOf(const model::ProductModel& product) const;
    bool isCurrentConnection(const PortConnection& connection) const;

    void sendIdentify(PortConnection& connection);
    // The port's replies go to the receive path above; `portIndex` is the port's
    // place in the scan's port list. Listening again only replaces the binding.
    void listenPort(const std::shared_ptr<PortConnection>& connection, int portIndex);
    // The receive path of one chunk (what listenPort binds).
    void onPortData(const std::weak_ptr<PortConnection>& connection, int portIndex, ByteView chunk);
    // Applies one well-formed reply frame received on `connection`.
    void handleReplyFrame(const std::shared_ptr<PortConnection>& connection, ByteView frame);

    // The first product of the list with this identity, or null.
    std::shared_ptr<model::ProductModel> findProductByIdentity(const std::string& identity) const;
    // Queues the command's frame on the product's open connection, or applies it
    // to the product list; does nothing when its conditions fail. (Which products
    // a command from the main thread is for is the colour sender's routing.)
    void executeExtraCommand(const model::ProductModel& product, const ExtraSendCommand& command);

    // For the first wireless manager of the thread's life: a scan command 250 ms later.
    void scheduleFirstManagerScan(const std::shared_ptr<model::ProductModel>& product);
    // (Re)starts this manager's countdown: 3 ms later, every 800 ms findNotifyNum
    // goes down by one; at 0 isNeedFindNotify is cleared. Each manager has its own
    // countdown, so one manager's scan never freezes another's flag.
    void startFindNotifyCountdown(const std::shared_ptr<model::ProductWirelessManagerModel>& manager);
    bool findNotifyRunning(const std::shared_ptr<model::ProductWirelessManagerModel>& manager) const;
    // A report has carried the product list to the main thread. A manager's news
    // of found sub-devices (isNeedFindNotify) outlives its countdown until a report
    // has carried it: the countdown is shorter than the time between two reports,
    // and news no report carries never reaches the pages or the prompt.
    void noteReportSent();

    // Product model of an identify reply received on `portName`, or null when the
    // frame is not one or the device is not one LUXA drives.
    static std::shared_ptr<model::ProductModel> parseIdentifyReply(ByteView frame, const std::string& portName);

    std::size_t pendingDelays() const { return delays_.pendingCount(); }

private:
    void drainReplies(const std::weak_ptr<PortConnection>& connection);
    void handleIdentifyReply(const std::shared_ptr<PortConnection>& connection, ByteView frame);
    void handleWirelessManagerReply(const std::shared_ptr<model::ProductWirelessManagerModel>& manager, int code,
                                    ByteView frame);
    std::shared_ptr<model::ProductWirelessManagerModel> managerOnPort(const std::string& portName) const;

    Scheduler& scheduler_;
    ComPortCache& ports_;
    LogAppender appendLog_;
    model::KeyedThrottle throttle_;
    int wirelessState_ = kWirelessStateNone;
    std::string statusText_;
    model::ProductList products_;
    std::vector<std::shared_ptr<PortConnection>> connections_;
    bool publishesEveryScan_ = true;
    int pageCode_ = 0;
    // Set until the first wireless manager of the thread's life was identified.
    bool firstManagerScan_ = true;
    std::map<std::weak_ptr<model::ProductWirelessManagerModel>, ScopedTimer,
             std::owner_less<std::weak_ptr<model::ProductWirelessManagerModel>>>
        findNotifyTimers_;
    // Managers whose latest scan result no report has carried yet.
    std::vector<std::weak_ptr<model::ProductWirelessManagerModel>> newsNotReported_;
    TimerGroup delays_;
};

}  // namespace luxa::device
