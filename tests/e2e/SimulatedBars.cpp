/*
 * Turns the frames a simulated device has received into letters and payloads that a test can
 * compare. Each query fetches the received frames anew, so its answer holds for that moment and
 * tests poll it. Colour frames are picked by their command byte, then split into r g b triples
 * that are classed by hue, either as one run of lamps or per sub-device.
 */
#include "SimulatedBars.h"

#include <algorithm>

namespace luxa::test {

namespace {

// The size check comes first because the command is the third byte, and a shorter frame has none.
bool isColourFrame(const device::Bytes& frame) { return frame.size() > 2 && frame[2] == device::command::kColor; }

char letterOf(int r, int g, int b) {
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    if (high < 24) return '.';
    // Nearly equal channels count as white: 200, 160, 155 differ by 45, less than 200 / 4 = 50.
    // The dark test has to come before this one, as black has no spread either.
    if (high - low < high / 4) return 'W';
    // A channel counts when it holds at least a third of the strongest one.
    const bool red = r * 3 >= high, green = g * 3 >= high, blue = b * 3 >= high;
    // With 200, 70, 0 green counts (210 >= 200) and gives 'Y'; with 200, 60, 0 it doesn't (180)
    // and gives 'R'. Other mixtures, such as green with blue, fall through to '?'.
    if (red && green && !blue) return 'Y';
    if (red && !green && !blue) return 'R';
    if (green && !red && !blue) return 'G';
    if (blue && !red && !green) return 'B';
    return '?';
}

}  // namespace

std::size_t colourFrameCount(const devsim::DeviceSimulator& bar) {
    const auto frames = bar.receivedFrames();
    return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), isColourFrame));
}

std::optional<device::Bytes> lastColourFrame(const devsim::DeviceSimulator& bar) {
    const auto frames = bar.receivedFrames();
    const auto last = std::find_if(frames.rbegin(), frames.rend(), isColourFrame);
    if (last == frames.rend()) return std::nullopt;
    return *last;
}

bool receivedCommandSince(const devsim::DeviceSimulator& bar, std::uint8_t code, std::size_t from) {
    const auto frames = bar.receivedFrames();
    // `from` is an index among all frames, not just colour frames; one at or past the end gives
    // false.
    for (std::size_t i = from; i < frames.size(); ++i) {
        if (frames[i].size() > 2 && frames[i][2] == code) return true;
    }
    return false;
}

std::string lampLetters(const device::Bytes& colourFrame) {
    // AA 55 01 <n high> <n low>, one leading payload byte, r g b per lamp, 0D 0A.
    constexpr std::size_t kFirstLamp = device::kPayloadOffset + 1;
    std::string letters;
    if (colourFrame.size() < kFirstLamp + 2) return letters;
    const std::size_t end = colourFrame.size() - 2;
    // Stops before the two end bytes and drops an incomplete triple: a 14-byte frame has lamps at
    // 6 and 9, so two letters.
    for (std::size_t i = kFirstLamp; i + 3 <= end; i += 3) {
        letters += letterOf(colourFrame[i], colourFrame[i + 1], colourFrame[i + 2]);
    }
    return letters;
}

std::string lastLampLetters(const devsim::DeviceSimulator& bar) {
    const auto frame = lastColourFrame(bar);
    return frame ? lampLetters(*frame) : std::string();
}

std::string paintedDefaultBar() {
    // rightBottom, right (bottom to top), top (right to left), left (top to bottom), leftBottom.
    return std::string("RRRR") + "RRRRRR" + "RRYYYYYYYYBB" + "BBBBBB" + "BBBB";
}

std::map<int, std::string> subdeviceLetters(const device::Bytes& colourFrame) {
    // Payload: the number of sub-devices, then per sub-device its index, its LED
    // count and r g b per LED.
    std::map<int, std::string> letters;
    if (colourFrame.size() < device::kFrameOverhead + 1 || colourFrame[2] != device::command::kColor) return letters;
    const device::ByteView payload = device::framePayload(colourFrame);
    if (payload.empty()) return letters;
    std::size_t at = 1;
    for (int n = 0; n < payload[0] && at + 2 <= payload.size(); ++n) {
        const int index = payload[at];
        const std::size_t leds = payload[at + 1];
        at += 2;
        // Creates the entry even for a sub-device with no LEDs; an index that comes twice extends
        // the same string.
        std::string& lamps = letters[index];
        // Both loops check the payload's length as well as the stated counts, so a short payload
        // yields fewer letters. For example, 1, 2, 2, 255, 0, 0, 0, 0, 255 gives index 2 the
        // letters "RB".
        for (std::size_t i = 0; i < leds && at + 3 <= payload.size(); ++i, at += 3) {
            lamps += letterOf(payload[at], payload[at + 1], payload[at + 2]);
        }
    }
    return letters;
}

std::map<int, std::string> lastSubdeviceLetters(const devsim::DeviceSimulator& manager) {
    const auto frame = lastColourFrame(manager);
    return frame ? subdeviceLetters(*frame) : std::map<int, std::string>{};
}

std::vector<device::Bytes> payloadsOf(const devsim::DeviceSimulator& device, std::uint8_t code) {
    std::vector<device::Bytes> payloads;
    for (const auto& frame : device.receivedFrames()) {
        // Goes by the result of validateFrame, where the colour queries look at the command byte
        // alone.
        if (device::validateFrame(frame) != code) continue;
        const device::ByteView payload = device::framePayload(frame);
        payloads.emplace_back(payload.begin(), payload.end());
    }
    return payloads;
}

}  // namespace luxa::test
