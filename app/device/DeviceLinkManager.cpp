/*
 * Turns bytes received on the connections into changes to the product list, and commands into
 * frames queued on the open connections. A chunk goes through the connection's assembler into its
 * reply queue, a timer takes out one reply at a time, and the reply code decides whether a product
 * is updated, a line is logged or a wireless manager's state changes. Delayed steps hold
 * connections and products weakly and end early when the object is gone. A manager's scan news
 * stays flagged until its countdown has ended and a report has carried it.
 */
#include "device/DeviceLinkManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "model/Enums.h"
#include "model/ErrorLog.h"
#include "model/ProductManager.h"

namespace luxa::device {
namespace {

using namespace model;

// An empty or all-zero address counts as not known yet, which makes the device-list reply send a
// query for it.
bool hasMac(const WirelessSubdeviceModel& sub) {
    return std::any_of(sub.mac.begin(), sub.mac.end(), [](int b) { return b != 0; });
}

std::vector<int> toMac(const DeviceAddress& address) { return {address.begin(), address.end()}; }

// A sub-device of a scan result or a device list: the small type-4 model, or for
// every other type a plain sub-device with the product defaults.
std::shared_ptr<WirelessSubdeviceModel> makeSubdevice(int productType,
                                                      const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    std::shared_ptr<WirelessSubdeviceModel> sub;
    if (productType == kProductTypeK5T) {
        sub = std::make_shared<K5TSubdeviceModel>();
    } else {
        sub = std::make_shared<WirelessSubdeviceModel>();
    }
    sub->type = productType;
    sub->manager = manager;
    return sub;
}

}  // namespace

DeviceLinkManager::DeviceLinkManager(Scheduler& scheduler, ComPortCache& ports, LogAppender appendLog)
    : scheduler_(scheduler),
      ports_(ports),
      appendLog_(std::move(appendLog)),
      throttle_(scheduler),
      delays_(scheduler) {}

DeviceLinkManager::~DeviceLinkManager() = default;

// Reading clears the state, so each confirmed or failed area change is handed out once. If two
// such replies arrive between reads, the later one wins.
int DeviceLinkManager::takeWirelessState() {
    const int state = wirelessState_;
    wirelessState_ = kWirelessStateNone;
    return state;
}

void DeviceLinkManager::setPortsOccupied(bool occupied) { statusText_ = occupied ? kStatusUsbOccupy : ""; }

void DeviceLinkManager::addConnection(std::shared_ptr<PortConnection> connection) {
    if (connection) connections_.push_back(std::move(connection));
}

// A connection stays when it is both open and listed. One that has closed by itself is therefore
// removed even if its port is still listed, and this also makes the result true.
bool DeviceLinkManager::dropConnectionsExcept(const std::vector<std::string>& portNames) {
    const auto keep = [&](const std::shared_ptr<PortConnection>& c) {
        return c->isOpened() && std::find(portNames.begin(), portNames.end(), c->portName()) != portNames.end();
    };
    bool removed = false;
    for (const auto& c : connections_) {
        if (keep(c)) continue;
        c->close();
        removed = true;
    }
    // Everything not kept was closed in the loop above, so being closed is enough to pick what to
    // erase.
    std::erase_if(connections_, [](const auto& c) { return !c->isOpened(); });
    return removed;
}

// The closed connections stay in the list; the next dropConnectionsExcept takes them out.
void DeviceLinkManager::closeAllConnections() {
    for (const auto& c : connections_) c->close();
}

// The new connection is not in the list yet. Until addConnection is called with it,
// isCurrentConnection is false for it and its identify replies are ignored.
std::shared_ptr<PortConnection> DeviceLinkManager::makeConnection(const std::string& portName) {
    return std::make_shared<PortConnection>(ports_.forName(portName), scheduler_);
}

std::shared_ptr<PortConnection> DeviceLinkManager::findConnection(const std::string& portName) const {
    for (const auto& c : connections_) {
        if (c->portName() == portName) return c;
    }
    return nullptr;
}

// Unlike findConnection, this passes over closed entries, so a command for a product whose port
// has closed finds no connection.
std::shared_ptr<PortConnection> DeviceLinkManager::openConnectionOf(const ProductModel& product) const {
    for (const auto& c : connections_) {
        if (c->portName() == product.port && c->isOpened()) return c;
    }
    return nullptr;
}

// Compares the object and not the port name: a late reply from an earlier connection must not
// count just because a new one uses the same port.
bool DeviceLinkManager::isCurrentConnection(const PortConnection& connection) const {
    return connection.isOpened() &&
           std::any_of(connections_.begin(), connections_.end(), [&](const auto& c) { return c.get() == &connection; });
}

void DeviceLinkManager::sendIdentify(PortConnection& connection) { connection.enqueue(buildIdentifyFrame(), true); }

void DeviceLinkManager::listenPort(const std::shared_ptr<PortConnection>& connection, int portIndex) {
    // The callback holds the connection weakly so that listening does not keep a dropped
    // connection alive. It holds this manager as a plain pointer, so the manager must outlive the
    // listening.
    std::weak_ptr<PortConnection> weak = connection;
    connection->listen([this, weak, portIndex](const Bytes& chunk) { onPortData(weak, portIndex, chunk); });
}

// ---- receive path ----------------------------------------------------------------

void DeviceLinkManager::onPortData(const std::weak_ptr<PortConnection>& weak, int portIndex, ByteView chunk) {
    const std::shared_ptr<PortConnection> connection = weak.lock();
    if (!connection || !connection->isOpened()) return;
    const FrameAssembler::Result result = connection->assembler().feed(chunk, scheduler_.now());
    auto& replies = connection->replies();
    for (const Bytes& frame : result.frames) replies.items.emplace_back(frame);
    // The empty item marks a broken frame. It is queued behind the good frames of the same chunk,
    // so those are still applied before drainReplies closes the connection.
    if (result.badFrame) replies.items.emplace_back(std::nullopt);
    // An active timer means the queue is already being worked off; starting another here would
    // push the pending reply back with each new chunk.
    if (replies.items.empty() || replies.timer.isActive()) return;
    // The first wait grows with the port index so that ports answering together are handled apart:
    // index 0 waits one step, index 2 three steps, and a negative index counts as 0.
    const Millis first = kReplyStep * (std::max(portIndex, 0) + 1);
    replies.timer = ScopedTimer(scheduler_, scheduler_.after(first, [this, weak] { drainReplies(weak); }));
}

void DeviceLinkManager::drainReplies(const std::weak_ptr<PortConnection>& weak) {
    const std::shared_ptr<PortConnection> connection = weak.lock();
    if (!connection) return;
    auto& replies = connection->replies();
    if (replies.items.empty()) return;
    const std::optional<Bytes> item = std::move(replies.items.front());
    replies.items.pop_front();
    // The next run is scheduled before this item is handled, so a reply that throws does not leave
    // the rest of the queue waiting.
    if (!replies.items.empty()) {
        replies.timer = ScopedTimer(scheduler_, scheduler_.after(kReplyStep, [this, weak] { drainReplies(weak); }));
    }
    if (!item) {
        connection->close();  // a broken frame: the link is not to be trusted
        return;
    }
    // An error while applying a reply is reported with the port name and stops here, so it does
    // not reach the scheduler and the connection stays open.
    try {
        handleReplyFrame(connection, *item);
    } catch (...) {
        model::reportError(std::current_exception(), "reply on " + connection->portName() + " not applied");
    }
}

void DeviceLinkManager::handleReplyFrame(const std::shared_ptr<PortConnection>& connection, ByteView frame) {
    const int code = validateFrame(frame);
    // A negative code means the frame failed validation and is treated like a broken frame: the
    // connection is closed. Other values are the reply code.
    if (code < 0) {
        connection->close();
        return;
    }
    switch (code) {
        case reply::kIdentify:
            handleIdentifyReply(connection, frame);
            return;
        case reply::kResult:
            // A result reply changes no product. It is turned into log text with the current page
            // code, and dropped when it cannot be decoded or no appender was given.
            if (const auto result = decodeResultReply(frame); result && appendLog_) {
                appendLog_(resultLogText(*result, pageCode_));
            }
            return;
        default:
            // Other codes have a meaning just for a wireless manager, so they are ignored on a
            // port whose product is of another class.
            if (auto manager = managerOnPort(connection->portName())) handleWirelessManagerReply(manager, code, frame);
            return;
    }
}

// The last product listed for the port decides. If that one is not a manager the cast gives null,
// even when an earlier entry on the port was one.
std::shared_ptr<ProductWirelessManagerModel> DeviceLinkManager::managerOnPort(const std::string& portName) const {
    std::shared_ptr<ProductModel> last;
    for (const auto& p : products_) {
        if (p && p->port == portName) last = p;
    }
    return std::dynamic_pointer_cast<ProductWirelessManagerModel>(last);
}

std::shared_ptr<ProductModel> DeviceLinkManager::parseIdentifyReply(ByteView frame, const std::string& portName) {
    const std::optional<IdentifyRecord> record = decodeIdentifyReply(frame);
    // Null covers both a record that cannot be decoded and a device that is not compatible; the
    // caller ignores either and leaves the connection open.
    if (!record || !isCompatibleDevice(*record)) return nullptr;
    std::shared_ptr<ProductModel> product = createProductModel(record->productType);
    product->type = record->productType;
    product->name = productModelName(record->productType);
    product->port = portName;
    if (auto bar = std::dynamic_pointer_cast<LightBarModel>(product)) {
        bar->direction = enumFromIndex<LightEffectDirectionEnum>(record->direction);
        bar->company = enumFromIndex<CompanyEnum>(record->company);
        bar->redGain = record->redGain;
        bar->greenGain = record->greenGain;
        bar->blueGain = record->blueGain;
        bar->isLeftRightReversal = record->leftRightReversal;
        bar->leftBottom = record->leftBottom;
        bar->rightBottom = record->rightBottom;
        bar->right = record->right;
        bar->top = record->top;
        bar->left = record->left;
        bar->ledCount = record->ledCount;
    } else if (auto manager = std::dynamic_pointer_cast<ProductWirelessManagerModel>(product)) {
        manager->company = enumFromIndex<CompanyEnum>(record->company);
    }
    // A sub-device type keeps its model's defaults, the first company among them,
    // and so never passes the compatibility check above.
    return product;
}

void DeviceLinkManager::handleIdentifyReply(const std::shared_ptr<PortConnection>& connection, ByteView frame) {
    std::shared_ptr<ProductModel> product = parseIdentifyReply(frame, connection->portName());
    if (!product) return;
    // The port may have been dropped (unplugged, or closed after a broken frame)
    // since the identify went out: then the reply brings nothing back.
    if (!isCurrentConnection(*connection)) return;
    // Products are matched by port, so a different device answering on a known port takes over the
    // old entry's place instead of being added beside it.
    const auto same = std::find_if(products_.begin(), products_.end(),
                                   [&](const auto& p) { return p && p->port == product->port; });
    if (same != products_.end()) {
        // The device already known keeps its state (sub-devices of a manager).
        if ((*same)->getIdentityID() == product->getIdentityID()) return;
        *same = product;
    } else {
        products_.push_back(product);
    }
    // Reached for a new or replaced product. A repeated identify from the same device has returned
    // above and schedules nothing.
    scheduleFirstManagerScan(product);
}

void DeviceLinkManager::handleWirelessManagerReply(const std::shared_ptr<ProductWirelessManagerModel>& manager,
                                                   int code, ByteView frame) {
    switch (code) {
        case reply::kAreaChangeDone:
            wirelessState_ = kWirelessStateAreaChangeDone;
            return;
        case reply::kAreaChangeFailed:
            wirelessState_ = kWirelessStateAreaChangeFailed;
            return;
        case reply::kDeviceList: {
            const auto list = decodeDeviceList(frame);
            if (!list) return;
            // The new list is built aside, so the current one remains available for looking up
            // addresses and survives an incomplete reply.
            std::vector<std::shared_ptr<WirelessSubdeviceModel>> bound;
            for (const DeviceListEntry& entry : list->entries) {
                auto sub = makeSubdevice(entry.productType, manager);
                sub->deviceIndex = entry.deviceIndex;
                sub->areaIndex = entry.areaIndex;
                sub->battery = entry.battery;
                // Entries of this reply bring no address, so one learned earlier is carried over
                // from the sub-device with the same identity. Without this, each list reply would
                // forget the addresses and query them again.
                for (const auto& known : manager->wirelessDeviceList) {
                    if (known && hasMac(*known) && known->getIdentityID() == sub->getIdentityID()) {
                        sub->mac = known->mac;
                        break;
                    }
                }
                bound.push_back(sub);
                if (!hasMac(*sub)) {
                    // The answer comes later as an address reply, which fills in the address by
                    // device index.
                    ExtraSendCommand query;
                    query.targetId = manager->getIdentityID();
                    query.command = ExtraSendCommandEnum::wirelessManagerQueryDeviceMac;
                    query.otherData = entry.deviceIndex;
                    executeExtraCommand(*manager, query);
                }
            }
            // An incomplete list does not replace the known one, though the queries for its
            // entries have been queued by then.
            if (list->complete) manager->wirelessDeviceList = std::move(bound);
            return;
        }
        case reply::kScanResult: {
            const auto list = decodeScanResult(frame);
            // An incomplete scan is ignored as a whole, leaving the earlier findings and the
            // notify flag as they were.
            if (!list || !list->complete) return;
            std::vector<std::shared_ptr<WirelessSubdeviceModel>> found;
            for (const ScanEntry& entry : list->entries) {
                const std::vector<int> mac = toMac(entry.address);
                // Devices already bound to this manager are left out, so the found list holds just
                // those that could still be added.
                const bool isBound = std::any_of(manager->wirelessDeviceList.begin(), manager->wirelessDeviceList.end(),
                                                 [&](const auto& sub) { return sub && hasSameMac(*sub, mac); });
                if (isBound) continue;
                auto sub = makeSubdevice(entry.productType, manager);
                sub->deviceIndex = entry.deviceIndex;
                sub->mac = mac;
                sub->battery = 0;
                sub->areaIndex = kUnassignedArea;
                found.push_back(sub);
            }
            manager->findWirelessDeviceList = std::move(found);
            manager->isNeedFindNotify = true;
            // Each scan adds one countdown step. From 0, one scan gives 1 and the first step ends
            // the countdown; a second scan before that gives 2, so two steps are needed after the
            // restart.
            manager->findNotifyNum += 1;
            // Takes out managers that are gone and any earlier entry for this one, so the manager
            // is listed once after the push below.
            std::erase_if(newsNotReported_, [&](const auto& weak) {
                const auto known = weak.lock();
                return !known || known == manager;
            });
            newsNotReported_.push_back(manager);
            startFindNotifyCountdown(manager);
            return;
        }
        case reply::kAddress: {
            const auto address = decodeAddressReply(frame);
            if (!address) return;
            // An index that matches no bound sub-device changes nothing; the list itself grows
            // through device-list replies.
            for (const auto& sub : manager->wirelessDeviceList) {
                if (sub && sub->deviceIndex == address->deviceIndex) sub->mac = toMac(address->address);
            }
            return;
        }
        default:
            return;
    }
}

// ---- commands ----------------------------------------------------------------------

std::shared_ptr<ProductModel> DeviceLinkManager::findProductByIdentity(const std::string& identity) const {
    for (const auto& p : products_) {
        if (p && p->getIdentityID() == identity) return p;
    }
    return nullptr;
}

// Carries out a command on one product. A command that does not fit the product's class, or whose
// data has the wrong type or length, is dropped silently, as is a frame for a product without an
// open connection.
void DeviceLinkManager::executeExtraCommand(const ProductModel& target, const ExtraSendCommand& command) {
    const ProductModel* product = &target;
    const bool manager = dynamic_cast<const ProductWirelessManagerModel*>(product) != nullptr;
    const auto* list = std::get_if<std::vector<int>>(&command.otherData);
    // Reads from the list without checking it. Callers must first test that the list exists and
    // has the right length: 7 with one leading number, 8 with two.
    const auto address = [&](std::size_t from) {
        DeviceAddress a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = (*list)[from + i];
        return a;
    };
    const auto queue = [&](Bytes frame) {
        if (auto connection = openConnectionOf(*product)) connection->enqueue(std::move(frame), true);
    };

    switch (command.command) {
        case ExtraSendCommandEnum::wirelessManagerScan:
            if (manager) queue(buildScanFrame());
            return;
        case ExtraSendCommandEnum::wirelessManagerUnBindAll:
            if (manager) queue(buildUnbindFrame(true, 0, {}));
            return;
        case ExtraSendCommandEnum::wirelessManagerUnBindOne:
            if (manager && list != nullptr && list->size() == 7) queue(buildUnbindFrame(false, (*list)[0], address(1)));
            return;
        case ExtraSendCommandEnum::wirelessManagerChangeAreaIndex: {
            // The open connection is tested up front because the stored area changes right after
            // the frame is queued. Otherwise the model would show an area that was never requested
            // from the device.
            if (!manager || list == nullptr || list->size() != 8 || !openConnectionOf(*product)) return;
            const int deviceIndex = (*list)[0];
            const int areaIndex = (*list)[1];
            queue(buildChangeAreaFrame(deviceIndex, areaIndex, address(2)));
            const std::string identity = product->getIdentityID();
            // The target is read-only here, so the stored manager is looked up by identity and
            // changed at once, without waiting for the confirmation. Data starting with 3, 2 puts
            // the sub-device with index 3 into area 2.
            for (const auto& p : products_) {
                auto known = std::dynamic_pointer_cast<ProductWirelessManagerModel>(p);
                if (!known || known->getIdentityID() != identity) continue;
                for (const auto& sub : known->wirelessDeviceList) {
                    if (sub && sub->deviceIndex == deviceIndex) sub->areaIndex = areaIndex;
                }
                break;
            }
            return;
        }
        case ExtraSendCommandEnum::wirelessManagerQueryDeviceMac:
            if (const int* index = std::get_if<int>(&command.otherData); manager && index != nullptr) {
                queue(buildQueryMacFrame(*index));
            }
            return;
        case ExtraSendCommandEnum::wirelessManagerQueryDeviceList:
            if (manager) queue(buildQueryDeviceListFrame());
            return;
        // No frame is queued here. The values are stored in each light bar whose identity equals
        // the command's target id, and the product passed in is not used.
        case ExtraSendCommandEnum::lightDirectionAndReversalColor: {
            const auto* data = std::get_if<LightDirectionData>(&command.otherData);
            if (data == nullptr) return;
            // A direction outside the named values leaves the bar's old direction in place, while
            // the reversal is still taken over. With four names, for instance, 0 to 3 would pass
            // and 4 would not.
            const int direction = enumIndex(data->direction);
            const bool validDirection =
                direction >= 0 && static_cast<std::size_t>(direction) < EnumNames<LightEffectDirectionEnum>::values.size();
            for (const auto& p : products_) {
                auto bar = std::dynamic_pointer_cast<LightBarModel>(p);
                if (!bar || bar->getIdentityID() != command.targetId) continue;
                if (validDirection) bar->direction = data->direction;
                bar->isLeftRightReversal = data->reversal;
            }
            return;
        }
    }
}

// ---- manager timers -----------------------------------------------------------------

void DeviceLinkManager::scheduleFirstManagerScan(const std::shared_ptr<ProductModel>& product) {
    // The flag is tested after the class, so a light bar found first does not use up the one
    // delayed scan. Once a manager has used it, later managers get none from here.
    if (!std::dynamic_pointer_cast<ProductWirelessManagerModel>(product) || !firstManagerScan_) return;
    firstManagerScan_ = false;
    // If the manager is replaced or removed during the delay, the weak pointer is empty and no
    // scan goes out.
    std::weak_ptr<ProductModel> weak = product;
    delays_.after(kFirstManagerScanDelay, [this, weak] {
        auto target = weak.lock();
        if (!target) return;
        ExtraSendCommand scan;
        scan.targetId = target->getIdentityID();
        scan.command = ExtraSendCommandEnum::wirelessManagerScan;
        executeExtraCommand(*target, scan);
    });
}

void DeviceLinkManager::startFindNotifyCountdown(const std::shared_ptr<ProductWirelessManagerModel>& manager) {
    if (!manager) return;
    // Finished countdowns keep their entry in the map, so entries of managers that no longer exist
    // are cleared away here.
    std::erase_if(findNotifyTimers_, [](const auto& entry) { return entry.first.expired(); });
    std::weak_ptr<ProductWirelessManagerModel> weak = manager;
    ScopedTimer& slot = findNotifyTimers_[weak];
    // Assigning to the slot ends a countdown already running for this manager, so a new scan
    // begins again with the full start delay.
    slot = ScopedTimer(scheduler_, scheduler_.after(kFindNotifyStartDelay, [this, weak] {
        auto it = findNotifyTimers_.find(weak);
        if (it == findNotifyTimers_.end()) return;
        // The repeating timer takes the place of the one-shot timer in the same slot. The entry is
        // looked up again because it may have been erased during the delay.
        it->second = ScopedTimer(scheduler_, scheduler_.every(kFindNotifyStep, [this, weak] {
            auto target = weak.lock();
            auto entry = findNotifyTimers_.find(weak);
            if (!target) {
                if (entry != findNotifyTimers_.end()) entry->second.reset();
                return;
            }
            target->findNotifyNum -= 1;
            if (target->findNotifyNum <= 0) {
                target->findNotifyNum = 0;
                // While no report has carried the news, the flag stays up after the countdown and
                // noteReportSent lowers it later. If the news was already carried, it is lowered
                // here.
                const bool unreported = std::any_of(newsNotReported_.begin(), newsNotReported_.end(),
                                                    [&](const auto& weak) { return weak.lock() == target; });
                if (!unreported) target->isNeedFindNotify = false;
                if (entry != findNotifyTimers_.end()) entry->second.reset();
            }
        }));
    }));
}

void DeviceLinkManager::noteReportSent() {
    // Call this after a report has gone out. Emptying the list tells countdowns still running that
    // their news was carried, so they lower the flag themselves when they end.
    const auto carried = std::move(newsNotReported_);
    newsNotReported_.clear();
    for (const auto& weak : carried) {
        auto manager = weak.lock();
        // A countdown that ended meanwhile left the flag up for this report.
        if (manager && manager->findNotifyNum <= 0 && !findNotifyRunning(manager)) manager->isNeedFindNotify = false;
    }
}

// Finding an entry is not enough, since a finished countdown leaves an inactive timer behind. The
// start delay counts as running too, because its timer sits in the same slot.
bool DeviceLinkManager::findNotifyRunning(const std::shared_ptr<ProductWirelessManagerModel>& manager) const {
    const auto it = findNotifyTimers_.find(manager);
    return it != findNotifyTimers_.end() && it->second.isActive();
}

}  // namespace luxa::device
