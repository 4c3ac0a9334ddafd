#pragma once
// Ed25519 detached signatures of installers.
//
// The signature is the 64 raw bytes of an Ed25519 signature over the whole
// installer file, published beside it as the installer's address plus ".sig".
// Only the holder of the private key can make one; the program carries the
// public key (a setting of the program, see UpdateSettings).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace luxa::shell {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

class SignatureVerifier {
public:
    using PublicKey = std::array<std::uint8_t, kEd25519PublicKeyBytes>;

    explicit SignatureVerifier(const PublicKey& key) : key_(key) {}
    // The key as standard base64 of its 32 bytes; nothing when it is not one.
    static std::optional<SignatureVerifier> fromBase64(std::string_view base64);

    // True only for a 64-byte signature that this key made over exactly `data`.
    bool verify(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) const;

private:
    PublicKey key_;
};

}  // namespace luxa::shell
