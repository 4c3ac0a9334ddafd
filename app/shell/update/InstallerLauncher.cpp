/*
 * Reads installer and signature into memory, verifies those bytes and starts a sealed copy of
 * them. A failed read or check deletes both files, while a failed start leaves them in place.
 */
#include "shell/update/InstallerLauncher.h"

#include <fstream>
#include <system_error>

#include "posix/SealedExecutable.h"
#include "shell/update/UpdateAddresses.h"

namespace luxa::shell {

namespace fs = std::filesystem;

std::optional<std::vector<std::uint8_t>> readWholeFile(const fs::path& path, std::uint64_t maxBytes) {
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is turned away like a missing file.
    if (!fs::is_regular_file(fs::symlink_status(path, error))) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<std::size_t>(in.gcount());
        // Checked before appending, so the vector never exceeds the limit: a 65-byte signature
        // file is refused against its limit of 64.
        if (bytes.size() + n > maxBytes) return std::nullopt;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal end.
    if (in.bad()) return std::nullopt;
    return bytes;
}

LaunchResult verifyAndLaunch(const fs::path& installer, const std::optional<SignatureVerifier>& verifier,
                             InstallerBinding& setuprunner) {
    const fs::path signaturePath = signaturePathFor(installer);
    const auto bytes = readWholeFile(installer, kMaxInstallerBytes);
    const auto signature = readWholeFile(signaturePath, kEd25519SignatureBytes);
    if (!verifier || !bytes || !signature || !verifier->verify(*bytes, *signature)) {
        std::error_code ignored;
        fs::remove(installer, ignored);
        fs::remove(signaturePath, ignored);
        return {LaunchOutcome::refused, "the installer failed its signature check: " + installer.string()};
    }
    try {
        // The copy must live until installExe returns, because the path refers to it. Exceptions
        // from here on, such as a library that cannot be opened, become notStarted.
        const auto copy = posix::SealedExecutable::fromBytes(*bytes, installer.filename().c_str());
        const std::int32_t result = setuprunner.installExe(copy.path());
        if (result < 0) {
            return {LaunchOutcome::notStarted, "setuprunner could not start the installer (" +
                                                   std::to_string(result) + ")"};
        }
        return {LaunchOutcome::started, {}, result};
    } catch (const std::exception& e) {
        return {LaunchOutcome::notStarted, e.what()};
    }
}

}  // namespace luxa::shell
