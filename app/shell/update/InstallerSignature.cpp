/*
 * Decodes the configured public key and checks Ed25519 signatures with OpenSSL. Every failure ends
 * in nullopt or false, so callers need no error handling beyond that.
 */
#include "shell/update/InstallerSignature.h"

#include <openssl/evp.h>

#include <QByteArray>

#include <memory>

namespace luxa::shell {

std::optional<SignatureVerifier> SignatureVerifier::fromBase64(std::string_view base64) {
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(base64.data(), static_cast<qsizetype>(base64.size())), QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is strict, and the length check keeps the copy loop within bounds: 32 bytes
    // correspond to 44 base64 characters with padding.
    if (!decoded || decoded.decoded.size() != static_cast<qsizetype>(kEd25519PublicKeyBytes)) return std::nullopt;
    PublicKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(decoded.decoded[static_cast<qsizetype>(i)]);
    }
    return SignatureVerifier(key);
}

bool SignatureVerifier::verify(std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) const {
    if (signature.size() != kEd25519SignatureBytes) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key_.data(), key_.size()), &EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context) return false;
    // Ed25519 hashes internally: no digest is named.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // Ed25519 needs the whole message in one call. Only 1 means a match; 0 is a mismatch and
    // negative values are other errors, so a plain truth test would be wrong.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

}  // namespace luxa::shell
