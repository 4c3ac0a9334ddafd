#pragma once
// What a simulated light bar was sent, read the way a person would look at it:
// each lamp as a letter for its colour.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DeviceSimulator.h"

namespace luxa::test {

// Colour frames received so far.
std::size_t colourFrameCount(const devsim::DeviceSimulator& bar);
// The last colour frame received, if any.
std::optional<device::Bytes> lastColourFrame(const devsim::DeviceSimulator& bar);
// Whether a frame with `code` arrived after the first `from` frames.
bool receivedCommandSince(const devsim::DeviceSimulator& bar, std::uint8_t code, std::size_t from);

// One letter per lamp of a colour frame: 'R' red, 'Y' yellow, 'G' green, 'B' blue,
// 'W' white, '.' dark, '?' anything else. The hue decides, not the exact values,
// which the bar's gains and the brightness change.
std::string lampLetters(const device::Bytes& colourFrame);
// The letters of the last colour frame ("" when none came).
std::string lastLampLetters(const devsim::DeviceSimulator& bar);

// What a default bar (direction "all", 4/6/12/6/4 lamps) shows in front of the
// screen painted by redRightBlueLeftYellowTop() (PaintedScreen.h), in lamp order.
std::string paintedDefaultBar();

// A wireless manager's colour frame read per sub-device: device index -> the
// letters of its LEDs. Empty when the frame is not one.
std::map<int, std::string> subdeviceLetters(const device::Bytes& colourFrame);
std::map<int, std::string> lastSubdeviceLetters(const devsim::DeviceSimulator& manager);

// The payloads of every frame with `code` received so far, in order.
std::vector<device::Bytes> payloadsOf(const devsim::DeviceSimulator& device, std::uint8_t code);

}  // namespace luxa::test
