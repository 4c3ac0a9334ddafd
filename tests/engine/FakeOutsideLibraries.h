/*
 * Each fake holds shared pointers to a log and to its script, and the test keeps the same
 * pointers, so it can change the answers between calls and read the log afterwards. A call is
 * logged before it answers or fails, which is why failed calls show up too. Answers are taken from
 * the front of a queue through next(), with a default once the queue is empty. The input fake also
 * keeps track of its buffers, so a test can see whether each one was freed.
 */
#pragma once
// Test doubles of the three outside libraries: each records every call in a
// shared log ("start", "add 81,87 -> 5", ...) and answers from a script, so the
// bindings and workers are tested without the real libraries. The log outlives
// the fake, which the binding owns.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/workers/OutsideLibraries.h"

namespace luxa::engine::test {

struct CallLog {
    std::vector<std::string> calls;
    // The separator goes in front of every entry but the first, so "start" and "stop" give "start
    // | stop", and a log without calls gives the empty string.
    std::string joined() const {
        std::string out;
        for (const auto& c : calls) out += (out.empty() ? "" : " | ") + c;
        return out;
    }
};

// Pops the front of a script, or gives `fallback` when the script is empty.
template <class T>
T next(std::deque<T>& script, T fallback) {
    if (script.empty()) return fallback;
    // Copied before the pop, which destroys the element in the queue.
    T value = script.front();
    script.pop_front();
    return value;
}

struct SoundScript {
    std::deque<std::int32_t> startResults;  // default 0
    std::deque<std::int32_t> levels;        // default 0
    bool levelThrows = false;
};

class FakeSoundLibrary final : public SoundLibrary {
public:
    FakeSoundLibrary(std::shared_ptr<CallLog> log, std::shared_ptr<SoundScript> script)
        : log_(std::move(log)), script_(std::move(script)) {}
    // The comma operator logs first and then takes the answer; the other fakes use the same form.
    std::int32_t startSoundCapture() override { return log("start"), next(script_->startResults, 0); }
    void reStartSoundCapture() override { log("restart"); }
    void stopSoundCapture() override { log("stop"); }
    void killSoundCapture() override { log("kill"); }
    std::int32_t getSoundFftValue() override {
        log("level");
        // Thrown before the queue is touched, so a failing read uses up no level.
        if (script_->levelThrows) throw std::runtime_error("level failed");
        return next(script_->levels, 0);
    }

private:
    void log(const char* call) { log_->calls.emplace_back(call); }
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<SoundScript> script_;
};

struct InputScript {
    std::deque<std::int32_t> initResults;  // default 0
    // The default is -1 because the key worker sends results from zero up: an empty script keeps
    // it silent.
    std::deque<std::int32_t> results;      // default -1
    bool noBuffer = false;
    std::set<std::int32_t*> liveBuffers;   // handed out and not freed yet
};

class FakeInputLibrary final : public InputLibrary {
public:
    FakeInputLibrary(std::shared_ptr<CallLog> log, std::shared_ptr<InputScript> script)
        : log_(std::move(log)), script_(std::move(script)) {}
    std::int32_t init() override { return log("init"), next(script_->initResults, 0); }
    void stop() override { log("stop"); }
    std::int32_t getKeyPressResult() override { return log("read"), next(script_->results, -1); }
    std::int32_t* mallocInt32Array(std::int32_t n) override {
        log("malloc " + std::to_string(n));
        if (script_->noBuffer) return nullptr;
        // At least one element is allocated, so n = 0 still gives a real pointer and null is left
        // to noBuffer. The block comes from calloc and must go back through freeInt32, which calls
        // std::free.
        auto* p = static_cast<std::int32_t*>(std::calloc(n > 0 ? static_cast<std::size_t>(n) : 1, sizeof(std::int32_t)));
        script_->liveBuffers.insert(p);
        return p;
    }
    void addKeyboardItem(std::int32_t* keys, std::int32_t n, std::int32_t result) override {
        std::string text = "add ";
        for (std::int32_t i = 0; i < n; ++i) text += (i > 0 ? "," : "") + std::to_string(keys[i]);
        // A foreign pointer is noted in the log instead of throwing, so the test fails at its
        // comparison with the whole call sequence in view.
        if (!script_->liveBuffers.contains(keys)) text += " (not a library buffer)";
        log(text + " -> " + std::to_string(result));
    }
    void clearKeyboardListAll() override { log("clear"); }
    void freeInt32(std::int32_t* p) override {
        log("free");
        // Taken out of the set before the block is released; what remains in liveBuffers at the
        // end of a test was never freed.
        script_->liveBuffers.erase(p);
        std::free(p);
    }

private:
    void log(std::string call) { log_->calls.push_back(std::move(call)); }
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<InputScript> script_;
};

struct ProcessScript {
    std::deque<std::string> answers;  // default ""
    bool nullAnswer = false;
};

class FakeProcessLibrary final : public ProcessLibrary {
public:
    FakeProcessLibrary(std::shared_ptr<CallLog> log, std::shared_ptr<ProcessScript> script)
        : log_(std::move(log)), script_(std::move(script)) {}
    char* findProcessExe(const char* names) override {
        log_->calls.push_back(std::string("find ") + names);
        // Checked before the queue, so a null answer leaves the scripted ones in place.
        if (script_->nullAnswer) return nullptr;
        const std::string answer = next(script_->answers, std::string());
        // The extra zeroed byte ends the text, since memcpy copies the characters without a
        // terminator. The fake keeps no pointer to the block.
        char* out = taskAllocZeroed(answer.size() + 1);
        std::memcpy(out, answer.data(), answer.size());
        return out;
    }

private:
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<ProcessScript> script_;
};

}  // namespace luxa::engine::test
