/*
 * Paints region colours onto the X root window through an off-screen pixmap, over a connection
 * opened and closed within each call.
 */
#include "PaintedScreen.h"

#include <X11/Xlib.h>

namespace luxa::test {

RegionColours redRightBlueLeftYellowTop() {
    constexpr std::uint32_t red = 0xFF0000, blue = 0x0000FF, yellow = 0xFFFF00;
    RegionColours colours{};
    for (Region r : {topRightCorner, right, bottomRightCorner, bottomRight}) colours[r] = red;
    for (Region r : {bottomLeft, bottomLeftCorner, left, topLeftCorner}) colours[r] = blue;
    colours[top] = yellow;
    return colours;
}

// Colours are used directly as pixel values, so they come out right only on a visual whose pixels
// are laid out as 0xRRGGBB.
bool paintScreen(const RegionColours& colours) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const Pixmap canvas = XCreatePixmap(display, root, 1920, 1080, static_cast<unsigned>(DefaultDepth(display, screen)));
    GC gc = XCreateGC(display, canvas, 0, nullptr);
    auto fill = [&](std::uint32_t rgb, const Rect& r) {
        XSetForeground(display, gc, rgb);
        XFillRectangle(display, canvas, gc, r.x, r.y, r.w, r.h);
    };
    // A new pixmap's contents are undefined, so the whole canvas is blackened before the regions
    // go on top.
    fill(0, Rect{0, 0, 1920, 1080});
    for (int i = 0; i < kRegionCount; ++i) fill(colours[static_cast<std::size_t>(i)], kRegionRects[i]);
    XCopyArea(display, canvas, root, gc, 0, 0, 1920, 1080, 0, 0);
    XFreeGC(display, gc);
    XFreePixmap(display, canvas);
    // Waits until the server has handled the copy, so a capture after the return sees the new
    // picture.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

}  // namespace luxa::test
