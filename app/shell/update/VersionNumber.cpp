/*
 * Splits version texts into lists of numbers and compares two such lists from the left, the first
 * differing part deciding.
 */
#include "shell/update/VersionNumber.h"

#include <algorithm>
#include <limits>

namespace luxa::shell {

namespace {
// More parts than any real version has; keeps a hostile answer from costing memory.
constexpr std::size_t kMaxParts = 16;
}  // namespace

std::optional<std::vector<std::uint32_t>> parseVersion(std::string_view text) {
    std::vector<std::uint32_t> parts;
    std::size_t start = 0;
    while (true) {
        // Without a further point find returns npos, which min turns into the end of the text, so
        // the last part is cut like the others.
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        // Refuses "", "1..2" and "1.2."; after a final point start equals text.size(), where
        // substr is still valid and gives an empty part.
        if (part.empty() || parts.size() == kMaxParts) return std::nullopt;
        std::uint64_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Tested after each digit, so value fits 32 bits before the next multiplication and
            // the 64-bit sum cannot overflow.
            if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        }
        parts.push_back(static_cast<std::uint32_t>(value));
        if (end == text.size()) return parts;
        start = end + 1;
    }
}

bool isNewerVersion(std::string_view running, std::string_view offered) {
    const auto current = parseVersion(running);
    const auto candidate = parseVersion(offered);
    if (!current || !candidate) return false;
    const std::size_t n = std::max(current->size(), candidate->size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t a = i < current->size() ? (*current)[i] : 0;
        const std::uint32_t b = i < candidate->size() ? (*candidate)[i] : 0;
        if (a != b) return b > a;
    }
    return false;
}

}  // namespace luxa::shell
