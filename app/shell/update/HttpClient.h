#pragma once
// GET requests over HTTPS for the update check and the installer download.
//
// Every request verifies the host's certificate, gives up when no connection
// is made within the connect time-out and when no byte arrives within the
// transfer time-out, and follows no redirect (a redirect is an answer other
// than 200). Handlers run on the thread that made the request.

#include <functional>
#include <string>
#include <string_view>

namespace luxa::shell {

struct HttpResult {
    int status = 0;     // the HTTP status, 0 when no answer arrived
    std::string error;  // empty when the whole answer arrived
    bool complete() const { return error.empty(); }
};

class HttpClient {
public:
    struct Handlers {
        // The answer's status, once, before any data. False stops the request.
        std::function<bool(int status)> onStatus;
        // A piece of the body. False stops the request.
        std::function<bool(std::string_view bytes)> onData;
        // Exactly once, last, unless the client is destroyed first.
        std::function<void(const HttpResult&)> onDone;
    };

    virtual ~HttpClient() = default;
    virtual void get(const std::string& url, Handlers handlers) = 0;
};

}  // namespace luxa::shell
