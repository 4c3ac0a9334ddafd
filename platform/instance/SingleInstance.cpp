/*
 * Joins the file lock with a local socket named for the same user. acquire() comes first: a
 * process that gets the lock calls listen(), and one that finds it held calls requestRaise(). The
 * order matters because listen() removes whatever socket is at the name, which only the lock
 * holder may do.
 */
#include "instance/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace luxa::instance {

namespace {
constexpr char kRaiseRequest[] = "raise\n";
constexpr int kConnectTimeoutMs = 1000;
}

SingleInstance::SingleInstance() : lock_(lockFilePath().toStdString()) {}

SingleInstance::~SingleInstance() = default;

namespace {
// The user's private runtime folder, so that only this user's copies meet.
QString runtimeDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}
}  // namespace

// The user id keeps users apart even in the shared temporary folder: user 1000 gets
// LUXA-1000.lock.
QString SingleInstance::lockFilePath() { return runtimeDir() + QStringLiteral("/LUXA-%1.lock").arg(::getuid()); }

QString SingleInstance::serverName() { return runtimeDir() + QStringLiteral("/LUXA-%1.sock").arg(::getuid()); }

LockOutcome SingleInstance::acquire() { return lock_.acquire(); }

void SingleInstance::listen(std::function<void()> onRaiseRequested) {
    onRaiseRequested_ = std::move(onRaiseRequested);
    // We hold the lock, so a socket left behind by a crashed copy is stale.
    QLocalServer::removeServer(serverName());
    server_ = new QLocalServer(this);
    // Set before listen(), since it governs the access rights the socket is created with.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName())) return;  // raising is a courtesy; run without it
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("raise") && onRaiseRequested_) onRaiseRequested_();
            });
        }
    });
}

// Blocks the caller for up to a second to connect and another to write. True means the request was
// sent, not that a window was raised.
bool SingleInstance::requestRaise() const {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
    socket.write(kRaiseRequest);
    const bool written = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

}  // namespace luxa::instance
