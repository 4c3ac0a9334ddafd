/*
 * Simulates serial ports in memory, so that the device thread can list, open, read and write them
 * on the test's clock. The options built by the bus hand the thread a port list and an opener, and
 * an opened line shares its device with the bus, so a test can still look at the recorded writes
 * after the line is gone. A write is recorded, then passed to the device's scripted answer, whose
 * chunks wait in the inbox for later reads. The bus, the clock and the log passed in are held by
 * reference or pointer and must outlive whatever uses the options.
 */
#include "DeviceThreadTestSupport.h"

#include <algorithm>

namespace luxa::device::testing {
namespace {

class FakeLine final : public serial::SerialLine {
public:
    // Marks the device open for the lifetime of this line; the bus's opener refuses a second
    // opening until the destructor clears the flag.
    FakeLine(std::shared_ptr<FakeDevice> device, test::FakeScheduler& clock) : device_(std::move(device)), clock_(clock) {
        device_->open = true;
        ++device_->opens;
    }
    ~FakeLine() override { device_->open = false; }

    std::vector<std::uint8_t> read(std::size_t maxBytes) override {
        auto& inbox = device_->inbox;
        // A late piece moves over only when the inbox is empty at the start of a read, so it never
        // joins bytes already waiting. With two pieces in `later`, the first read returns the
        // first piece and the next read the second.
        if (inbox.empty() && !device_->later.empty()) {
            inbox.push_back(std::move(device_->later.front()));
            device_->later.pop_front();
        }
        Bytes chunk;
        // Joins chunks until maxBytes is reached and leaves the rest of a cut chunk at the front.
        // Chunks of 3 and 4 bytes read with maxBytes 5 give 3 + 2 bytes, and 2 stay for the next
        // read.
        while (!inbox.empty() && chunk.size() < maxBytes) {
            Bytes& next = inbox.front();
            const std::size_t take = std::min(next.size(), maxBytes - chunk.size());
            chunk.insert(chunk.end(), next.begin(), next.begin() + static_cast<std::ptrdiff_t>(take));
            next.erase(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(take));
            if (next.empty()) inbox.pop_front();
        }
        return chunk;
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        Bytes frame(bytes.begin(), bytes.end());
        // Recorded before the answer runs, so an answer that looks at `written` finds this frame
        // there already.
        device_->written.push_back(Written{clock_.elapsed(), frame});
        if (device_->answer) {
            for (Bytes& chunk : device_->answer(frame)) device_->inbox.push_back(std::move(chunk));
        }
        return true;
    }

private:
    std::shared_ptr<FakeDevice> device_;
    test::FakeScheduler& clock_;
};

Bytes subdeviceAddress(int tail) { return {0x11, 0x22, 0x33, 0x44, 0x55, static_cast<std::uint8_t>(tail)}; }

}  // namespace

std::vector<Bytes> FakeDevice::writtenWithCode(std::uint8_t code) const {
    std::vector<Bytes> out;
    for (const Written& w : written) {
        // The code is byte 2, after the two start bytes; the size check keeps shorter writes from
        // being read past their end.
        if (w.bytes.size() > 2 && w.bytes[2] == code) out.push_back(w.bytes);
    }
    return out;
}

std::vector<Millis> FakeDevice::writeTimesOf(std::uint8_t code) const {
    std::vector<Millis> out;
    for (const Written& w : written) {
        // Same filter as writtenWithCode, so entry i of both results belongs to the same write.
        if (w.bytes.size() > 2 && w.bytes[2] == code) out.push_back(w.at);
    }
    return out;
}

// The reference stays valid while the bus holds the device, also when more ports are added,
// because the map stores a shared_ptr. Use a new name for each call.
FakeDevice& FakeBus::add(const std::string& name) {
    auto device = std::make_shared<FakeDevice>();
    devices_[name] = device;
    order_.push_back(name);
    return *device;
}

std::vector<std::string> FakeBus::listed() const {
    std::vector<std::string> names;
    // Walks the order of adding, not the map's sorted order, so a test decides which port is
    // listed first.
    for (const std::string& name : order_) {
        if (devices_.at(name)->listed) names.push_back(name);
    }
    return names;
}

DeviceLinkOptions FakeBus::options(std::vector<std::string>* log) {
    DeviceLinkOptions options;
    options.listPorts = [this] {
        listingTimes.push_back(clock_.elapsed());
        return listed();
    };
    options.opener = [this](const std::string& name) -> std::unique_ptr<serial::SerialLine> {
        const auto it = devices_.find(name);
        if (it == devices_.end() || !it->second->listed) throw serial::SerialError(name + "is not available");
        // An already open device fails the same way as a busy one, so a port must be closed before
        // it is opened again.
        if (it->second->busy || it->second->open) throw serial::SerialError("Open port failed, error is 16");
        return std::make_unique<FakeLine>(it->second, clock_);
    };
    options.appendLog = [log](const std::string& text) {
        if (log != nullptr) log->push_back(text);
    };
    return options;
}

Bytes lightBarIdentifyReply(int productType, int company) {
    const Bytes payload{static_cast<std::uint8_t>(productType), 0, static_cast<std::uint8_t>(company), 0, 45, 38, 25, 0,
                        4, 4, 6, 12, 6};
    return buildFrame(reply::kIdentify, payload);
}

Bytes managerIdentifyReply(int company) {
    const Bytes payload{10, static_cast<std::uint8_t>(company)};
    return buildFrame(reply::kIdentify, payload);
}

std::function<std::vector<Bytes>(const Bytes&)> lightBarAnswers(int productType) {
    // Any frame that is not an identify command gets no reply.
    return [productType](const Bytes& frame) -> std::vector<Bytes> {
        if (validateFrame(frame) == command::kIdentify) return {lightBarIdentifyReply(productType)};
        return {};
    };
}

std::function<std::vector<Bytes>(const Bytes&)> managerAnswers(std::vector<FakeSub> bound, std::vector<FakeSub> found) {
    // Both lists are copied into the function, so later changes to the caller's vectors do not
    // reach the replies.
    return [bound, found](const Bytes& frame) -> std::vector<Bytes> {
        switch (validateFrame(frame)) {
            case command::kIdentify:
                return {managerIdentifyReply()};
            case command::kQueryDeviceList: {
                // A count byte, then six bytes per sub-device: two bound ones make a payload of 1
                // + 2 * 6 = 13 bytes.
                Bytes payload{static_cast<std::uint8_t>(bound.size())};
                for (const FakeSub& s : bound) {
                    const Bytes entry{static_cast<std::uint8_t>(s.type), static_cast<std::uint8_t>(s.index),
                                      static_cast<std::uint8_t>(s.area), 0, 80, 0};
                    payload.insert(payload.end(), entry.begin(), entry.end());
                }
                return {buildFrame(reply::kDeviceList, payload)};
            }
            case command::kScan: {
                // Here the count is the second byte and an entry takes eight bytes, type, index
                // and a six-byte address, so one found device makes 10 bytes.
                Bytes payload{0, static_cast<std::uint8_t>(found.size())};
                for (const FakeSub& s : found) {
                    payload.push_back(static_cast<std::uint8_t>(s.type));
                    payload.push_back(static_cast<std::uint8_t>(s.index));
                    const Bytes address = subdeviceAddress(s.addressTail);
                    payload.insert(payload.end(), address.begin(), address.end());
                }
                return {buildFrame(reply::kScanResult, payload)};
            }
            case command::kQueryAddress: {
                const ByteView p = framePayload(frame);
                for (const FakeSub& s : bound) {
                    // The first bound sub-device with the asked index answers; an empty payload or
                    // an unknown index gets no reply.
                    if (p.empty() || s.index != p[0]) continue;
                    Bytes payload{static_cast<std::uint8_t>(s.index)};
                    const Bytes address = subdeviceAddress(s.addressTail);
                    payload.insert(payload.end(), address.begin(), address.end());
                    return {buildFrame(reply::kAddress, payload)};
                }
                return {};
            }
            default:
                return {};
        }
    };
}

}  // namespace luxa::device::testing
