#include "device/SerialLog.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "paths/Paths.h"

namespace luxa::device {

std::string formatSerialLogEntry(const std::string& text, const std::tm& t) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return std::string(stamp) + "  -- F=" + "Device return - serial data interpretation F----------" + "\n" + text +
           " \n\n";
}

SerialLog::SerialLog(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::filesystem::path SerialLog::rotatedPath() const {
    std::filesystem::path rotated = path_;
    rotated += ".1";
    return rotated;
}

bool SerialLog::append(const std::string& text, const std::tm& localTime) {
    try {
        const std::string entry = formatSerialLogEntry(text, localTime);
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        const std::uintmax_t size = std::filesystem::file_size(path_, ec);
        if (!ec && size > 0 && size + entry.size() > maxBytes_) {
            std::filesystem::rename(path_, rotatedPath(), ec);
            if (ec) std::filesystem::remove(path_, ec);  // never let the file grow past the bound
        }
        std::ofstream out(path_, std::ios::binary | std::ios::app);
        if (!out) return false;
        out << entry;
        out.flush();
        return static_cast<bool>(out);
    } catch (...) {
        return false;
    }
}

bool SerialLog::append(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return append(text, local);
}

std::filesystem::path serialLogPath() { return paths::userDir() / kSerialLogFileName; }

bool appendSerialLog(const std::string& text) {
    try {
        return SerialLog(serialLogPath()).append(text);
    } catch (...) {
        return false;
    }
}

}  // namespace luxa::device
