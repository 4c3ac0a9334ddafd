#pragma once
// A small HTTPS server on 127.0.0.1 in the test's own thread, answering GET
// requests from a table of paths. It records every requested path and can
// answer in full, break off half-way, or never answer.

#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestCrypto.h"

class QTcpSocket;

namespace luxa::shell::test {

struct Answer {
    enum class Mode {
        full,        // status, headers and the whole body
        cutHalfway,  // the full length announced, half the body sent, connection closed
        silent,      // the request is read and never answered
        stall,       // headers and half the body, then nothing more
    };
    int status = 200;
    std::string body;
    Mode mode = Mode::full;
};

class TestHttpsServer {
public:
    // `tls` false: connections are accepted and never get a TLS handshake.
    explicit TestHttpsServer(const TestTls& keys, bool tls = true);
    ~TestHttpsServer();

    void route(const std::string& path, Answer answer) { routes_[path] = std::move(answer); }
    std::string origin() const;
    const std::vector<std::string>& requests() const { return requests_; }

private:
    class Listener;
    void serve(QTcpSocket* socket);

    TestTls keys_;
    bool tls_;
    std::unique_ptr<Listener> listener_;
    std::map<std::string, Answer> routes_;
    std::vector<std::string> requests_;
};

}  // namespace luxa::shell::test
