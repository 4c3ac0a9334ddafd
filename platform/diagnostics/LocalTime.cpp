/*
 * Converts the current time into a caller-owned struct, so concurrent calls share no static result
 * buffer.
 */
#include "diagnostics/LocalTime.h"

namespace luxa::diagnostics {

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    if (::localtime_s(&local, &now) != 0) return std::tm{};
#else
    if (::localtime_r(&now, &local) == nullptr) return std::tm{};
#endif
    return local;
}

}  // namespace luxa::diagnostics
