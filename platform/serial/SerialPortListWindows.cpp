// The serial port list on Windows: the values of HARDWARE\DEVICEMAP\SERIALCOMM.
#include <algorithm>
#include <array>
#include <optional>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "serial/SerialLine.h"

namespace luxa::serial {
namespace {

// The conversion runs twice: the first call, with no output buffer, only measures, and the second
// fills a string of exactly that size. The length is passed explicitly, so no terminator is needed
// or counted. If measuring fails, n is 0 and the result is empty.
std::string narrow(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

class RegistryKey {
public:
    RegistryKey() {
        // Throwing here means the destructor never runs, so RegCloseKey only ever gets a key that
        // was opened.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key_) != ERROR_SUCCESS) {
            throw SerialError("RegistryKeyValue Not Found");
        }
    }
    ~RegistryKey() { RegCloseKey(key_); }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::vector<std::string> listSerialPortNames() {
    // The key can be neither copied nor moved, so the optional lets it be built inside the try
    // block and still live through the loop below. A key that can't be opened gives an empty list,
    // while an error during the enumeration reaches the caller as a SerialError.
    std::optional<RegistryKey> key;
    try {
        key.emplace();
    } catch (const SerialError&) {
        return {};
    }
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        std::array<wchar_t, 260> valueName{};
        // RegEnumValueW overwrites both sizes with what it stored, so they are set back to the
        // full capacity on every pass.
        DWORD valueNameLength = static_cast<DWORD>(valueName.size());
        std::array<wchar_t, 130> data{};  // 260 bytes
        DWORD dataBytes = static_cast<DWORD>(sizeof(data));
        DWORD type = 0;
        const LONG result = RegEnumValueW(key->get(), index, valueName.data(), &valueNameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result == ERROR_MORE_DATA) throw SerialError("ERROR_MORE_DATA");
        if (result != ERROR_SUCCESS) throw SerialError("Unknown error!");
        // The data need not end with a NUL: stop at the first one or at its length.
        const std::size_t units = std::min<std::size_t>(dataBytes / sizeof(wchar_t), data.size());
        // For "COM3" stored with its terminator, dataBytes is 10, units is 5 and the scan stops at
        // length 4.
        std::size_t length = 0;
        while (length < units && data[length] != L'\0') ++length;
        names.push_back(narrow(data.data(), length));
    }
    return names;
}

std::vector<std::string> listSerialPortNamesFrom(const std::filesystem::path&, const char*) { return listSerialPortNames(); }

}  // namespace luxa::serial
