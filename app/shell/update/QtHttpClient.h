#pragma once
// HttpClient over QtNetwork, on the thread that creates it.

#include <QList>
#include <QSslCertificate>

#include <map>
#include <memory>

#include "device/TimerGroup.h"
#include "shell/update/HttpClient.h"
#include "time/Scheduler.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace luxa::shell {

struct HttpTimeouts {
    Millis connect{2000};    // until the TLS connection stands and the request is out
    Millis transfer{15000};  // longest wait for the next bytes of an answer
};

class QtHttpClient final : public HttpClient {
public:
    // `trustedRoots` replace the system's certificate authorities when not empty
    // (tests with an authority of their own); the program passes none.
    QtHttpClient(Scheduler& scheduler, HttpTimeouts timeouts, QList<QSslCertificate> trustedRoots = {});
    ~QtHttpClient() override;  // drops open requests without calling their handlers
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    void get(const std::string& url, Handlers handlers) override;

private:
    struct Pending;
    void deliver(QNetworkReply* reply);
    void finish(QNetworkReply* reply);
    void stop(QNetworkReply* reply, const std::string& reason);

    Scheduler& scheduler_;
    HttpTimeouts timeouts_;
    QList<QSslCertificate> trustedRoots_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::map<QNetworkReply*, std::unique_ptr<Pending>> pending_;
    device::TimerGroup refusals_;  // refused requests answer in a step of their own
};

}  // namespace luxa::shell
