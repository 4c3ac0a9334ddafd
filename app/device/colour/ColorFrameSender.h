#pragma once
// The colour frame sender of the device thread. The main thread posts colour
// requests at any rate; the sender keeps only the latest one per device id and,
// on the thread's 60 ms tick, decides for every known device id whether a frame
// is due, runs the request through the colour chain, and hands it to the frame
// building of each product and port it is meant for. No caller ever waits for a
// device: a request that cannot be sent is simply overtaken by the next one.
//
// When a frame is due:
// - the colours changed since the last frame that was really queued for the id,
//   or nothing was queued yet;
// - the colours are unchanged, on every 50th identical tick (every 3 s), so a
//   device that missed a frame or was replugged catches up;
// - the request asks for it once (forceOnce);
// - it is a lights-off request (mustSend): on every tick.
// A frame refused by the 30 ms port throttle or not queued by the port is not
// counted as sent, so it is due again on the next tick.
//
// Once the output has settled (a tick sent nothing, every id's colours equal
// its last frame and the smoothing no longer moves) and nothing new arrives,
// the next ticks would only count towards the resend: quietTicks() says how
// many, the thread sleeps through them on its beat and hands them back to the
// next tick (skippedTicks), which counts them. Frames leave at the same ticks
// as if every tick had run.
//
// A lights-off request for every device (allOff, for the linked group) holds all
// lights off: while it is the linked group's latest request, only it is sent,
// and a later request for a single device cannot switch a light on again before
// the linked group gets a new request.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/colour/ColorSendRequest.h"
#include "device/colour/FrameContents.h"
#include "device/colour/FrameProcessorChain.h"
#include "model/KeyedThrottle.h"
#include "model/ProductModel.h"
#include "time/Scheduler.h"

namespace luxa::device {

// The device thread as the sender sees it: its products, its connections and
// the command handling of the wire protocol.
class SenderLink {
public:
    virtual ~SenderLink() = default;
    // The current product list of the serial port service; null while no service
    // is attached.
    virtual const model::ProductList* productList() const = 0;
    // The connections whose port name is `portName`, in list order.
    virtual std::vector<FrameSink*> connectionsOf(const std::string& portName) = 0;
    // The top page index of the latest colour request, for the serial result log.
    virtual void setPageCode(int pageCode) = 0;
    // Queues what `command` asks of `product` (scan, unbind, area change, address
    // query, device list query, light-bar direction).
    virtual void executeExtraCommand(const model::ProductModel& product, const ExtraSendCommand& command) = 0;
};

class ColorFrameSender {
public:
    static constexpr Millis kSendTick{60};
    // An unchanged request goes out again on this identical tick.
    static constexpr int kResendAfterTicks = 50;

    // Both must outlive the sender. `throttle` is the device thread's, shared with
    // the wireless manager polling.
    ColorFrameSender(SenderLink& link, model::KeyedThrottle& throttle);

    // A "mainSend" payload that reached the running device thread.
    void onMainSend(const MainSendPayload& payload);
    void onColorRequest(const ColorSendRequest& request);
    void onExtraCommand(const ExtraSendCommand& command);

    // One pass over the target ids; `isPause` is the thread's pause flag (while
    // paused only lights-off requests go out).
    // `skippedTicks`: the ticks slept through since the one before (quietTicks).
    void senderTick(bool isPause, long skippedTicks = 0);
    // How many of the next ticks would provably send nothing, as decided by the
    // last tick; 0 once a request or command came after it.
    int quietTicks() const { return changedSinceTick_ ? 0 : quietTicks_; }
    // False when senderTick would do nothing: no target id and no lights-off hold.
    // Only a colour request makes it true again.
    bool hasTickWork() const { return !targetIds_.empty() || allOffHeld(); }

    // The last pass before the ports close at the exit: as a paused tick (only
    // lights-off requests go out), but past the port throttle. A frame refused
    // by the throttle now would never be sent, and the lights would stay on.
    // `clock` is the thread's.
    void finalTick(const Clock& clock);

    // True when both carry the same side colours and sub-device colours; a
    // request without sides counts as equal to anything.
    static bool sameColors(const ColorSendRequest& a, const ColorSendRequest& b);

    const std::vector<std::string>& targetIds() const { return targetIds_; }
    bool linked() const { return linked_; }
    FrameProcessorChain& chain() { return chain_; }
    const ColorSendRequest* lastSent(const std::string& deviceId) const;
    int repeatCount(const std::string& deviceId) const;

private:
    // What became of the frames of one send.
    struct Tally {
        int queued = 0;
        int refused = 0;
        void add(FrameOutcome outcome);
        bool reallySent() const { return queued > 0 && refused == 0; }
    };

    // Identities of the product list, built once per tick or command.
    void indexProducts(const model::ProductList& products);
    void refreshTargetIds();
    bool allOffHeld() const;
    void sendLatestFor(const std::string& deviceId, bool isPause);
    Tally sendBySendType(const ColorSendRequest& request);
    // The colour frames of the light bars and managers (COMMON, TERVO), or the raw
    // frames of the send types that bypass the colour chain (WIRELESS, ALLSEND).
    enum class FrameEncoding { colour, raw };
    // One frame per product the request is for (of the allowed types) and per
    // connection of its port.
    Tally sendToProducts(const ColorSendRequest& request, const std::vector<int>* typeFilter, FrameEncoding encoding);
    FrameOutcome sendColourFrame(FrameSink& connection, const model::ProductModel& product,
                                 const ColorSendRequest& request);
    FrameOutcome sendRawFrame(FrameSink& connection, const model::ProductModel& product,
                              const ColorSendRequest& request);
    std::vector<std::shared_ptr<model::ProductModel>> productsFor(const ColorSendRequest& request) const;
    void routeExtraCommand(const ExtraSendCommand& command);
    std::shared_ptr<model::ProductModel> findProductByIdentity(const std::string& identity) const;

    SenderLink& link_;
    model::KeyedThrottle* throttle_;  // the thread's; another only during finalTick
    FrameProcessorChain chain_;
    std::vector<std::string> targetIds_;
    // The colours of the last frame really queued per id (what sameColors compares).
    std::map<std::string, ColorSendRequest, std::less<>> lastSent_;
    ColorSendRequest work_;
    std::map<std::string, int, std::less<>> repeatCounts_;
    bool linked_ = false;
    // A product's identity, built again only when what it is built from changed.
    struct Identity {
        std::string id;
        std::shared_ptr<model::ProductModel> product;
        int type = 0;
        std::string port;
        std::string name;
    };
    std::vector<Identity> identities_;
    // What the last tick found: nothing sent and nothing moving (tickQuiet_), and
    // the ticks until the first resend after it.
    bool tickQuiet_ = false;
    int quietTicks_ = 0;
    bool changedSinceTick_ = true;
};

}  // namespace luxa::device
