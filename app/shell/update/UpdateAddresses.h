#pragma once
// Where the update check and the installer download go, and where the
// installer is kept.
//
// Every address is on the update host over HTTPS. The version file names the
// installer; an answer naming another host, another scheme or another port is
// refused, so a tampered or mistaken version file cannot send the download
// anywhere else.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace luxa::shell {

inline constexpr std::string_view kUpdateBasePath = "/katalogi/luxa";
inline constexpr std::string_view kVersionFilePath = "/katalogi/luxa/luxa_checkversion_windows.txt";
inline constexpr std::string_view kSignatureSuffix = ".sig";

// `origin` is the update host as "https://host" or "https://host:port".
std::string updateBase(std::string_view origin);
std::string versionFileUrl(std::string_view origin);

// The installer's address: a path beginning with one "/" is taken under the
// update base; an absolute address must be https on the update host (same port,
// no user name). Nothing for an empty or refused address.
std::optional<std::string> installerUrl(std::string_view origin, std::string_view installUrl);

// The detached signature beside the installer.
std::string signatureUrl(std::string_view installerUrl);

// "1.2.3" -> "LUXAInstall_1_2_3.exe". Nothing unless the version is made of
// [0-9A-Za-z_.-] only and holds no "..": the text comes from the network and
// must not name another folder.
std::optional<std::string> installerFileName(std::string_view version);

// The version with every "." replaced by "_".
std::string versionWithUnderscores(std::string_view version);

// The signature kept beside a downloaded installer: its path plus ".sig".
std::filesystem::path signaturePathFor(const std::filesystem::path& installer);

}  // namespace luxa::shell
