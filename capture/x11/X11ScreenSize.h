#pragma once
// The size of the default screen, for the size exports, which any thread may call.
//
// Asked on every capture tick, so it must cost no round trip to the server: one
// connection is kept open, the size is read from it once and then followed through
// the root window's structure events, which are taken from the connection without
// waiting. A lost connection, or a change of DISPLAY, opens a new one.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "X11Connection.h"

namespace pixgrab {

class X11ScreenSize {
public:
    X11ScreenSize();
    ~X11ScreenSize();
    X11ScreenSize(const X11ScreenSize&) = delete;
    X11ScreenSize& operator=(const X11ScreenSize&) = delete;

    // No size, with the reason, when there is no display to ask.
    std::optional<ScreenSize> read(std::string& error);
    // Closes the connection; the next read opens a new one.
    void release();
    // Connections opened so far.
    int connectionsOpened() const;

private:
    bool connect(std::string& error);

    mutable std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    ScreenSize size_;
    int opened_ = 0;
};

}  // namespace pixgrab
