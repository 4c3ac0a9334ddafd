/*
 * Starts Xvfb with the write end of a pipe, waits for the display number it reports there and
 * turns it into a name: the bytes "99" and a newline become ":99". The name is set last, so ok()
 * stays false on each failure path and error_ tells why.
 */
#include "XvfbDisplay.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ChildProcess.h"

namespace luxa::test {

XvfbDisplay::XvfbDisplay(int width, int height, int depth) {
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0) {
        error_ = "Xvfb is not installed";
        return;
    }
    // Xvfb writes the display number it picked to -displayfd once it accepts clients.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    ChildProcess::Options options;
    options.arguments = {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
                         "-nolisten", "tcp", "-noreset"};
    options.stderrFile = "/dev/null";
    server_ = std::make_unique<ChildProcess>(xvfb, options);
    // With this copy closed, read() returns 0 if Xvfb exits early, and the loop below ends at once
    // instead of waiting out its 10 seconds.
    close(fds[1]);

    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    while (poll(&pfd, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not start";
        server_.reset();
        return;
    }
    name_ = ":" + number;
}

// Defined here because unique_ptr needs the complete ChildProcess, which the header only declares.
XvfbDisplay::~XvfbDisplay() = default;

}  // namespace luxa::test
