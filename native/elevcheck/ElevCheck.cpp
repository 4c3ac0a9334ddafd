// elevcheck: administrator rights of the running process.
//
// On this platform the administrator is the effective user id 0. A restart with
// raised rights is not offered: asking for a password belongs to the desktop's
// own tools, not to a program restarting itself, so windowsUac never launches
// anything and says so with 0.

#include <unistd.h>

#include <cstdint>

#define ELEVCHECK_EXPORT extern "C" __attribute__((visibility("default")))

ELEVCHECK_EXPORT std::uint8_t isUac() { return geteuid() == 0 ? 1 : 0; }

// `exePath`: the executable to start with raised rights, owned by the caller.
// Returns non-zero when that start was launched; never on this platform.
ELEVCHECK_EXPORT std::uint8_t windowsUac(const char* exePath) {
    (void)exePath;
    return 0;
}
