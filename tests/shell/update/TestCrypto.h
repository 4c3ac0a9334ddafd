#pragma once
// Keys and certificates made by the tests themselves: an Ed25519 signing pair
// standing in for the release key, and a certificate authority with a server
// certificate for 127.0.0.1 and localhost.

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

#include <cstdint>
#include <string>
#include <vector>

namespace luxa::shell::test {

class SigningKey {
public:
    SigningKey();  // a fresh random pair
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::string publicKeyBase64() const;
    std::string sign(const std::string& data) const;  // 64 raw bytes

private:
    void* key_;  // EVP_PKEY
};

struct TestTls {
    QSslCertificate authority;
    QSslCertificate serverCertificate;
    QSslKey serverKey;
};

// A new authority and a server certificate it issued; `validHost` is written
// into the certificate's alternative names (an IP address or a DNS name).
TestTls makeTestTls(const std::string& validHost = "127.0.0.1");

}  // namespace luxa::shell::test
