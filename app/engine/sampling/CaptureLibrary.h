#pragma once
// The exports of the capture library `pixgrab` that the application calls.
//
// PixgrabLibrary opens the real library from the executable's folder and looks
// every export up by name before each call, so a library that lacks an export
// fails that call with a clear error instead of at load. Tests hand the binding a
// fake of their own.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "native/NativeLibrary.h"

namespace luxa::engine {

class CaptureLibrary {
public:
    virtual ~CaptureLibrary() = default;

    virtual std::int32_t getScreenImgW() = 0;
    virtual std::int32_t getScreenImgH() = 0;
    virtual bool isDxgiSupported() = 0;
    virtual std::int32_t* mallocInt32Array(std::int32_t n) = 0;
    virtual void freeInt32(std::int32_t* p) = 0;
    // The colour calls: (n / 4) * 3 values owned by the library, or null.
    virtual std::int32_t* getThemColorToScaleRate(float scale, std::int32_t* areas, std::int32_t n) = 0;
    virtual std::int32_t* getThemColorToScaleRateCpu(float scale, std::int32_t* areas, std::int32_t n) = 0;
    virtual void releaseImg() = 0;
};

class PixgrabLibrary final : public CaptureLibrary {
public:
    // Opens libpixgrab.so (pixgrab.dll on Windows) from the executable's folder;
    // throws NativeLibraryError when it cannot.
    PixgrabLibrary();
    explicit PixgrabLibrary(NativeLibrary library) : library_(std::move(library)) {}

    std::int32_t getScreenImgW() override;
    std::int32_t getScreenImgH() override;
    bool isDxgiSupported() override;
    std::int32_t* mallocInt32Array(std::int32_t n) override;
    void freeInt32(std::int32_t* p) override;
    std::int32_t* getThemColorToScaleRate(float scale, std::int32_t* areas, std::int32_t n) override;
    std::int32_t* getThemColorToScaleRateCpu(float scale, std::int32_t* areas, std::int32_t n) override;
    void releaseImg() override;

private:
    NativeLibrary library_;
};

}  // namespace luxa::engine
