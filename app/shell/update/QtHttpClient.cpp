/*
 * Runs HTTPS requests on Qt's network classes and reports them through the caller's handlers. Each
 * request has a Pending entry keyed by its reply; a missing entry means the request is over. Reply
 * signals drive it: deliver passes on the status and then the body, stop aborts with a reason, and
 * finish removes the entry and reports the result. Timers and signals may still arrive late, so
 * these methods look the entry up first.
 */
#include "shell/update/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include "model/DebugPrint.h"

namespace luxa::shell {

struct QtHttpClient::Pending {
    Handlers handlers;
    ScopedTimer connectTimer;
    bool statusSent = false;
    std::string stopReason;  // why we stopped the request ourselves
};

namespace {

// Handlers are called from Qt signals, through which an exception must not pass, so it is logged
// and ended here.
void callGuarded(const char* what, const std::function<void()>& fn) noexcept {
    try {
        fn();
    } catch (const std::exception& e) {
        model::debugPrint(std::string("update request: ") + what + " failed: " + e.what());
    } catch (...) {
        model::debugPrint(std::string("update request: ") + what + " failed");
    }
}

}  // namespace

QtHttpClient::QtHttpClient(Scheduler& scheduler, HttpTimeouts timeouts, QList<QSslCertificate> trustedRoots)
    : scheduler_(scheduler),
      timeouts_(timeouts),
      trustedRoots_(std::move(trustedRoots)),
      network_(std::make_unique<QNetworkAccessManager>()),
      refusals_(scheduler) {}

QtHttpClient::~QtHttpClient() {
    for (auto& [reply, pending] : pending_) {
        // Disconnecting comes first because abort() emits finished, which would run handlers and
        // erase from the map during this loop.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
        delete reply;
    }
    pending_.clear();
}

void QtHttpClient::get(const std::string& url, Handlers handlers) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QStringLiteral("https")) {
        // Only ever HTTPS: refuse before anything goes on the wire.
        HttpResult result;
        result.error = "not an https address: " + url;
        // The refusal goes through the scheduler instead of being called directly from get().
        refusals_.after(Millis(0), [done = std::move(handlers.onDone), result] {
            if (done) done(result);
        });
        return;
    }

    QNetworkRequest request(address);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // This replaces the default roots and does not add to them.
    if (!trustedRoots_.isEmpty()) tls.setCaCertificates(trustedRoots_);
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Qt itself aborts on this time-out, so stopReason stays empty and finish reports Qt's error
    // text.
    request.setTransferTimeout(static_cast<int>(timeouts_.transfer.count()));

    QNetworkReply* reply = network_->get(request);
    auto pending = std::make_unique<Pending>();
    pending->handlers = std::move(handlers);
    pending->connectTimer = ScopedTimer(scheduler_, scheduler_.after(timeouts_.connect, [this, reply] {
        stop(reply, "no connection within " + std::to_string(timeouts_.connect.count()) + " ms");
    }));
    pending_.emplace(reply, std::move(pending));

    // Either signal shows that a connection exists, so the connect time-out no longer applies.
    auto connected = [this, reply] {
        auto it = pending_.find(reply);
        if (it != pending_.end()) it->second->connectTimer.reset();
    };
    QObject::connect(reply, &QNetworkReply::requestSent, reply, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, connected);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] { deliver(reply); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finish(reply); });
}

void QtHttpClient::deliver(QNetworkReply* reply) {
    auto it = pending_.find(reply);
    if (it == pending_.end() || !it->second->stopReason.empty()) return;
    Pending& pending = *it->second;
    pending.connectTimer.reset();

    if (!pending.statusSent) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status yet, the body stays buffered in the reply for a later call.
        if (!status.isValid()) return;
        pending.statusSent = true;
        bool go = true;
        if (pending.handlers.onStatus) {
            callGuarded("status handler", [&] { go = pending.handlers.onStatus(status.toInt()); });
        }
        // stop() can run finish() before it returns, which destroys the Pending entry, so
        // `pending` must not be touched afterwards.
        if (!go) return stop(reply, "answer refused");
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty() || !pending.handlers.onData) return;
    // Starting from false means that a data handler that throws also ends the request.
    bool go = false;
    callGuarded("data handler", [&] {
        go = pending.handlers.onData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    if (!go) stop(reply, "answer refused");
}

void QtHttpClient::stop(QNetworkReply* reply, const std::string& reason) {
    auto it = pending_.find(reply);
    if (it == pending_.end() || !it->second->stopReason.empty()) return;
    // Set before abort(), since finish() runs inside it and reads the reason. The reason must not
    // be empty, as empty stands for a request not stopped.
    it->second->stopReason = reason;
    reply->abort();  // emits finished
}

void QtHttpClient::finish(QNetworkReply* reply) {
    auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    // Hands over what is still buffered; an answer without a body gets its status handler called
    // here.
    if (it->second->stopReason.empty() && reply->error() == QNetworkReply::NoError) deliver(reply);
    // The delivery ran handlers and may have stopped the request, so the old iterator is not
    // relied on.
    it = pending_.find(reply);
    if (it == pending_.end()) return;
    // The entry leaves the map before onDone runs, so the handler may start another request. The
    // reply is still emitting its signal, hence deleteLater() instead of delete.
    std::unique_ptr<Pending> pending = std::move(it->second);
    pending_.erase(it);
    reply->deleteLater();

    HttpResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status and error are independent: a 404 that was not stopped carries status 404 together
    // with Qt's error text.
    result.status = status.isValid() ? status.toInt() : 0;
    if (!pending->stopReason.empty()) {
        result.error = pending->stopReason;
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString().toStdString();
        if (result.error.empty()) result.error = "request failed";
    }
    if (pending->handlers.onDone) callGuarded("completion", [&] { pending->handlers.onDone(result); });
}

}  // namespace luxa::shell
