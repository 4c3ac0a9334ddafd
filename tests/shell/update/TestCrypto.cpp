/*
 * Builds throwaway signing material with OpenSSL and hands it to the tests in Qt and plain string
 * form. One part wraps an Ed25519 pair that gives out its public half and signs byte strings. The
 * other issues a P-256 authority and a server certificate signed by it, then passes both through
 * PEM into Qt objects. A certificate is created, given its extensions and signed last, since the
 * signature covers all that went before. Failures caught by check() surface as exceptions.
 */
#include "TestCrypto.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace luxa::shell::test {

namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test crypto: ") + what);
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

Key ecKey() {
    // The curve key is later read back with QSsl::Ec in makeTestTls, so another algorithm here
    // needs a change there too.
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), &EVP_PKEY_free);
    check(key != nullptr, "EC key");
    return key;
}

// Has to run before X509_sign, because an extension added later would not be covered by the
// signature.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it
    // at the end.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert makeCert(EVP_PKEY* key, const char* commonName, X509* issuer, long serial) {
    Cert cert(X509_new(), &X509_free);
    check(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, which gives the self-signed authority. The
    // result is still unsigned; the caller adds extensions and signs it.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    return cert;
}

QByteArray certPem(X509* cert) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(bio.get(), cert);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // The pointer belongs to the BIO's own buffer, so the bytes are copied into the QByteArray
    // before the BIO is freed.
    return QByteArray(data, static_cast<qsizetype>(n));
}

QByteArray keyPem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    // No cipher and no passphrase: the key is written unencrypted, so QSslKey can read it without
    // a password.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(n));
}

}  // namespace

SigningKey::SigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {
    check(key_ != nullptr, "Ed25519 key");
}

SigningKey::~SigningKey() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::string SigningKey::publicKeyBase64() const {
    unsigned char raw[32];
    size_t length = sizeof raw;
    check(EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(key_), raw, &length) == 1, "raw public key");
    return QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(length)).toBase64().toStdString();
}

std::string SigningKey::sign(const std::string& data) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest argument must stay null; naming one makes the
    // initialisation fail.
    check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(key_)) == 1, "sign init");
    std::string signature(64, '\0');
    size_t length = signature.size();
    check(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                         reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1,
          "sign");
    signature.resize(length);
    return signature;
}

TestTls makeTestTls(const std::string& validHost) {
    Key caKey = ecKey();
    Cert ca = makeCert(caKey.get(), "LUXA test authority", nullptr, 1);
    addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // "hash" derives the identifier from the certificate's public key, which makeCert has already
    // set.
    addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign authority");

    Key serverKey = ecKey();
    Cert server = makeCert(serverKey.get(), validHost.c_str(), ca.get(), 2);
    const bool isAddress = validHost.find_first_not_of("0123456789.") == std::string::npos;
    const std::string altName = (isAddress ? "IP:" : "DNS:") + validHost;
    addExtension(server.get(), ca.get(), NID_subject_alt_name, altName.c_str());
    addExtension(server.get(), ca.get(), NID_basic_constraints, "CA:FALSE");
    addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "sign server");

    TestTls tls;
    tls.authority = QSslCertificate(certPem(ca.get()), QSsl::Pem);
    tls.serverCertificate = QSslCertificate(certPem(server.get()), QSsl::Pem);
    tls.serverKey = QSslKey(keyPem(serverKey.get()), QSsl::Ec, QSsl::Pem);
    // Qt reports unreadable PEM as a null object and does not throw, so the import is checked
    // here.
    check(!tls.authority.isNull() && !tls.serverCertificate.isNull() && !tls.serverKey.isNull(), "Qt import");
    return tls;
}

}  // namespace luxa::shell::test
