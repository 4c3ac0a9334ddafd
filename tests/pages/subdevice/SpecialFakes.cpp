/*
 * Records what the special pages send and show as short lines of text, and builds the small set of
 * products they work on. A payload is kept both as a line and whole, so a test can compare text
 * first and look into the payload when it needs more. Dialogs form a list whose last element is on
 * top, and a manager's answer goes to whichever listener the page has registered. The world starts
 * with one selected manager, and the same helpers that fill it let a test add products and
 * sub-devices later.
 */
#include "SpecialFakes.h"

#include <algorithm>
#include <sstream>

namespace luxa::pages::test {

namespace {
// Puts a separator before every value but the first: 2, 3, 9 gives "[2, 3, 9]", and no values give
// "[]".
std::string listText(const std::vector<int>& values) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << "]";
    return out.str();
}
}  // namespace

void RecordingDeviceThread::sendToDeviceThread(device::MainSendPayload payload) {
    std::string line;
    if (const auto* request = std::get_if<device::ColorSendRequest>(&payload)) {
        line = "colours " + request->deviceId();
    } else {
        // A payload of some further kind makes std::get throw here, so it can't be recorded as
        // something else.
        const auto& command = std::get<device::ExtraSendCommand>(payload);
        // Null when the command carries other data; the two commands that print a list then print
        // an empty one.
        const auto* data = std::get_if<std::vector<int>>(&command.otherData);
        switch (command.command) {
            case device::ExtraSendCommandEnum::wirelessManagerScan: line = "scan"; break;
            case device::ExtraSendCommandEnum::wirelessManagerUnBindAll: line = "unbindAll"; break;
            case device::ExtraSendCommandEnum::wirelessManagerUnBindOne: line = "unbindOne " + listText(data ? *data : std::vector<int>{}); break;
            case device::ExtraSendCommandEnum::wirelessManagerChangeAreaIndex: line = "changeArea " + listText(data ? *data : std::vector<int>{}); break;
            case device::ExtraSendCommandEnum::wirelessManagerQueryDeviceList: line = "queryList"; break;
            case device::ExtraSendCommandEnum::wirelessManagerQueryDeviceMac: line = "queryMac"; break;
            case device::ExtraSendCommandEnum::lightDirectionAndReversalColor: {
                // The direction is used as an index into the table of names, so its numeric value
                // must lie within that table.
                const auto& light = std::get<device::LightDirectionData>(command.otherData);
                line = "light " + std::string(model::EnumNames<model::LightEffectDirectionEnum>::values[static_cast<std::size_t>(light.direction)]) +
                       (light.reversal ? " reversed" : " plain") + " -> " + command.targetId;
                break;
            }
        }
    }
    lines.push_back(line);
    // The move comes last because the request, command and data above all point into the payload.
    // Tests often clear the lines but not the payloads, so positions in the two lists need not
    // match.
    payloads.push_back(std::move(payload));
}

std::vector<std::string> RecordingDeviceThread::commands() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, which makes this a "starts
    // with" test.
    for (const auto& line : lines)
        if (line.rfind("colours", 0) != 0) out.push_back(line);
    return out;
}

int RecordingDeviceThread::colourCount() const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.rfind("colours", 0) == 0; }));
}

void RecordingDialogHost::showDialog(Key key, const shell::DialogModel& model) {
    shown.emplace_back(key, model);
    log.push_back("show " + model.title);
}

void RecordingDialogHost::removeDialog(Key key) {
    // A key that is not shown is ignored and leaves no log line. The title is logged before the
    // erase, which invalidates the iterator.
    auto found = std::find_if(shown.begin(), shown.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == shown.end()) return;
    log.push_back("remove " + found->second.title);
    shown.erase(found);
}

void FakeListenerHub::report(int state) {
    // Uses find because indexing would insert an empty listener, and calling that throws. After
    // the page has unregistered, a report does nothing.
    auto found = listeners.find("SubDeviceAreaPage");
    if (found != listeners.end()) found->second("SerialPortListController", state);
}

SpecialWorld::SpecialWorld() {
    manager = addManager("COM5");
    addSubdevice(*manager, 1, {1, 2, 3, 4, 5, 6}, 0, true);
    addSubdevice(*manager, 2, {9, 9, 9, 9, 9, 2}, model::kUnassignedArea, false);
    selection.selectedId = manager->getIdentityID();
}

SpecialWorld::~SpecialWorld() = default;

std::shared_ptr<model::ProductWirelessManagerModel> SpecialWorld::addManager(const std::string& port) {
    auto created = std::make_shared<model::ProductWirelessManagerModel>();
    created->type = model::kProductTypeWirelessManager;
    created->port = port;
    created->name = "Manager";
    products.products->push_back(created);
    return created;
}

std::shared_ptr<model::WirelessSubdeviceModel> SpecialWorld::addSubdevice(model::ProductWirelessManagerModel& owner,
                                                                          int index, std::vector<int> mac, int area,
                                                                          bool bound) {
    // The concrete type matters: replaceSubdeviceObjects casts every sub-device back to it.
    auto sub = std::make_shared<model::K5TSubdeviceModel>();
    sub->deviceIndex = index;
    sub->mac = std::move(mac);
    sub->areaIndex = area;
    // The owner arrives as a plain reference, but the link needs a shared pointer, so the product
    // list is searched for the same address. An owner that is not in that list leaves the link
    // unset.
    for (const auto& product : *products.products)
        if (product.get() == &owner) sub->manager = std::static_pointer_cast<model::ProductWirelessManagerModel>(product);
    (bound ? owner.wirelessDeviceList : owner.findWirelessDeviceList).push_back(sub);
    return sub;
}

std::shared_ptr<model::LightBarModel> SpecialWorld::addLightBar(const std::string& port) {
    auto bar = std::make_shared<model::LightBarModel>();
    bar->type = model::kProductTypeZavel;
    bar->port = port;
    bar->name = "Bar";
    products.products->push_back(bar);
    return bar;
}

void SpecialWorld::replaceSubdeviceObjects() {
    for (auto* list : {&manager->wirelessDeviceList, &manager->findWirelessDeviceList}) {
        // The copy keeps index, address, area and manager link but is a new object. A page that
        // still holds the old pointer keeps it alive, yet it is no longer the one in the manager's
        // list.
        for (auto& sub : *list) sub = std::make_shared<model::K5TSubdeviceModel>(static_cast<const model::K5TSubdeviceModel&>(*sub));
    }
}

}  // namespace luxa::pages::test
