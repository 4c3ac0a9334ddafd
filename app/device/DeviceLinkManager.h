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

    // 0 nothing to tell, 1 an area change was confirmed, 2 it failed; the report
    // sends it and sets it back to 0.
    int wirelessState = 0;
    // "" or "usbOccupy", the outcome of the latest scan's probes.
    std::string statusText;
    model::ProductList mProductModelList;
    std::vector<std::shared_ptr<PortConnection>> connections;
    // While set, a scan publishes its product list even when it dropped nothing.
    bool refreshFlag = true;
    // Top page of the latest colour request; only written to the result log.
    int pageCode = 0;
    // Set until the first wireless manager of the thread's life was identified.
    bool firstManagerScan = true;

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
    std::map<std::weak_ptr<model::ProductWirelessManagerModel>, ScopedTimer,
             std::owner_less<std::weak_ptr<model::ProductWirelessManagerModel>>>
        findNotifyTimers_;
    TimerGroup delays_;
};

}  // namespace luxa::device
