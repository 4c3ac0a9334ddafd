#pragma once
// Fake serial ports for the device thread's tests: a bus of named ports whose
// lines record what is written and hand out scripted replies, on the test's
// FakeScheduler.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "device/SerialPortService.h"
#include "device/WireProtocol.h"
#include "serial/SerialLine.h"

namespace luxa::device::testing {

struct Written {
    Millis at;  // since the scheduler started
    Bytes bytes;
};

struct FakeDevice {
    bool listed = true;  // appears in the port list
    bool busy = false;   // opening fails as for a port held by another program
    // Reply chunks for a frame written to the device; each chunk is one read.
    std::function<std::vector<Bytes>(const Bytes& frame)> answer;
    // What has arrived and not been read: a read takes up to its size of it, as
    // a serial line hands out everything that is there.
    std::deque<Bytes> inbox;
    // Bytes still on their way: one piece arrives whenever a read finds nothing
    // else, so consecutive pieces land in consecutive read polls.
    std::deque<Bytes> later;
    std::vector<Written> written;
    int opens = 0;
    bool open = false;

    std::vector<Bytes> writtenWithCode(std::uint8_t code) const;
    std::vector<Millis> writeTimesOf(std::uint8_t code) const;
};

class FakeBus {
public:
    explicit FakeBus(test::FakeScheduler& clock) : clock_(clock) {}

    FakeDevice& add(const std::string& name);
    FakeDevice& device(const std::string& name) { return *devices_.at(name); }
    std::vector<std::string> listed() const;
    std::vector<Millis> listingTimes;

    DeviceLinkOptions options(std::vector<std::string>* log = nullptr);

private:
    test::FakeScheduler& clock_;
    std::vector<std::string> order_;
    std::map<std::string, std::shared_ptr<FakeDevice>> devices_;
};

// Identify replies (identify table of the wire protocol).
Bytes lightBarIdentifyReply(int productType = 2, int company = kExpectedCompany);
Bytes managerIdentifyReply(int company = kExpectedCompany);

// A light bar that answers identify.
std::function<std::vector<Bytes>(const Bytes&)> lightBarAnswers(int productType = 2);

// A wireless manager with the given bound sub-devices (type, index, area, address
// byte 5) that answers identify, device list, scan and address queries.
struct FakeSub {
    int type;
    int index;
    int area;
    int addressTail;
};
std::function<std::vector<Bytes>(const Bytes&)> managerAnswers(std::vector<FakeSub> bound, std::vector<FakeSub> found);

}  // namespace luxa::device::testing
