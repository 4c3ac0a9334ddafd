#pragma once
// Starting a downloaded installer only after its signature holds.
//
// The installer and its signature are read into memory, the signature is
// checked over those bytes, and the very same bytes are handed to
// `setuprunner` through a sealed private copy: the file on disk may change
// after the check without changing what runs. An installer that fails the check
// is deleted together with its signature, so the next offer downloads afresh.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/update/InstallerLibrary.h"
#include "shell/update/InstallerSignature.h"

namespace luxa::shell {

// Larger answers are refused; no installer of this program comes near it.
inline constexpr std::uint64_t kMaxInstallerBytes = 512ull * 1024 * 1024;

enum class LaunchOutcome {
    started,     // the installer runs; the program may close
    refused,     // missing, unreadable or failing the signature check; deleted
    notStarted,  // verified, but setuprunner could not start it; kept
};

struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::refused;
    std::string detail;
    std::int32_t process = -1;  // setuprunner's answer for a started installer
};

// Reads a whole regular file of at most `maxBytes`; nothing when it cannot.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes);

// `verifier` absent: no key is configured and nothing is ever started.
LaunchResult verifyAndLaunch(const std::filesystem::path& installer, const std::optional<SignatureVerifier>& verifier,
                             InstallerBinding& setuprunner);

}  // namespace luxa::shell
