// Windows-only check program: links the serial backend so every symbol it needs is
// resolved, and on a Windows machine lists the ports and opens one:
//   luxa_serial_check [COMn]
#include <cstdint>
#include <cstdio>
#include <exception>

#include "serial/SerialLine.h"

int main(int argc, char** argv) {
    try {
        for (const std::string& name : luxa::serial::listSerialPortNames()) std::printf("%s\n", name.c_str());
        if (argc > 1) {
            auto line = luxa::serial::openSerialLine(argv[1]);
            const std::uint8_t identify[] = {0xAA, 0x55, 0x00, 0x00, 0x00, 0x0D, 0x0A};
            std::printf("write: %d\n", line->write(identify) ? 1 : 0);
            std::printf("read: %zu bytes\n", line->read(255).size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
