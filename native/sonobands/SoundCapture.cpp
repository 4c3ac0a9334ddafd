// sonobands: capture of the computer's audio output and its level.
//
// The capture records the monitor of the sound server's default sink (what the
// speakers play) with libpulse-simple on a thread of its own and keeps the level
// of the newest 1024 frames (SoundLevel.h). The exports only start and end that thread
// and read the level; they may be called from any thread.
//
// States: idle (never started, or killed), running, stopped. A start from idle
// connects at once and fails with -1 when there is no sound server; a running
// capture whose server goes away reports -1 ("no audio") and reconnects once a
// second until it is stopped.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "SoundLevel.h"

#define SONOBANDS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kRate = 44100;
constexpr std::uint8_t kChannels = 2;
// The level is the loudness of the newest 1024 frames (about 23 ms), the span the
// music effects are tuned to. The server hands them over in reads of about 100 ms:
// each read costs the sound server a wake-up of its own, and 43 of them a second
// cost it more than the whole music mode costs LUXA. A level read by the
// effects every 100 ms needs no newer block than the last of a read.
constexpr std::size_t kLevelFrames = 1024;
constexpr std::size_t kReadFrames = 4410;  // 100 ms
static_assert(kLevelFrames <= kReadFrames);
constexpr auto kReconnectDelay = 1s;
// How long an end waits for the capture thread; a thread still blocked in a
// read after that is left to end by itself.
constexpr auto kJoinTimeout = 1500ms;

// Where the capture reads from: the monitor of whichever sink is the default.
constexpr const char* kSource = "@DEFAULT_MONITOR@";

pa_simple* connectMonitor(bool quiet) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.rate = kRate;
    format.channels = kChannels;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(kReadFrames * kChannels * sizeof(std::int16_t));
    attr.tlength = attr.prebuf = attr.minreq = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* connection =
        pa_simple_new(nullptr, "LUXA", PA_STREAM_RECORD, kSource, "audio level", &format, nullptr, &attr, &error);
    if (connection == nullptr && !quiet) {
        std::fprintf(stderr, "sonobands: no audio: cannot capture the audio output (%s)\n", pa_strerror(error));
    }
    return connection;
}

// One run of the capture thread, shared by the thread and its owner so a thread
// that is left behind still has it.
struct Session {
    std::atomic<bool> stopRequested{false};
    std::atomic<std::int32_t> level{-1};
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

void captureLoop(std::shared_ptr<Session> session, pa_simple* connection) {
    std::vector<std::int16_t> block(kReadFrames * kChannels);
    bool reported = false;  // the user was told that there is no audio
    while (!session->stopRequested) {
        if (connection == nullptr) {
            connection = connectMonitor(reported);
            if (connection == nullptr) {
                reported = true;
                session->level = -1;
                std::unique_lock lock(session->mutex);
                session->changed.wait_for(lock, kReconnectDelay, [&] { return session->stopRequested.load(); });
                continue;
            }
            if (reported) std::fprintf(stderr, "sonobands: capturing the audio output again\n");
            reported = false;
        }
        int error = 0;
        if (pa_simple_read(connection, block.data(), block.size() * sizeof(std::int16_t), &error) < 0) {
            std::fprintf(stderr, "sonobands: no audio: capture lost (%s)\n", pa_strerror(error));
            reported = true;
            pa_simple_free(connection);
            connection = nullptr;
            session->level = -1;
            continue;
        }
        session->level = sonobands::newestLevel(block.data(), block.size(), kLevelFrames * kChannels);
    }
    if (connection != nullptr) pa_simple_free(connection);
    std::lock_guard lock(session->mutex);
    session->done = true;
    session->changed.notify_all();
}

class SoundCapture {
public:
    ~SoundCapture() { kill(); }

    std::int32_t start() {
        std::lock_guard lock(mutex_);
        if (state_ == State::running) return 1;
        if (state_ == State::stopped) return 2;
        pa_simple* connection = connectMonitor(false);
        if (connection == nullptr) return -1;
        begin(connection);
        return 0;
    }

    void restart() {
        std::lock_guard lock(mutex_);
        if (state_ == State::running) return;
        begin(nullptr);  // connects on its own thread, so a restart never blocks
    }

    void stop() {
        std::lock_guard lock(mutex_);
        if (state_ != State::running) return;
        end();
        state_ = State::stopped;
    }

    void kill() {
        std::lock_guard lock(mutex_);
        end();
        state_ = State::idle;
    }

    std::int32_t level() {
        std::lock_guard lock(mutex_);
        if (state_ != State::running || !session_) return -1;
        return session_->level;
    }

private:
    enum class State { idle, running, stopped };

    void begin(pa_simple* connection) {
        session_ = std::make_shared<Session>();
        if (connection != nullptr) session_->level = 0;
        try {
            thread_ = std::thread(captureLoop, session_, connection);
        } catch (...) {
            if (connection != nullptr) pa_simple_free(connection);
            session_.reset();
            std::fprintf(stderr, "sonobands: no audio: cannot start the capture thread\n");
            return;
        }
        state_ = State::running;
    }

    void end() {
        if (!session_) return;
        session_->stopRequested = true;
        bool finished = false;
        {
            std::unique_lock lock(session_->mutex);
            session_->changed.notify_all();
            finished = session_->changed.wait_for(lock, kJoinTimeout, [&] { return session_->done; });
        }
        if (finished) {
            thread_.join();
        } else {
            thread_.detach();  // still blocked in a read; it ends when the read returns
        }
        session_.reset();
    }

    std::mutex mutex_;
    State state_ = State::idle;
    std::shared_ptr<Session> session_;
    std::thread thread_;
};

SoundCapture& capture() {
    static SoundCapture instance;
    return instance;
}

}  // namespace

// Starts the capture. 0: started; 1: it runs already; 2: it is stopped (call
// reStartSoundCapture); -1: no sound server to capture from (nothing started).
SONOBANDS_EXPORT std::int32_t startSoundCapture(void) { return capture().start(); }
// Runs the capture again after a stop (or a kill); nothing when it runs.
SONOBANDS_EXPORT void reStartSoundCapture(void) { capture().restart(); }
// Ends the capture thread and the connection; a restart resumes it.
SONOBANDS_EXPORT void stopSoundCapture(void) { capture().stop(); }
// Ends and forgets the capture; a later start begins from scratch.
SONOBANDS_EXPORT void killSoundCapture(void) { capture().kill(); }
// The level of the newest block, 0 (silence) and up; -1 while nothing is
// captured (not running, or no sound server).
SONOBANDS_EXPORT std::int32_t getSoundFftValue(void) { return capture().level(); }
