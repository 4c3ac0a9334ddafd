#pragma once
// One running copy of LUXA per user.
//
// The first copy takes an exclusive lock on a file in the user's runtime folder;
// the lock is atomic and dies with the process, so there is no window of time in
// which two copies both believe they are first, and no stale state after a crash.
// The first copy also listens on a local socket, on which a second copy asks it to
// bring its window forward.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace luxa::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance();
    ~SingleInstance() override;

    // True when this process now holds the lock (it is the first copy).
    bool acquire();

    // First copy: calls `onRaiseRequested` whenever a second copy asks for the window.
    void listen(std::function<void()> onRaiseRequested);

    // Second copy: asks the first copy to show its window. Returns false when the
    // first copy could not be reached.
    bool requestRaise() const;

    static QString lockFilePath();
    static QString serverName();

private:
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    std::function<void()> onRaiseRequested_;
};

}  // namespace luxa::host
