#include "process/ExitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "posix/FileDescriptor.h"

namespace luxa::process {
namespace {

// The one thing a signal handler may reach: the pipe's write end, set before the
// handlers are installed and cleared after they are removed.
std::atomic<int> gWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

extern "C" void onExitSignal(int signal) {
    const int savedErrno = errno;
    const int fd = gWriteEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds enough exit requests; dropping this one is fine.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

[[noreturn]] void throwErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

struct ExitSignalWatcher::State {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    std::unique_ptr<QSocketNotifier> notifier;
    Callback callback;
    std::array<struct sigaction, kSignals.size()> previous{};
    std::size_t installed = 0;

    void restoreHandlers() {
        for (std::size_t i = installed; i > 0; --i) ::sigaction(kSignals[i - 1], &previous[i - 1], nullptr);
        installed = 0;
        gWriteEnd.store(-1);
    }

    void readRequests() {
        unsigned char bytes[16];
        for (;;) {
            const ssize_t n = ::read(readEnd.get(), bytes, sizeof bytes);
            if (n <= 0) return;  // drained (EAGAIN), or nothing more will come
            for (ssize_t i = 0; i < n; ++i) {
                if (callback) callback(bytes[i]);
            }
        }
    }
};

ExitSignalWatcher::ExitSignalWatcher(Callback onExitRequested) : state_(std::make_unique<State>()) {
    state_->callback = std::move(onExitRequested);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throwErrno("exit signal pipe");
    state_->readEnd = FileDescriptor(fds[0]);
    state_->writeEnd = FileDescriptor(fds[1]);

    state_->notifier = std::make_unique<QSocketNotifier>(state_->readEnd.get(), QSocketNotifier::Read);
    State* state = state_.get();
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [state] { state->readRequests(); });

    int expected = -1;
    if (!gWriteEnd.compare_exchange_strong(expected, state_->writeEnd.get())) {
        throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy), "exit signals are watched already");
    }
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        if (::sigaction(signal, &action, &state_->previous[state_->installed]) != 0) {
            const int error = errno;
            state_->restoreHandlers();
            throw std::system_error(error, std::generic_category(), "exit signal handler");
        }
        ++state_->installed;
    }
}

ExitSignalWatcher::~ExitSignalWatcher() { state_->restoreHandlers(); }

}  // namespace luxa::process
