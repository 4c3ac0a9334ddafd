#pragma once
// The update host and the key installers must be signed with.
//
// Both are settings of the program with one built-in value each; they are
// deliberately not user settings, so no switch or file can point the program at
// another host or make it trust another key. Tests construct the update service
// with their own.

#include <string>

namespace luxa::shell {

// The update host as "https://host".
inline constexpr const char* kUpdateOrigin = "https://update.luxa.example";

// The Ed25519 public key installers are signed with (base64 of its 32 bytes).
// Its private half is kept off this repository by whoever signs the releases.
inline constexpr const char* kInstallerSigningKey = "B7OgeW2Xj4UH5XPQ9zRfZ34gcpU0bVWlW8nb0/JJDIA=";

struct UpdateSettings {
    std::string origin = kUpdateOrigin;
    std::string signingKey = kInstallerSigningKey;
};

}  // namespace luxa::shell
