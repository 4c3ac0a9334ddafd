// The serial port list on Linux: USB serial adapters from sysfs plus the override.
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "serial/SerialLine.h"

namespace luxa::serial {

std::vector<std::string> listSerialPortNamesFrom(const std::filesystem::path& ttyClassDir, const char* extraPorts) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be read sets the error code and ends the loop, giving no USB ports
    // instead of an exception.
    for (fs::directory_iterator it(ttyClassDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) names.push_back("/dev/" + name);
    }
    // Plain text order puts ttyUSB10 before ttyUSB2. Sorting comes before the extra paths are
    // added, so those keep their given order.
    std::sort(names.begin(), names.end());

    if (extraPorts != nullptr) {
        std::string_view rest(extraPorts);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string path(rest.substr(0, colon));
            // Without a colon the whole remainder was the last path. "a::b" yields "a", an empty
            // piece and "b"; the empty one is skipped below.
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            if (path.empty() || std::find(names.begin(), names.end(), path) != names.end()) continue;
            if (fs::exists(path, ec)) names.push_back(path);
        }
    }
    return names;
}

std::vector<std::string> listSerialPortNames() {
    return listSerialPortNamesFrom("/sys/class/tty", std::getenv(kExtraPortsVariable));
}

}  // namespace luxa::serial
