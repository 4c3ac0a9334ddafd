// luxa-devsim: a light bar or wireless manager on a pseudo-terminal, to run LUXA
// without a light. It prints the path to add to LUXA_EXTRA_SERIAL_PORTS and then
// every frame it receives.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>

#include "DeviceSimulator.h"

using namespace luxa;
using namespace luxa::devsim;

namespace {

// A signal handler may write to this type at any moment, and volatile makes the main loop read it
// afresh on each pass.
volatile std::sig_atomic_t gStop = 0;
// Sets a flag and nothing more, since printing or cleaning up is not allowed in a handler. The
// main loop then ends normally, prints its totals and destroys the simulator.
void onSignal(int) { gStop = 1; }

void usage() {
    std::puts(
        "usage: luxa-devsim [options]\n"
        "  --manager                 answer as a wireless manager (default: a light bar)\n"
        "  --type N                  product type (light bar default 2; manager 10)\n"
        "  --company N               company byte (default 1, the one LUXA drives)\n"
        "  --direction N             light bar direction byte (0-32)\n"
        "  --gains R,G,B             light bar colour gains in percent (default 45,38,25)\n"
        "  --zones LB,RB,R,T,L       light bar LED counts (default 4,4,6,12,6)\n"
        "  --reversal                light bar reports left-right reversal\n"
        "  --sub T:I:A:B:MAC         bound sub-device: type, index, area, battery, 12 hex digits\n"
        "  --found T:I:MAC           sub-device a scan finds (an unbound one is found again)\n"
        "  --no-subdevices           a manager with nothing bound and nothing to find\n"
        "  --area-change-fails       answer every area change with 'failed'\n"
        "  --silent | --noisy | --broken   stay silent, send noise before replies, or\n"
        "                            send replies with a wrong trailer\n"
        "  --split                   write every reply in two halves\n"
        "  --vanish-after SECONDS    disappear like an unplugged device\n"
        "  --verbose                 print colour frames too\n");
}

// Takes the digits without separators, as the colon already divides the fields of --sub and
// --found. "112233445501" gives 17, 34, 51, 68, 85, 1.
std::optional<DeviceAddress> parseAddress(const std::string& hex) {
    if (hex.size() != 12) return std::nullopt;
    DeviceAddress a{};
    for (std::size_t i = 0; i < 6; ++i) {
        char* end = nullptr;
        const std::string byte = hex.substr(2 * i, 2);
        a[i] = static_cast<int>(std::strtol(byte.c_str(), &end, 16));
        // strtol stops at the first character that is not a hex digit, so "1G" leaves end on the G
        // and the address is refused.
        if (end == nullptr || *end != '\0') return std::nullopt;
    }
    return a;
}

// An empty field in the middle is kept, but a separator at the end adds none: "1,,2" gives three
// parts, "1,2," gives two, and an empty text gives none.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep)) parts.push_back(part);
    return parts;
}

// On failure, out may hold the numbers read so far, so it is to be used only after a true result.
bool parseInts(const std::string& text, std::size_t count, std::vector<int>& out) {
    out.clear();
    for (const std::string& p : split(text, ',')) {
        char* end = nullptr;
        out.push_back(static_cast<int>(std::strtol(p.c_str(), &end, 10)));
        // The test for an empty part is needed because strtol reads nothing from it and leaves end
        // on the terminator, which looks like success.
        if (p.empty() || *end != '\0') return false;
    }
    return out.size() == count;
}

}  // namespace

