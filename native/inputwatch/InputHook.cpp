// inputwatch: a global key and mouse hook that reports completed key sets.
//
// The hook is an X11 connection of its own that listens for XInput2 raw key and
// button events on the root window (they arrive whichever window has the focus)
// on a thread of its own. Each press is turned into a virtual-key or mouse code
// and handed to the key matcher; the key worker takes the results with
// getKeyPressResult. Key sets are registered from any thread, also while no hook
// is installed. Key events are never written anywhere.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xge.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "KeyMatcher.h"
#include "VirtualKeys.h"

#define INPUTWATCH_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

inputwatch::KeyMatcher& matcher() {
    static inputwatch::KeyMatcher instance;
    return instance;
}

// Xlib ends the process on a lost connection unless the display's exit handler
// returns; the hook then just ends its thread.
void onConnectionLost(Display*, void* lost) { static_cast<std::atomic<bool>*>(lost)->store(true); }

// XInput2 events come through libXext's generic-event bookkeeping, which every
// connection of the process shares and which is freed when its last connection
// closes: two threads closing the last two at once (the hook's and the screen
// capture's, say) both free it. A connection of ours that holds it and is never
// closed keeps that from happening while the process runs.
void keepGenericEventsAlive() {
    static Display* const keeper = [] {  // left open on purpose
        Display* display = XOpenDisplay(nullptr);
        int eventBase = 0;
        int errorBase = 0;
        if (display != nullptr) XGEQueryExtension(display, &eventBase, &errorBase);
        return display;
    }();
    (void)keeper;
}

class InputHook {
public:
    // The matcher is made first so that it outlives the hook at exit.
    InputHook() { matcher(); }
    // At process exit the thread ends without closing its connection: the process
    // takes it down anyway, and an Xlib close then, while other libraries tear down
    // their own X connections, was seen to free extension data twice.
    ~InputHook() {
        atExit_ = true;
        stop();
    }

    std::int32_t init() {
        std::lock_guard lock(mutex_);
        if (thread_.joinable()) {
            if (!finished_) return 0;  // installed already
            endThread();               // its connection was lost: install anew
        }
        keepGenericEventsAlive();
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::fprintf(stderr, "inputwatch: no X display to listen on\n");
            return -1;
        }
        int opcode = 0;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
            XIQueryVersion(display, &major, &minor) != Success) {
            std::fprintf(stderr, "inputwatch: the X server lacks XInput 2\n");
            XCloseDisplay(display);
            return -1;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{};
        mask.deviceid = XIAllMasterDevices;
        mask.mask_len = sizeof(bits);
        mask.mask = bits;
        XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
        XSync(display, False);

        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
            XCloseDisplay(display);
            return -1;
        }
        wakeRead_ = pipeEnds[0];
        wakeWrite_ = pipeEnds[1];
        lost_ = false;
        finished_ = false;
        stopRequested_ = false;
        XSetIOErrorExitHandler(display, onConnectionLost, &lost_);
        try {
            thread_ = std::thread(&InputHook::run, this, display, opcode);
        } catch (...) {
            XCloseDisplay(display);
            closeWakePipe();
            return -1;
        }
        return 0;
    }

    void stop() {
        std::lock_guard lock(mutex_);
        endThread();
    }

private:
    void endThread() {
        if (!thread_.joinable()) return;
        stopRequested_ = true;
        const char wake = 1;
        [[maybe_unused]] const auto written = write(wakeWrite_, &wake, 1);
        thread_.join();
        closeWakePipe();
        matcher().reset();
    }

    void closeWakePipe() {
        if (wakeRead_ >= 0) close(wakeRead_);
        if (wakeWrite_ >= 0) close(wakeWrite_);
        wakeRead_ = wakeWrite_ = -1;
    }

    void run(Display* display, int opcode) {
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        while (!stopRequested_ && !lost_) {
            while (!lost_ && XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                handle(display, opcode, event);
            }
            if (lost_ || stopRequested_) break;
            if (poll(fds, 2, -1) < 0) continue;
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
                XPending(display);  // lets Xlib notice the lost connection
                if (!lost_) break;
            }
        }
        // A lost connection is left as it is: closing it would only raise the
        // same error again.
        if (!lost_ && !atExit_) XCloseDisplay(display);
        if (lost_) std::fprintf(stderr, "inputwatch: the X connection was lost; the hook ended\n");
        finished_ = true;
    }

    static void handle(Display* display, int opcode, XEvent& event) {
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode) return;
        if (!XGetEventData(display, cookie)) return;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        switch (cookie->evtype) {
            case XI_RawKeyPress:
            case XI_RawKeyRelease: {
                const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(raw->detail), 0, 0);
                const std::int32_t code = inputwatch::virtualKeyOfKeysym(sym);
                if (code == inputwatch::kNoCode) break;
                if (cookie->evtype == XI_RawKeyRelease) {
                    matcher().release(code);
                } else if ((raw->flags & XIKeyRepeat) == 0) {
                    matcher().press(code);
                }
                break;
            }
            case XI_RawButtonPress:
            case XI_RawButtonRelease: {
                const std::int32_t code = inputwatch::codeOfPointerButton(raw->detail);
                if (code == inputwatch::kNoCode) break;
                if (cookie->evtype == XI_RawButtonPress) {
                    matcher().press(code);
                } else {
                    matcher().release(code);
                }
                break;
            }
            default:
                break;
        }
        XFreeEventData(display, cookie);
    }

    std::mutex mutex_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> lost_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> atExit_{false};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

InputHook& hook() {
    static InputHook instance;
    return instance;
}

}  // namespace

// Installs the hook. 0: installed (also when it was installed before); -1: no X
// display with XInput 2 to listen on. Safe to call from several threads.
INPUTWATCH_EXPORT std::int32_t init(void) { return hook().init(); }
// Removes the hook; the registered key sets stay.
INPUTWATCH_EXPORT void stop(void) { hook().stop(); }
// The result of a key set completed since the last call (oldest first), or -1.
INPUTWATCH_EXPORT std::int32_t getKeyPressResult(void) { return matcher().takeResult(); }
// A buffer of n int32 values for addKeyboardItem (zero-filled); null for n < 0.
INPUTWATCH_EXPORT std::int32_t* mallocInt32Array(std::int32_t n) {
    if (n < 0) return nullptr;
    return static_cast<std::int32_t*>(std::calloc(n > 0 ? static_cast<std::size_t>(n) : 1, sizeof(std::int32_t)));
}
// Frees a buffer of mallocInt32Array; null is allowed.
INPUTWATCH_EXPORT void freeInt32(std::int32_t* p) { std::free(p); }
// Registers the key set of keys[0..n) with its result. The codes are copied: the
// caller may free `keys` as soon as this returns.
INPUTWATCH_EXPORT void addKeyboardItem(std::int32_t* keys, std::int32_t n, std::int32_t result) {
    matcher().addKeySet(keys, n, result);
}
// Forgets every registered key set.
INPUTWATCH_EXPORT void clearKeyboardListAll(void) { matcher().clearKeySets(); }
