/*
 * Builds the updater's addresses and file names by joining strings, and vets the two pieces of
 * text that come from the network. The installer address passes a strict QUrl parse and a
 * comparison with the update host; the version passes a character test before it becomes a file
 * name. Refused input comes back as nullopt, so callers must test the result before use. The
 * functions keep no state and touch neither network nor disk.
 */
#include "shell/update/UpdateAddresses.h"

#include <QString>
#include <QUrl>

namespace luxa::shell {

namespace {

QUrl toUrl(std::string_view text) {
    return QUrl(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QUrl::StrictMode);
}

bool isSafeFileChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == '.' || c == '-';
}

}  // namespace

std::string updateBase(std::string_view origin) { return std::string(origin) + std::string(kUpdateBasePath); }

std::string versionFileUrl(std::string_view origin) {
    return std::string(origin) + std::string(kVersionFilePath);
}

std::optional<std::string> installerUrl(std::string_view origin, std::string_view installUrl) {
    if (installUrl.empty()) return std::nullopt;
    // "//other.host/x" is an address on another host, not a path.
    const bool isPath = installUrl.front() == '/' && !installUrl.starts_with("//");
    const std::string candidate = isPath ? updateBase(origin) + std::string(installUrl) : std::string(installUrl);

    const QUrl host = toUrl(origin);
    const QUrl url = toUrl(candidate);
    if (!host.isValid() || !url.isValid()) return std::nullopt;
    if (url.scheme() != QStringLiteral("https") || host.scheme() != QStringLiteral("https")) return std::nullopt;
    if (url.host().isEmpty() || url.host().compare(host.host(), Qt::CaseInsensitive) != 0) return std::nullopt;
    if (url.port(443) != host.port(443)) return std::nullopt;
    if (!url.userInfo().isEmpty()) return std::nullopt;
    // The address as it was checked, so nothing downstream can read it otherwise.
    return url.toString(QUrl::FullyEncoded).toStdString();
}

std::string signatureUrl(std::string_view installerUrl) {
    return std::string(installerUrl) + std::string(kSignatureSuffix);
}

std::optional<std::string> installerFileName(std::string_view version) {
    if (version.empty() || version.find("..") != std::string_view::npos) return std::nullopt;
    for (char c : version) {
        if (!isSafeFileChar(c)) return std::nullopt;
    }
    return "LUXAInstall_" + versionWithUnderscores(version) + ".exe";
}

std::string versionWithUnderscores(std::string_view version) {
    std::string out(version);
    for (char& c : out) {
        if (c == '.') c = '_';
    }
    return out;
}

std::filesystem::path signaturePathFor(const std::filesystem::path& installer) {
    std::filesystem::path out = installer;
    // += extends the file name itself, giving "x.exe.sig"; /= would add a folder level.
    out += std::string(kSignatureSuffix);
    return out;
}

}  // namespace luxa::shell
