/*
 * Answers questions about monitors and the mouse pointer by asking Qt anew on each call, so
 * nothing is cached and the calls need no order. Both display queries go through toDisplay, which
 * copies the values out of the QScreen, so a result stays usable after its monitor is unplugged.
 */
#include "QtScreenInfo.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace luxa::host {

namespace {

desktop::Rect toRect(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

desktop::Display toDisplay(const QScreen& screen, bool primary) {
    desktop::Display d;
    d.id = screen.name().toStdString();
    // A screen may report no model; its id then doubles as the name.
    d.name = screen.model().isEmpty() ? d.id : screen.model().toStdString();
    d.bounds = toRect(screen.geometry());
    d.visibleBounds = toRect(screen.availableGeometry());
    d.scaleFactor = screen.devicePixelRatio();
    d.primary = primary;
    return d;
}

}  // namespace

std::vector<desktop::Display> QtScreenInfo::displays() const {
    std::vector<desktop::Display> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) result.push_back(toDisplay(*screen, screen == primary));
    return result;
}

desktop::Display QtScreenInfo::primaryDisplay() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a connected screen Qt returns null, and the caller gets a default-made Display.
    return primary != nullptr ? toDisplay(*primary, true) : desktop::Display{};
}

desktop::Point QtScreenInfo::cursorPosition() const {
    const QPoint p = QCursor::pos();
    return {double(p.x()), double(p.y())};
}

}  // namespace luxa::host
