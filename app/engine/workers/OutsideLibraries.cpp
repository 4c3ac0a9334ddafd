/*
 * Forwards each call to a function looked up by name in one of three native libraries, and
 * supplies the allocation pair used for texts passed to them. The constructors get their library
 * from openKept and hold only a reference, so destroying a Native object closes nothing.
 */
#include "engine/workers/OutsideLibraries.h"

#include <cstdlib>
#include <new>
#include <deque>
#include <mutex>

#include "native/NativeLibrary.h"

namespace luxa::engine {
namespace {

// Opens `name` and keeps the handle for the rest of the process. Each opening
// thread gets its own handle (the loader shares the one library behind them);
// the list only keeps them alive and is never read.
NativeLibrary& openKept(const char* name) {
    static std::mutex mutex;
    // A deque leaves its existing elements in place on push_back, so references handed out earlier
    // stay valid; a vector could move them.
    static auto* kept = new std::deque<NativeLibrary>();  // never destroyed, on purpose
    // Opening comes before the lock, so a slow load holds up no other thread and a failed one
    // leaves the list untouched. The lock then covers both push_back and back(), so the caller
    // gets its own entry.
    NativeLibrary library = NativeLibrary::open(name);
    std::lock_guard lock(mutex);
    kept->push_back(std::move(library));
    return kept->back();
}

}  // namespace

char* taskAllocZeroed(std::size_t bytes) {
    // A request for zero bytes still asks for one, so a null result can only mean that memory ran
    // out.
    auto* p = static_cast<char*>(std::calloc(bytes > 0 ? bytes : 1, 1));
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void taskFree(void* p) noexcept { std::free(p); }

NativeSoundLibrary::NativeSoundLibrary() : library_(openKept("sonobands")) {}

std::int32_t NativeSoundLibrary::startSoundCapture() {
    // The function type written here must match the library's export exactly, as a lookup by name
    // carries no signature. The same holds for each forwarder below.
    return library_.function<std::int32_t (*)()>("startSoundCapture")();
}
void NativeSoundLibrary::reStartSoundCapture() { library_.function<void (*)()>("reStartSoundCapture")(); }
void NativeSoundLibrary::stopSoundCapture() { library_.function<void (*)()>("stopSoundCapture")(); }
void NativeSoundLibrary::killSoundCapture() { library_.function<void (*)()>("killSoundCapture")(); }
std::int32_t NativeSoundLibrary::getSoundFftValue() {
    return library_.function<std::int32_t (*)()>("getSoundFftValue")();
}

NativeInputLibrary::NativeInputLibrary() : library_(openKept("inputwatch")) {}

std::int32_t NativeInputLibrary::init() { return library_.function<std::int32_t (*)()>("init")(); }
void NativeInputLibrary::stop() { library_.function<void (*)()>("stop")(); }
std::int32_t NativeInputLibrary::getKeyPressResult() {
    return library_.function<std::int32_t (*)()>("getKeyPressResult")();
}
std::int32_t* NativeInputLibrary::mallocInt32Array(std::int32_t n) {
    // This buffer belongs to the library's own allocator and goes back through freeInt32, not
    // taskFree.
    return library_.function<std::int32_t* (*)(std::int32_t)>("mallocInt32Array")(n);
}
void NativeInputLibrary::addKeyboardItem(std::int32_t* keys, std::int32_t n, std::int32_t result) {
    library_.function<void (*)(std::int32_t*, std::int32_t, std::int32_t)>("addKeyboardItem")(keys, n, result);
}
void NativeInputLibrary::clearKeyboardListAll() { library_.function<void (*)()>("clearKeyboardListAll")(); }
void NativeInputLibrary::freeInt32(std::int32_t* p) { library_.function<void (*)(std::int32_t*)>("freeInt32")(p); }

NativeProcessLibrary::NativeProcessLibrary() : library_(openKept("procwatch")) {}

char* NativeProcessLibrary::findProcessExe(const char* names) {
    return library_.function<char* (*)(const char*)>("findProcessExe")(names);
}

}  // namespace luxa::engine
