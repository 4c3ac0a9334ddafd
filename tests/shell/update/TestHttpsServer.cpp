/*
 * Accepts connections on a free loopback port and answers each request from a table of prepared
 * answers. The listener wraps an accepted descriptor in a TLS socket, hooks up the request handler
 * and then starts the handshake; without TLS it just keeps the connection open. The handler
 * gathers bytes up to the blank line, records the path and writes the chosen answer, whole or cut.
 * Everything is driven by Qt signals, so the test has to run the event loop for anything to
 * happen.
 */
#include "TestHttpsServer.h"

#include <QHostAddress>
#include <QSslSocket>

#include <stdexcept>

namespace luxa::shell::test {

class TestHttpsServer::Listener final : public QTcpServer {
public:
    explicit Listener(TestHttpsServer& owner) : owner_(owner) {}

protected:
    void incomingConnection(qintptr descriptor) override {
        if (!owner_.tls_) {
            auto* socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
            return;  // held open, never answered
        }
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(owner_.keys_.serverCertificate);
        socket->setPrivateKey(owner_.keys_.serverKey);
        // The client is not asked for a certificate; only the server proves who it is.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The handler is connected before the handshake starts, so no decrypted data can arrive
        // unnoticed.
        owner_.serve(socket);
        socket->startServerEncryption();
    }

private:
    TestHttpsServer& owner_;
};

TestHttpsServer::TestHttpsServer(const TestTls& keys, bool tls)
    : keys_(keys), tls_(tls), listener_(std::make_unique<Listener>(*this)) {
    // Port 0 lets the system pick a free port, which origin() reads back, so servers can run side
    // by side.
    if (!listener_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("test server cannot listen");
}

// Defined here because Listener is complete only in this file, and unique_ptr needs the full type
// to delete it.
TestHttpsServer::~TestHttpsServer() = default;

std::string TestHttpsServer::origin() const {
    return "https://127.0.0.1:" + std::to_string(listener_->serverPort());
}

void TestHttpsServer::serve(QTcpSocket* socket) {
    // A request may arrive in several pieces; the shared buffer keeps them between readyRead
    // signals.
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        const qsizetype end = request->indexOf("\r\n\r\n");
        if (end < 0) return;
        // "GET /a HTTP/1.1" splits into three parts, and the path is the second.
        const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
        request->clear();
        const std::string path = line.size() >= 2 ? line[1].toStdString() : std::string();
        requests_.push_back(path);

        Answer answer{404, "not found", Answer::Mode::full};
        if (auto it = routes_.find(path); it != routes_.end()) answer = it->second;
        if (answer.mode == Answer::Mode::silent) return;

        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " +
                          QByteArray::number(static_cast<qint64>(answer.body.size())) +
                          "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
        std::string body = answer.body;
        const bool half = answer.mode == Answer::Mode::cutHalfway || answer.mode == Answer::Mode::stall;
        // The header already announces the full length: for a 10-byte body it says 10 and 5 are
        // sent, so the client can tell that the answer is incomplete.
        if (half) body.resize(body.size() / 2);
        socket->write(head);
        socket->write(body.data(), static_cast<qint64>(body.size()));
        // disconnectFromHost sends what is still queued before it closes; a stalled answer keeps
        // the connection open instead.
        if (answer.mode != Answer::Mode::stall) socket->disconnectFromHost();
    });
}

}  // namespace luxa::shell::test
