/*
 * Captures the primary screen at full size through GDI: the screen is copied into a bitmap, and
 * the bitmap is read out as 24-bit rows into buffer_. The scale is ignored and the frame is marked
 * as not scaled, so shrinking is left to the receiver. Small owner classes free the handles on
 * every return path, and the view stays valid until the next grab refills buffer_.
 */
#include "GdiCaptor.h"

#include <windows.h>

namespace pixgrab {
namespace {

// RAII for the GDI objects of one capture.
class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    // A context from GetDC goes back with ReleaseDC, while one from CreateCompatibleDC is
    // destroyed with DeleteDC, hence two separate classes.
    ~ScreenDc() {
        if (dc_ != nullptr) ReleaseDC(nullptr, dc_);
    }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC screen) : dc_(CreateCompatibleDC(screen)) {}
    ~MemoryDc() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class Bitmap {
public:
    Bitmap(HDC screen, int width, int height) : bitmap_(CreateCompatibleBitmap(screen, width, height)) {}
    ~Bitmap() {
        if (bitmap_ != nullptr) DeleteObject(bitmap_);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    HBITMAP get() const { return bitmap_; }

private:
    HBITMAP bitmap_;
};

// Selects an object into a device context and puts the one it replaced back.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { restore(); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }
    // Clearing previous_ makes a second call do nothing, so the destructor has no effect after an
    // explicit restore.
    void restore() {
        if (ok()) SelectObject(dc_, previous_);
        previous_ = nullptr;
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

bool GdiCaptor::grab(float /*scale*/, GrabbedFrame& frame, std::string& error) {
    ScreenDc screen;
    if (screen.get() == nullptr) {
        error = "GetDC failed";
        return false;
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) {
        error = "the screen has no size";
        return false;
    }
    MemoryDc memory(screen.get());
    if (memory.get() == nullptr) {
        error = "CreateCompatibleDC failed";
        return false;
    }
    // Made from the screen's context, as a new memory context holds a monochrome bitmap and would
    // yield another one.
    Bitmap bitmap(screen.get(), width, height);
    if (bitmap.get() == nullptr) {
        error = "CreateCompatibleBitmap failed";
        return false;
    }
    // Declared last so that it is destroyed first: a bitmap must not be deleted while it is
    // selected into a context.
    Selection selection(memory.get(), bitmap.get());
    if (!selection.ok()) {
        error = "SelectObject failed";
        return false;
    }

    // Rows of a device-independent bitmap are padded to four bytes: a width of 1366 takes 4098
    // bytes, rounded up to 4100.
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // positive: bottom row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    buffer_.assign(stride * static_cast<std::size_t>(height), 0);

    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY)) {
        error = "BitBlt failed";
        return false;
    }
    // GetDIBits wants the bitmap out of any device context.
    selection.restore();
    // The return value counts the rows copied, so 0 means failure.
    if (GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), buffer_.data(), &info, DIB_RGB_COLORS) ==
        0) {
        error = "GetDIBits failed";
        return false;
    }
    frame.view = FrameView{buffer_.data(), width, height, stride, PixelLayout{3, 2, 1, 0}, true};
    frame.scaled = false;
    return true;
}

}  // namespace pixgrab
