#pragma once
// One running copy of LUXA per user.
//
// The first copy takes the instance lock (InstanceLock) on a file in the user's
// runtime folder. It also listens on a local socket, on which a second copy asks
// it to bring its window forward.

#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "instance/InstanceLock.h"

class QLocalServer;

namespace luxa::instance {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    SingleInstance();
    ~SingleInstance() override;

    // Acquired when this process now holds the lock (it is the first copy).
    LockOutcome acquire();
    // Why acquire() failed.
    const std::string& lockError() const { return lock_.error(); }

    // First copy: calls `onRaiseRequested` whenever a second copy asks for the window.
    void listen(std::function<void()> onRaiseRequested);

    // Second copy: asks the first copy to show its window. Returns false when the
    // first copy could not be reached.
    bool requestRaise() const;

    static QString lockFilePath();
    static QString serverName();

private:
    InstanceLock lock_;
    QLocalServer* server_ = nullptr;
    std::function<void()> onRaiseRequested_;
};

}  // namespace luxa::instance
