/*
 * Takes colour requests and extra commands and turns the stored requests into port frames on each
 * tick. onColorRequest puts the request into chain_ and its id into targetIds_. senderTick then
 * indexes the products, prunes the ids and calls sendLatestFor, which goes down through
 * sendBySendType and sendToProducts to the connections. The outcomes come back up as a Tally, and
 * that decides whether lastSent_ takes the new colours or loses its entry. findProductByIdentity
 * reads only identities_, so indexProducts has to run before anything that looks up a product.
 */
#include "device/colour/ColorFrameSender.h"

#include <algorithm>

#include "model/ErrorLog.h"
#include "model/LinkedGroup.h"

namespace luxa::device {
namespace {

// A null filter and an empty one both let every type pass.
bool typeAllowed(const std::vector<int>* filter, int type) {
    return filter == nullptr || filter->empty() || std::find(filter->begin(), filter->end(), type) != filter->end();
}

}  // namespace

// FrameOutcome::nothing changes neither count, so a closed port does not spoil a send: one queued
// and one nothing is still reallySent, while one queued and one refused is not.
void ColorFrameSender::Tally::add(FrameOutcome outcome) {
    if (outcome == FrameOutcome::queued) ++queued;
    if (outcome == FrameOutcome::refused) ++refused;
}

ColorFrameSender::ColorFrameSender(SenderLink& link, model::KeyedThrottle& throttle)
    : link_(link), throttle_(&throttle) {}

void ColorFrameSender::onMainSend(const MainSendPayload& payload) {
    if (const auto* request = std::get_if<ColorSendRequest>(&payload)) {
        onColorRequest(*request);
    } else if (const auto* command = std::get_if<ExtraSendCommand>(&payload)) {
        onExtraCommand(*command);
    }
}

void ColorFrameSender::onColorRequest(const ColorSendRequest& request) {
    // A request without sides has no id to be stored under and leaves the state as it was,
    // including the quiet ticks.
    if (!request.sides) return;
    changedSinceTick_ = true;
    // linked_ follows the latest request whatever its id, and the next refreshTargetIds drops the
    // ids that do not fit it.
    linked_ = request.selection.isLinkage;
    const std::string& id = request.sides->bindProductId;
    // The chain gets the request even when its id is kNoDeviceId; that id is kept out of
    // targetIds_, so the tick's loop does not ask for it.
    chain_.putLatest(request);
    if (id != model::kNoDeviceId && std::find(targetIds_.begin(), targetIds_.end(), id) == targetIds_.end()) {
        targetIds_.push_back(id);
    }
}

void ColorFrameSender::onExtraCommand(const ExtraSendCommand& command) {
    // Set before the list is checked, so quietTicks() falls to 0 even when the command finds no
    // product list.
    changedSinceTick_ = true;
    const model::ProductList* products = link_.productList();
    if (products == nullptr) return;
    indexProducts(*products);
    routeExtraCommand(command);
}

// Slots are matched to products by position, counting only non-null ones: a list of A, null, B
// fills slots 0 and 1. When A leaves, slot 0 is compared with B, differs and is built again, so a
// shift costs rebuilding but never leaves a wrong identity.
void ColorFrameSender::indexProducts(const model::ProductList& products) {
    std::size_t n = 0;
    for (const auto& product : products) {
        if (!product) continue;
        if (n == identities_.size()) identities_.emplace_back();
        Identity& entry = identities_[n++];
        // A sub-device's identity is made of other fields: always built.
        const bool plain = product->type != model::kProductTypeK5T && product->type != model::kProductTypeK8R;
        // The pointer alone is not enough, because a product's type, port or name can change in
        // place. The entry's shared_ptr also keeps the old product alive, so a new product cannot
        // turn up at the same address and pass for it.
        if (!plain || entry.product != product || entry.type != product->type || entry.port != product->port ||
            entry.name != product->name) {
            entry.id = product->getIdentityID();
            entry.product = product;
            entry.type = product->type;
            entry.port = product->port;
            entry.name = product->name;
        }
    }
    // Slots beyond the last product go, or findProductByIdentity would still find removed
    // products.
    identities_.resize(n);
}

// A linked command goes to the products in list order, any other to the one whose identity is
// targetId, or to none if it is not found. The product list must not be null here; onExtraCommand
// checks that first.
void ColorFrameSender::routeExtraCommand(const ExtraSendCommand& command) {
    if (command.selection && command.selection->isLinkage) {
        const bool firstManagerOnly = command.command == ExtraSendCommandEnum::wirelessManagerScan ||
                                      command.command == ExtraSendCommandEnum::wirelessManagerChangeAreaIndex;
        // A copy: the command handling may change the product list.
        const model::ProductList products = *link_.productList();
        for (const auto& product : products) {
            if (!product) continue;
            link_.executeExtraCommand(*product, command);
            // The test comes after the call, so the first manager still gets the command, as do
            // products listed before it; later ones do not.
            if (firstManagerOnly && dynamic_cast<const model::ProductWirelessManagerModel*>(product.get())) break;
        }
    } else if (const auto product = findProductByIdentity(command.targetId)) {
        link_.executeExtraCommand(*product, command);
    }
}

// If two products share an identity, the first in list order wins. The returned pointer shares
// ownership, so the product outlives a change of the index.
std::shared_ptr<model::ProductModel> ColorFrameSender::findProductByIdentity(const std::string& identity) const {
    for (const Identity& entry : identities_) {
        if (entry.id == identity) return entry.product;
    }
    return nullptr;
}

bool ColorFrameSender::allOffHeld() const {
    const ColorSendRequest* request = chain_.latest(model::kLinkedGroupId);
    return request != nullptr && request->selection.allOff;
}

// Keeps the ids in order. The group id stays while the output is linked or the lights are held
// off; a single id stays only while unlinked and its product is listed. With A, B and the group
// known, a linked request leaves just the group, and A returns only with a new request of its own.
void ColorFrameSender::refreshTargetIds() {
    const bool keepGroup = linked_ || allOffHeld();
    std::vector<std::string> kept;
    kept.reserve(targetIds_.size());
    for (const std::string& id : targetIds_) {
        bool keep = false;
        if (id == model::kLinkedGroupId) {
            keep = keepGroup;
        } else if (!linked_) {
            keep = findProductByIdentity(id) != nullptr;
        }
        if (keep) kept.push_back(id);
    }
    targetIds_ = std::move(kept);
}

void ColorFrameSender::senderTick(bool isPause, long skippedTicks) {
    // The ticks slept through would each have counted an unchanged frame.
    if (skippedTicks > 0) {
        for (const std::string& id : targetIds_) {
            const auto count = repeatCounts_.find(id);
            if (count != repeatCounts_.end()) {
                // The cap leaves the resend to the tick now starting. With a count of 3, 50 - 1 -
                // 3 = 46 ticks may be slept through; the count becomes 49, and the change test
                // below raises it to 50 and sends.
                count->second = static_cast<int>(std::min<long>(count->second + skippedTicks, kResendAfterTicks - 1));
            }
        }
    }
    changedSinceTick_ = false;
    // Reset before the early return, so a tick without products does not report the quiet ticks of
    // an earlier one.
    quietTicks_ = 0;
    tickQuiet_ = true;
    const model::ProductList* products = link_.productList();
    // Leaving before refreshTargetIds keeps the target ids while the list is null or empty;
    // pruning now would drop the single ids, and they would not resume when the products come
    // back.
    if (products == nullptr || products->empty()) return;
    indexProducts(*products);
    refreshTargetIds();
    // A failing device must not keep the others from their frames.
    auto guardedSend = [&](const std::string& id) {
        try {
            sendLatestFor(id, isPause);
        } catch (...) {
            // An id that failed is tried again on the next tick instead of being slept over.
            tickQuiet_ = false;
            model::reportError("Colour frame for " + id +
                               " failed: " + model::describeException(std::current_exception()));
        }
    };
    // Returns with quietTicks_ still 0, so a held lights-off request is repeated without sleeping.
    if (allOffHeld()) {
        guardedSend(model::kLinkedGroupId);
        return;
    }
    for (const std::string& id : targetIds_) guardedSend(id);
    if (!tickQuiet_ || targetIds_.empty()) return;
    // The id nearest its resend sets the sleep: counts of 10 and 30 leave 39 and 19 ticks, so 19.
    // An id without a count has not been compared with a sent frame yet, and then nothing may be
    // skipped.
    int quiet = kResendAfterTicks;
    for (const std::string& id : targetIds_) {
        const auto count = repeatCounts_.find(id);
        if (count == repeatCounts_.end()) return;
        quiet = std::min(quiet, kResendAfterTicks - 1 - count->second);
    }
    quietTicks_ = std::max(0, quiet);
}

// Handles one id for one tick: fetch the processed request, apply power, compare with the last
// sent colours, send, and record the result. Each path on which a later tick could send something
// earlier than the resend has to clear tickQuiet_, or the thread would sleep through that frame.
void ColorFrameSender::sendLatestFor(const std::string& deviceId, bool isPause) {
    // The request of this tick, in lists kept from earlier ticks.
    ColorSendRequest* request = &work_;
    if (!chain_.processLatestInto(deviceId, work_)) return;
    // While the history moves, the same request can give other colours on the next tick.
    if (chain_.historyMoved()) tickQuiet_ = false;
    if (!request->sides || request->sides->bindProductId == model::kNoDeviceId) return;

    // Power, from the selection the request was posted with.
    const model::DeviceSelectionState& selection = request->selection;
    const auto entry = selection.powerById.find(deviceId);
    // An id missing from powerById counts as on.
    const bool entryOn = entry == selection.powerById.end() || entry->second;
    bool powerOn = entryOn;
    // Done before the change test, so the comparison sees the request as it would be sent.
    if (selection.allOff || !entryOn) makePowerOffRequest(*request, false);

    // Change test.
    bool wanted = true;
    const auto last = lastSent_.find(deviceId);
    if (last != lastSent_.end() && last->second.sides) {
        bool same = sameColors(*request, last->second);
        int& count = repeatCounts_[deviceId];
        if (same) {
            // Identical ticks 1 to 49 stay silent; the 50th counts as changed and starts the count
            // again.
            if (++count >= kResendAfterTicks) {
                same = false;
                count = 0;
            }
        } else {
            count = 0;
        }
        wanted = !same || request->forceOnce;
        if (wanted) tickQuiet_ = false;
    } else {
        tickQuiet_ = false;
    }

    // A pause closes only the ordinary way out; mustSend and allOff still pass the test below.
    if (isPause) powerOn = false;
    // Cleared once a tick has taken it, or the request would be forced on each later tick. A
    // refused frame still comes back, through the erased lastSent_ entry.
    if (request->forceOnce) chain_.clearForceOnce(deviceId);
    if (!((powerOn && wanted) || request->mustSend || selection.allOff)) return;
    tickQuiet_ = false;

    const Tally tally = sendBySendType(*request);
    // One refusal among several connections is enough to fail this, and the next tick then sends
    // to all of them again, including those that had queued the frame.
    if (tally.reallySent()) {
        // Only the colours, assigned so both keep their lists for the next tick.
        ColorSendRequest& kept = last != lastSent_.end() ? last->second : lastSent_[deviceId];
        kept.sides = request->sides;
        kept.subdeviceColorList = request->subdeviceColorList;
    } else {
        // Nothing counts as sent: the frame is due again on the next tick.
        lastSent_.erase(deviceId);
    }
}

void ColorFrameSender::finalTick(const Clock& clock) {
    // A fresh throttle lets the first frame of every port pass.
    model::KeyedThrottle unthrottled(clock);
    model::KeyedThrottle* const shared = throttle_;
    // The replacement is a local object, so throttle_ must be put back on both ways out, or it
    // would point to a destroyed throttle.
    throttle_ = &unthrottled;
    try {
        senderTick(true);
    } catch (...) {
        throttle_ = shared;
        throw;
    }
    throttle_ = shared;
}

bool ColorFrameSender::sameColors(const ColorSendRequest& a, const ColorSendRequest& b) {
    if (!a.sides || !b.sides) return true;
    for (const Side side : kFlatSideOrder) {
        if (!sameColorList(sideList(*a.sides, side), sideList(*b.sides, side))) return false;
    }
    // Wireless requests carry their colours here and not in the sides, so this comparison is the
    // one that notices their changes.
    return sameColorList(a.subdeviceColorList, b.subdeviceColorList);
}

ColorFrameSender::Tally ColorFrameSender::sendBySendType(const ColorSendRequest& request) {
    link_.setPageCode(request.selection.topPageIndex);
    using model::DeviceLightModelSendType;
    switch (request.deviceLightModelSendType) {
        case DeviceLightModelSendType::COMMON: return sendToProducts(request, nullptr, FrameEncoding::colour);
        case DeviceLightModelSendType::TERVO:
            return sendToProducts(request, &model::lightBarProductTypes, FrameEncoding::colour);
        case DeviceLightModelSendType::WIRELESS:
            return sendToProducts(request, &model::wirelessManagerTypes, FrameEncoding::raw);
        case DeviceLightModelSendType::ALLSEND: return sendToProducts(request, nullptr, FrameEncoding::raw);
    }
    // A value outside the enum gives an empty tally, which counts as not sent.
    return {};
}

std::vector<std::shared_ptr<model::ProductModel>> ColorFrameSender::productsFor(const ColorSendRequest& request) const {
    const model::ProductList* products = link_.productList();
    if (products == nullptr) return {};
    // A copy of the list, null entries included; its shared pointers keep the products alive
    // during the send.
    if (request.selection.isLinkage) return *products;
    if (!request.sides) return {};
    auto product = findProductByIdentity(request.sides->bindProductId);
    if (!product) return {};
    return {std::move(product)};
}

// One tally covers all products and connections of the request. If two of three linked products
// queue and the third is refused, the whole group is due again.
ColorFrameSender::Tally ColorFrameSender::sendToProducts(const ColorSendRequest& request,
                                                         const std::vector<int>* typeFilter, FrameEncoding encoding) {
    Tally tally;
    auto sendTo = [&](const std::shared_ptr<model::ProductModel>& product) {
        // The null test serves both null list entries and an identity that was not found.
        if (!product || !typeAllowed(typeFilter, product->type)) return;
        for (FrameSink* connection : link_.connectionsOf(product->port)) {
            if (connection == nullptr) continue;
            tally.add(encoding == FrameEncoding::raw ? sendRawFrame(*connection, *product, request)
                                                     : sendColourFrame(*connection, *product, request));
        }
    };
    if (request.selection.isLinkage) {
        for (const auto& product : productsFor(request)) sendTo(product);
    } else if (request.sides) {
        // One product: found without a list.
        sendTo(findProductByIdentity(request.sides->bindProductId));
    }
    return tally;
}

FrameOutcome ColorFrameSender::sendColourFrame(FrameSink& connection, const model::ProductModel& product,
                                               const ColorSendRequest& request) {
    // Both calls get *throttle_ rather than a stored reference, so the swap in finalTick reaches
    // them.
    if (const auto* bar = dynamic_cast<const model::LightBarModel*>(&product)) {
        return sendToLightBar(connection, *bar, request, *throttle_);
    }
    if (const auto* manager = dynamic_cast<const model::ProductWirelessManagerModel*>(&product)) {
        return sendToWirelessManager(connection, *manager, request, *throttle_);
    }
    return FrameOutcome::nothing;
}

FrameOutcome ColorFrameSender::sendRawFrame(FrameSink& connection, const model::ProductModel& product,
                                            const ColorSendRequest& request) {
    // A closed port is nothing, not a refusal, and is ruled out before the throttle is asked about
    // it.
    if (!connection.isOpened()) return FrameOutcome::nothing;
    if (!portThrottle(*throttle_, connection.portName())) return FrameOutcome::refused;
    std::optional<Bytes> frame;
    if (const auto* manager = dynamic_cast<const model::ProductWirelessManagerModel*>(&product)) {
        frame = rawWirelessManagerFrame(*manager, request);
    } else if (const auto* bar = dynamic_cast<const model::LightBarModel*>(&product)) {
        frame = rawLightBarFrame(*bar, request);
    }
    if (!frame) return FrameOutcome::nothing;
    return connection.enqueue(std::move(*frame), request.mustSend) ? FrameOutcome::queued : FrameOutcome::refused;
}

// The pointer leads into lastSent_ and ends with the entry, which a tick erases when a send does
// not succeed.
const ColorSendRequest* ColorFrameSender::lastSent(const std::string& deviceId) const {
    const auto it = lastSent_.find(deviceId);
    return it == lastSent_.end() ? nullptr : &it->second;
}

int ColorFrameSender::repeatCount(const std::string& deviceId) const {
    const auto it = repeatCounts_.find(deviceId);
    return it == repeatCounts_.end() ? 0 : it->second;
}

}  // namespace luxa::device
