// Feeds arbitrary bytes, in arbitrary reads at arbitrary times, to the device
// thread's receive path on a wireless manager's or a light bar's connection, with
// the extra commands mixed in: no byte sequence may crash the thread or leave
// its state broken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "device/DeviceLinkManager.h"
#include "serial/SerialLine.h"

using namespace luxa;
using namespace luxa::device;

namespace {

// Time moves only when the fuzzer says so.
class ManualScheduler final : public Scheduler {
public:
    MonotonicTime now() const override { return now_; }
    // A negative delay counts as zero, so the timer is due at the current time but still waits for
    // the next `advance`. The zero period marks it as one-shot.
    TimerId after(Millis delay, Callback fn) override { return add(std::max(delay, Millis{0}), Millis{0}, std::move(fn)); }
    TimerId every(Millis period, Callback fn) override {
        // At least 1 ms, because a period of zero would make `advance` treat the timer as one-shot
        // and erase it.
        const Millis p = std::max(period, Millis{1});
        return add(p, p, std::move(fn));
    }
    bool cancel(TimerId id) override { return timers_.erase(id) > 0; }
    bool isActive(TimerId id) const override { return timers_.contains(id); }

    // Runs the due timers in order of due time, with the clock set to each one's due time while it
    // runs. With a 10 ms period, advancing by 25 ms from the start runs the callback at 10 and 20
    // and leaves it due at 30. The guard ends the loop even if callbacks keep adding timers that
    // are due at once.
    void advance(Millis by) {
        const MonotonicTime target = now_ + by;
        for (int guard = 0; guard < 100000; ++guard) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                // The strict comparison lets the lower id, the timer added first, win when two are
                // due together.
                if (next == timers_.end() || it->second.due < next->second.due) next = it;
            }
            if (next == timers_.end() || next->second.due > target) break;
            now_ = next->second.due;
            // Shares ownership of the callback, so it survives its entry being erased here or
            // cancelled from within the callback itself.
            auto fn = next->second.fn;
            if (next->second.period.count() == 0) {
                // Erased before the call: inside its own callback a one-shot timer is already
                // inactive.
                timers_.erase(next);
            } else {
                next->second.due += next->second.period;
            }
            runGuarded(*fn);
        }
        now_ = target;
    }

private:
    struct Entry {
        MonotonicTime due;
        Millis period;
        std::shared_ptr<Callback> fn;
    };
    TimerId add(Millis delay, Millis period, Callback fn) {
        timers_.emplace(next_, Entry{now_ + delay, period, std::make_shared<Callback>(std::move(fn))});
        return next_++;
    }
    MonotonicTime now_{std::chrono::hours(1)};
    std::map<TimerId, Entry> timers_;
    TimerId next_ = 1;
};

// A port that never delivers anything and accepts every write, so received bytes come only from
// the fuzz input.
class NullLine final : public serial::SerialLine {
public:
    std::vector<std::uint8_t> read(std::size_t) override { return {}; }
    bool write(std::span<const std::uint8_t>) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Declared before the port cache and the link that are given it, so it is destroyed after
    // them.
    ManualScheduler scheduler;
    scheduler.setErrorHandler([](std::exception_ptr) { std::abort(); });  // nothing may throw out of a timer
    ComPortCache ports(scheduler, [](const std::string&) { return std::make_unique<NullLine>(); });
    std::size_t logged = 0;
    DeviceLinkManager link(scheduler, ports, [&](const std::string&) { ++logged; });

    // The first byte picks the device already known on the port.
    auto product = model::createProductModel(data[0] & 1 ? model::kProductTypeWirelessManager : 2);
    product->type = data[0] & 1 ? model::kProductTypeWirelessManager : 2;
    product->port = "P";
    link.publishProducts({product});
    auto connection = link.makeConnection("P");
    connection->openPort();
    link.addConnection(connection);
    // The top three bits give a number from 0 to 7, passed again with each raw read. For 0xE1 it
    // is 7, and the set lowest bit picks the wireless manager.
    link.listenPort(connection, data[0] >> 5);

    const ByteView input(data + 1, size - 1);
    std::size_t pos = 0;
    while (pos < input.size()) {
        const std::uint8_t control = input[pos++];
        // The control byte serves three uses: 0x85 asks for 6 bytes, picks case 2 and later
        // advances time by 55 ms. As the input's last byte it leaves an empty chunk, hence the
        // checks below.
        const std::size_t length = std::min<std::size_t>((control & 0x3F) + 1, input.size() - pos);
        const ByteView chunk = input.subspan(pos, length);
        pos += length;
        switch (control >> 6) {
            case 0:
            case 1:
                link.onPortData(connection, data[0] >> 5, chunk);
                break;
            case 2: {
                // A frame with valid framing around the chunk, applied at once.
                Bytes frame = buildFrame(chunk.empty() ? 0 : chunk[0], chunk.size() > 1 ? chunk.subspan(1) : ByteView{});
                // The list may be empty by now, and `front()` needs an element.
                if (!link.connections().empty()) link.handleReplyFrame(link.connections().front(), frame);
                break;
            }
            default: {
                ExtraSendCommand command;
                command.command = static_cast<ExtraSendCommandEnum>(chunk.empty() ? 0 : chunk[0] % 7);
                // The second byte picks the argument's form: remainder 0 gives a number, 1 a list
                // that includes this byte, and 2 leaves the default.
                if (chunk.size() > 1 && chunk[1] % 3 == 0) command.otherData = static_cast<int>(chunk[1]);
                if (chunk.size() > 1 && chunk[1] % 3 == 1) command.otherData = std::vector<int>(chunk.begin() + 1, chunk.end());
                for (const auto& p : link.products()) {
                    if (p) link.executeExtraCommand(*p, command);
                }
                break;
            }
        }
        scheduler.advance(Millis(10 * (control & 0x0F) + 5));
        // The state stays sound: products with their port, sub-devices in range.
        for (const auto& p : link.products()) {
            if (!p || p->port != "P") std::abort();
            if (auto m = std::dynamic_pointer_cast<model::ProductWirelessManagerModel>(p)) {
                if (m->wirelessDeviceList.size() > 255 || m->findWirelessDeviceList.size() > 255) std::abort();
                if (m->findNotifyNum < 0) std::abort();
            }
        }
        if (connection->queuedCount() > 100000) std::abort();
    }
    // Gives timers still pending another ten seconds to run; an exception reaching the error
    // handler still aborts.
    scheduler.advance(Millis(10000));
    return 0;
}
