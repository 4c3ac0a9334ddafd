// Arbitrary answers of the update host: the parse never crashes, and what it
// yields never leaves the update host or the user folder.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/update/UpdateAddresses.h"
#include "shell/update/VersionFile.h"
#include "shell/update/VersionNumber.h"

namespace {

constexpr std::string_view kOrigin = "https://update.luxa.example";

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace luxa::shell;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const VersionFileResult result = parseVersionFile(body);
    if (!result.file) return 0;
    const VersionInfo info = applyVersionFile(VersionInfo{}, *result.file, "1.2.0");
    if (info.needUpdate) require(parseVersion(info.version).has_value());

    if (const auto name = installerFileName(info.version)) {
        require(name->find('/') == std::string::npos && name->find('\\') == std::string::npos);
        require(name->find("..") == std::string::npos);
    }
    if (const auto url = installerUrl(kOrigin, info.installUrl)) {
        const std::string_view prefix = "https://update.luxa.example";
        require(url->size() >= prefix.size());
        // The host part ends right after the origin: a path, a port or nothing.
        const std::string lowered = [&] {
            std::string out(url->substr(0, prefix.size()));
            for (char& c : out) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
            return out;
        }();
        require(lowered == prefix);
        require(url->size() == prefix.size() || (*url)[prefix.size()] == '/' || (*url)[prefix.size()] == ':');
    }
    return 0;
}
