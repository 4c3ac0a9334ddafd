#pragma once
// The serial result log: what the devices answer to colour frames, appended with
// date and time to "serial_port_error_log.txt" in the user folder.
//
// A device answers every colour frame, so the log is bounded: once an entry would
// take the file past `maxBytes`, the file is moved to "<name>.1" (replacing an
// older one) and a new file is started. At most two files, about 2 MB in all.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace luxa::device {

inline constexpr const char* kSerialLogFileName = "serial_port_error_log.txt";

// One entry: "2024-03-07 09:05:01  -- F=Device return - serial data
// interpretation F----------", a line feed, the text, a blank and two line feeds.
std::string formatSerialLogEntry(const std::string& text, const std::tm& localTime);

class SerialLog {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    explicit SerialLog(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends one entry (UTF-8), creating the folder and file when missing. False
    // when the file cannot be written; never throws.
    bool append(const std::string& text, const std::tm& localTime);
    bool append(const std::string& text);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path rotatedPath() const;

private:
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
};

// The log's path: the user folder and kSerialLogFileName.
std::filesystem::path serialLogPath();

// Appends to the log in the user folder.
bool appendSerialLog(const std::string& text);

}  // namespace luxa::device
