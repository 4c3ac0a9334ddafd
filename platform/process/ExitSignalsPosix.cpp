#include "process/ExitSignals.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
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

std::pair<FileDescriptor, FileDescriptor> makePipe(const char* what) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throwErrno(what);
    return {FileDescriptor(fds[0]), FileDescriptor(fds[1])};
}

}  // namespace

struct ExitSignalWatcher::State {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    FileDescriptor stopRead;  // written to once by the destructor: the thread ends
    FileDescriptor stopWrite;
    // Lives on the main thread; the calls queued on it go when it goes.
    std::unique_ptr<QObject> receiver;
    Callback callback;  // touched on the main thread only
    std::chrono::milliseconds lateAfter{};
    Callback onLate;  // touched on the watcher's thread only, once it runs
    // Set on the main thread when it takes its first call: it is running the
    // exit, which is not cut short at the first deadline.
    std::atomic<bool> answered{false};
    std::array<struct sigaction, kSignals.size()> previous{};
    std::size_t installed = 0;
    std::thread thread;

    void stopThread() {
        if (!thread.joinable()) return;
        const unsigned char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopWrite.get(), &stop, 1);
        thread.join();
    }

    void restoreHandlers() {
        for (std::size_t i = installed; i > 0; --i) ::sigaction(kSignals[i - 1], &previous[i - 1], nullptr);
        installed = 0;
        gWriteEnd.store(-1);
    }

    // The watcher's thread: hands each signal to the main thread and, after the
    // first one, keeps the deadline of `onLate`.
    void watch() {
        using Clock = std::chrono::steady_clock;
        bool counting = false;
        bool extended = false;
        Clock::time_point deadline{};
        int firstSignal = 0;
        for (;;) {
            int timeout = -1;
            if (counting) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
                timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            }
            pollfd fds[2] = {{readEnd.get(), POLLIN, 0}, {stopRead.get(), POLLIN, 0}};
            const int ready = ::poll(fds, 2, timeout);
            if (ready < 0 && errno != EINTR) return;
            if (fds[1].revents != 0) return;
            if (ready > 0 && fds[0].revents != 0) {
                unsigned char bytes[16];
                const ssize_t n = ::read(readEnd.get(), bytes, sizeof bytes);
                for (ssize_t i = 0; i < n; ++i) {
                    const int signal = bytes[i];
                    QObject* target = receiver.get();
                    QMetaObject::invokeMethod(
                        target,
                        [this, signal] {
                            answered.store(true);
                            callback(signal);
                        },
                        Qt::QueuedConnection);
                    if (!counting && onLate) {
                        counting = true;
                        deadline = Clock::now() + lateAfter;
                        firstSignal = signal;
                    }
                }
            }
            if (counting && Clock::now() >= deadline) {
                if (answered.load() && !extended) {
                    // A loaded machine may slow the exit past the first deadline.
                    extended = true;
                    deadline += lateAfter;
                    continue;
                }
                counting = false;
                Callback late = std::exchange(onLate, {});
                if (late) late(firstSignal);
            }
        }
    }
};

ExitSignalWatcher::ExitSignalWatcher(Callback onExitRequested, std::chrono::milliseconds lateAfter, Callback onLate)
    : state_(std::make_unique<State>()) {
    state_->callback = std::move(onExitRequested);
    state_->lateAfter = lateAfter;
    state_->onLate = std::move(onLate);
    auto [readEnd, writeEnd] = makePipe("exit signal pipe");
    auto [stopRead, stopWrite] = makePipe("exit signal watcher pipe");
    state_->readEnd = std::move(readEnd);
    state_->writeEnd = std::move(writeEnd);
    state_->stopRead = std::move(stopRead);
    state_->stopWrite = std::move(stopWrite);
    state_->receiver = std::make_unique<QObject>();

    int expected = -1;
    if (!gWriteEnd.compare_exchange_strong(expected, state_->writeEnd.get())) {
        throw std::system_error(std::make_error_code(std::errc::device_or_resource_busy), "exit signals are watched already");
    }
    try {
        state_->thread = std::thread([state = state_.get()] { state->watch(); });
    } catch (...) {
        gWriteEnd.store(-1);
        throw;
    }
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        if (::sigaction(signal, &action, &state_->previous[state_->installed]) != 0) {
            const int error = errno;
            state_->restoreHandlers();
            state_->stopThread();
            throw std::system_error(error, std::generic_category(), "exit signal handler");
        }
        ++state_->installed;
    }
}

ExitSignalWatcher::~ExitSignalWatcher() {
    state_->restoreHandlers();
    state_->stopThread();
    // The calls still queued for the main thread are dropped with their receiver.
    state_->receiver.reset();
}

}  // namespace luxa::process