int main(int argc, char** argv) {
    DeviceProfile profile = DeviceProfile::lightBar();
    bool manager = false;
    bool noSubdevices = false;
    // Kept apart from the profile because --manager sets type 10 after the loop; an explicit
    // --type is applied last and wins wherever it stands on the command line.
    std::optional<int> type;
    std::vector<SimSubdevice> bound, found;
    ReplyStyle style = ReplyStyle::normal;
    bool splitReplies = false;
    bool verbose = false;
    double vanishAfter = -1;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own i, so the value is not taken for an option on the next pass.
        // Each call consumes one argument, hence one call per option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "luxa-devsim: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // Filled by parseInts() in the conditions below. If --gains or --zones has a bad list, its
        // condition is false and the chain runs on to the last else, which prints the usage and
        // returns 2.
        std::vector<int> ints;
        if (arg == "--manager") manager = true;
        else if (arg == "--type") type = std::atoi(value().c_str());
        else if (arg == "--company") profile.company = std::atoi(value().c_str());
        else if (arg == "--direction") profile.direction = std::atoi(value().c_str());
        else if (arg == "--gains" && parseInts(value(), 3, ints)) profile.gainsPercent = {ints[0], ints[1], ints[2]};
        else if (arg == "--zones" && parseInts(value(), 5, ints)) profile.zones = {ints[0], ints[1], ints[2], ints[3], ints[4]};
        else if (arg == "--reversal") profile.leftRightReversal = true;
        else if (arg == "--sub" || arg == "--found") {
            const auto parts = split(value(), ':');
            const bool isSub = arg == "--sub";
            const std::size_t want = isSub ? 5 : 3;
            // Stays empty both for a wrong number of fields and for a bad address, so one check
            // covers the two. "8:0:0:90:112233445501" is a complete --sub value.
            std::optional<DeviceAddress> address;
            if (parts.size() == want) address = parseAddress(parts.back());
            if (!address) {
                std::fprintf(stderr, "luxa-devsim: bad %s value\n", arg.c_str());
                return 2;
            }
            SimSubdevice s;
            s.productType = std::atoi(parts[0].c_str());
            s.deviceIndex = std::atoi(parts[1].c_str());
            // A --found value has no area or battery, so those keep the struct's defaults of 255
            // and 100.
            if (isSub) {
                s.areaIndex = std::atoi(parts[2].c_str());
                s.battery = std::atoi(parts[3].c_str());
            }
            s.address = *address;
            (isSub ? bound : found).push_back(s);
        }
        else if (arg == "--no-subdevices") noSubdevices = true;
        else if (arg == "--area-change-fails") profile.areaChangeSucceeds = false;
        else if (arg == "--silent") style = ReplyStyle::silent;
        else if (arg == "--noisy") style = ReplyStyle::noisy;
        else if (arg == "--broken") style = ReplyStyle::broken;
        else if (arg == "--split") splitReplies = true;
        else if (arg == "--vanish-after") vanishAfter = std::atof(value().c_str());
        else if (arg == "--verbose") verbose = true;
        else {
            // Asking for help ends with 0; an unknown option gets the same text but ends with 2.
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    if (manager) {
        // Each list falls back to its default by itself: --sub alone replaces the bound ones and
        // leaves the default found one. --no-subdevices overrides both. Without --manager, the
        // collected lists are not used.
        const DeviceProfile defaults = DeviceProfile::wirelessManager();
        profile.kind = DeviceProfile::Kind::wirelessManager;
        profile.productType = 10;
        profile.bound = noSubdevices ? std::vector<SimSubdevice>{} : bound.empty() ? defaults.bound : bound;
        profile.found = noSubdevices ? std::vector<SimSubdevice>{} : found.empty() ? defaults.found : found;
    }
    if (type) profile.productType = *type;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // The constructor throws when no pseudo-terminal can be set up; the message then goes to
    // standard error and the exit code is 1.
    try {
        DeviceSimulator sim(profile);
        sim.setReplyStyle(style);
        sim.setSplitReplies(splitReplies);
        std::printf("luxa-devsim: %s of type %d on %s\n", manager ? "wireless manager" : "light bar",
                    profile.productType, sim.portPath().c_str());
        std::printf("LUXA_EXTRA_SERIAL_PORTS=%s\n", sim.portPath().c_str());
        // Output to a pipe is buffered, so without the flush a script waiting for the path would
        // not see it while the program runs.
        std::fflush(stdout);

        const auto start = std::chrono::steady_clock::now();
        std::size_t shown = 0;
        std::size_t colourFrames = 0;
        while (!gStop) {
            // The default of -1 means never, while 0 makes the device vanish before the first
            // pump.
            if (vanishAfter >= 0 && !sim.vanished() &&
                std::chrono::steady_clock::now() - start >= std::chrono::duration<double>(vanishAfter)) {
                sim.vanish();
                std::printf("luxa-devsim: vanished\n");
                std::fflush(stdout);
            }
            // The program stays up after vanishing, until a signal comes. It sleeps because pump()
            // would return at once.
            if (sim.vanished()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            // The timeout bounds how late the loop notices that the vanish time has come.
            sim.pump(std::chrono::milliseconds(100));
            // The copy holds all frames since the start; shown remembers how many were handled on
            // earlier passes, so each is printed or counted once.
            const auto frames = sim.receivedFrames();
            for (; shown < frames.size(); ++shown) {
                const Bytes& f = frames[shown];
                // The command code is the third byte, and the size check guards that access.
                // Colour frames are counted even when they are not printed.
                const bool colour = f.size() > 2 && f[2] == device::command::kColor;
                colourFrames += colour ? 1 : 0;
                if (!colour || verbose) std::printf("received %s\n", device::toHex(f).c_str());
            }
            std::fflush(stdout);
        }
        std::printf("luxa-devsim: %zu frames received, %zu of them colour frames\n", shown, colourFrames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "luxa-devsim: %s\n", e.what());
        return 1;
    }
    return 0;
}
