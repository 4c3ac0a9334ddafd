/*
 * Keeps the connections in step with the serial ports present, using timers on one scheduler. Each
 * scan runs autoFind, which calls findSerialPort; that keeps ports with a known product and an
 * open connection, and probes the others. The result is stored and handed to the listener. A
 * second timer queues device list queries. Both work on the connections and products held by the
 * link manager.
 */
#include "device/SerialPortService.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <thread>

#include "model/ErrorLog.h"
#include "serial/SerialLine.h"

namespace luxa::device {
namespace {
// A frame of a few hundred bytes takes a few milliseconds at 460800 baud.
constexpr Millis kExitDrainIdle{1};
}  // namespace

DeviceLinkOptions DeviceLinkOptions::system() {
    // The third member, appendLog, stays empty on purpose: that makes makeLogAppender build the
    // batched file log from the path given last.
    return DeviceLinkOptions{[] { return serial::listSerialPortNames(); }, serial::openSerialLine, {},
                             [] { std::this_thread::sleep_for(kExitDrainIdle); }, serialLogPath()};
}

// The member order matters here: makeLogAppender runs while manager_ is being initialised and uses
// scheduler_ and options_ and assigns serialLog_, so all three must be declared before manager_.
SerialPortService::SerialPortService(Scheduler& scheduler, DeviceLinkOptions options)
    : scheduler_(scheduler),
      options_(std::move(options)),
      ports_(scheduler, options_.opener ? options_.opener : ComPort::Opener(serial::openSerialLine)),
      manager_(scheduler, ports_, makeLogAppender()),
      delays_(scheduler) {
    if (!options_.listPorts) options_.listPorts = [] { return serial::listSerialPortNames(); };
    // The scan starts after one empty step, so the first one runs a second after
    // the start; the polls start 100 ms later, so the first one runs at 3.1 s.
    delays_.after(Millis{0}, [this] { scanTimer_ = ScopedTimer(scheduler_, scheduler_.every(kScanPeriod, [this] { autoFind(); })); });
    delays_.after(kPollStartDelay, [this] {
        pollTimer_ = ScopedTimer(scheduler_, scheduler_.every(kPollPeriod, [this] { pollWirelessManagers(); }));
    });
}

DeviceLinkManager::LogAppender SerialPortService::makeLogAppender() {
    if (options_.appendLog || options_.serialLogFile.empty()) return options_.appendLog;
    serialLog_ = std::make_unique<BatchedSerialLog>(scheduler_, fileWriterSink(options_.serialLogFile));
    // The raw pointer stays valid because serialLog_ is declared before manager_ and is therefore
    // destroyed after it.
    return [log = serialLog_.get()](const std::string& text) { log->append(text); };
}

SerialPortService::~SerialPortService() {
    // Close the ports before the cache goes, while nothing else runs.
    manager_.closeAllConnections();
}

DrainReport SerialPortService::drainWriteQueues(Millis budget, const std::function<void()>& idle) {
    // The budget becomes one point in time shared by all connections, not an allowance for each.
    return device::drainWriteQueues(manager_.connections(), scheduler_, scheduler_.now() + budget, idle);
}

void SerialPortService::autoFind() {
    model::ProductList found;
    try {
        found = findSerialPort();
    } catch (...) {
        // A listing error ends this scan; the next one starts afresh.
        model::reportError(std::current_exception(), "port scan");
        // The previous products and status text stay in place, and the listener gets no report for
        // this scan.
        return;
    }
    products_ = std::move(found);
    statusText_ = manager_.statusText();
    // Taken on every completed scan, even when no listener is set; noteReportSent follows only a
    // report that was delivered.
    const int wirelessState = manager_.takeWirelessState();
    if (listener_) {
        listener_(DeviceFindStatus{statusText_, products_, wirelessState});
        manager_.noteReportSent();
    }
}

model::ProductList SerialPortService::findSerialPort() {
    // Cleared before the listing, so a listing that throws leaves the flag off rather than at the
    // last scan's value.
    manager_.setPortsOccupied(false);
    const std::vector<std::string> names = options_.listPorts();
    model::ProductList scanList;
    const bool dropped = manager_.dropConnectionsExcept(names);
    bool anyProbeFailed = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // An empty name ends the loop: for "COM3", "", "COM5" only COM3 is looked at.
        if (name.empty()) break;
        if (keepKnownProduct(scanList, name)) continue;
        if (!openAndIdentify(name, static_cast<int>(i))) anyProbeFailed = true;
    }
    manager_.setPortsOccupied(anyProbeFailed);
    // scanList holds only the products kept above, so publishing it removes those whose port is
    // gone or no longer open. Otherwise the manager's own list stands.
    if (dropped || manager_.publishesEveryScan()) {
        manager_.publishProducts(scanList);
        delays_.after(kRefreshClearDelay, [this] { manager_.endInitialRefresh(); });
    }
    return manager_.products();
}

// A known product alone is not enough: if its connection is missing or closed, the port goes on to
// openAndIdentify, which opens it again.
bool SerialPortService::keepKnownProduct(model::ProductList& scanList, const std::string& name) {
    const model::ProductList& known = manager_.products();
    const auto product = std::find_if(known.begin(), known.end(), [&](const auto& p) { return p && p->port == name; });
    if (product == known.end()) return false;
    const auto connection = manager_.findConnection(name);
    if (!connection || !connection->isOpened()) return false;
    scanList.push_back(*product);
    return true;
}

bool SerialPortService::openAndIdentify(const std::string& name, int index) {
    std::shared_ptr<PortConnection> connection = manager_.findConnection(name);
    const bool made = connection == nullptr;
    if (made) connection = manager_.makeConnection(name);
    try {
        if (!connection->isOpened()) connection->openPort();
        manager_.listenPort(connection, index);
        manager_.sendIdentify(*connection);
        // A new connection is registered only after opening, listening and identifying have all
        // worked. After a failure it is closed below and never reaches the manager, while one that
        // was already registered stays there for the next scan.
        if (made) manager_.addConnection(connection);
        return true;
    } catch (...) {
        model::reportError(std::current_exception(), "probe of " + name);
    }
    if (made) connection->close();
    return false;
}

void SerialPortService::pollWirelessManagers() {
    int n = 0;
    const model::ProductList products = manager_.products();
    for (const auto& product : products) {
        auto wireless = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(product);
        if (!wireless || wireless->type != model::kProductTypeWirelessManager) continue;
        const auto connection = manager_.findConnection(wireless->port);
        if (!connection || !connection->isOpened()) continue;
        if (!portThrottle(manager_.throttle(), wireless->port)) continue;
        // The delayed query must not keep a dropped connection alive, so it holds a weak pointer
        // and checks again that the port is open when it runs.
        std::weak_ptr<PortConnection> weak = connection;
        // The queries are spread out: the first goes after 15 ms, the second after 30, the third
        // after 45. Only managers that pass the checks above raise n, so skipped ones leave no
        // gap.
        delays_.after(kPollStep * (n + 1), [weak] {
            if (auto c = weak.lock(); c && c->isOpened()) c->enqueue(buildQueryDeviceListFrame(), true);
        });
        ++n;
    }
}

}  // namespace luxa::device
