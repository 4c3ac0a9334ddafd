#pragma once
// The exports of the three outside libraries the engine workers call: sonobands
// (audio output level), inputwatch (global key and mouse hook with key sets) and
// procwatch (running executables).
//
// The Native* classes open the real library from the executable's folder and
// look every export up by name before each call, so a library that lacks an
// export fails that call with a clear error. A library opened this way is never
// closed: its own threads (audio capture, key hook) may outlive the thread that
// opened it. Tests hand the bindings fakes of these interfaces instead.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace luxa {
class NativeLibrary;
}

namespace luxa::engine {

class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;
    virtual std::int32_t startSoundCapture() = 0;
    virtual void reStartSoundCapture() = 0;
    virtual void stopSoundCapture() = 0;
    virtual void killSoundCapture() = 0;
    virtual std::int32_t getSoundFftValue() = 0;
};

class InputLibrary {
public:
    virtual ~InputLibrary() = default;
    virtual std::int32_t init() = 0;
    virtual void stop() = 0;
    virtual std::int32_t getKeyPressResult() = 0;
    virtual std::int32_t* mallocInt32Array(std::int32_t n) = 0;
    virtual void addKeyboardItem(std::int32_t* keys, std::int32_t n, std::int32_t result) = 0;
    virtual void clearKeyboardListAll() = 0;
    virtual void freeInt32(std::int32_t* p) = 0;
};

class ProcessLibrary {
public:
    virtual ~ProcessLibrary() = default;
    // `names` and the result are NUL-terminated UTF-8; the result comes from the
    // task allocator (taskAlloc) and belongs to the caller.
    virtual char* findProcessExe(const char* names) = 0;
};

// The task allocator through which texts cross to and from the native libraries
// (malloc and free on this platform).
char* taskAllocZeroed(std::size_t bytes);
void taskFree(void* p) noexcept;

class NativeSoundLibrary final : public SoundLibrary {
public:
    // Opens libsonobands from the executable's folder; throws NativeLibraryError.
    NativeSoundLibrary();
    std::int32_t startSoundCapture() override;
    void reStartSoundCapture() override;
    void stopSoundCapture() override;
    void killSoundCapture() override;
    std::int32_t getSoundFftValue() override;

private:
    NativeLibrary& library_;
};

class NativeInputLibrary final : public InputLibrary {
public:
    NativeInputLibrary();
    std::int32_t init() override;
    void stop() override;
    std::int32_t getKeyPressResult() override;
    std::int32_t* mallocInt32Array(std::int32_t n) override;
    void addKeyboardItem(std::int32_t* keys, std::int32_t n, std::int32_t result) override;
    void clearKeyboardListAll() override;
    void freeInt32(std::int32_t* p) override;

private:
    NativeLibrary& library_;
};

class NativeProcessLibrary final : public ProcessLibrary {
public:
    NativeProcessLibrary();
    char* findProcessExe(const char* names) override;

private:
    NativeLibrary& library_;
};

}  // namespace luxa::engine
