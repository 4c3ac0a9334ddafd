/*
 * Drives one Qt window for the application and decides whether a request to close it goes through.
 * Both close and destroy end in QWidget::close; the window then asks interceptClose, which holds
 * it open while closing is prevented, unless destroy was called before.
 */
#include "QtWindowControl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace luxa::host {

void QtWindowControl::setOptions(const desktop::WindowOptions& options) {
    if (!options.title.empty()) window_.setWindowTitle(QString::fromStdString(options.title));
    const bool wasVisible = window_.isVisible();
    window_.setWindowFlag(Qt::FramelessWindowHint, options.titleBarHidden);
    QSize size = window_.size();
    // Both sizes must be positive: 800 by 0 keeps the current size.
    if (options.width > 0 && options.height > 0) size = QSize(int(options.width), int(options.height));
    if (options.resizable) {
        // An earlier setFixedSize left minimum and maximum equal, so resize would have no effect
        // until both limits are lifted.
        window_.setMinimumSize(0, 0);
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_.resize(size);
    } else {
        window_.setFixedSize(size);
    }
    if (options.center) {
        const QScreen* screen = window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            // The frame is centred, title bar included, because move places the frame's corner. An
            // 800x600 frame on a 1920x1040 area at 0,0 lands at 560,220.
            QRect frame = window_.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window_.move(frame.topLeft());
        }
    }
    // Changing window flags hides a widget; put it back as it was.
    if (wasVisible) window_.show();
}

void QtWindowControl::show() { window_.show(); }
void QtWindowControl::hide() { window_.hide(); }

void QtWindowControl::focus() {
    window_.raise();
    window_.activateWindow();
}

void QtWindowControl::minimize() { window_.showMinimized(); }

void QtWindowControl::restore() {
    window_.showNormal();
    focus();
}

bool QtWindowControl::isVisible() const { return window_.isVisible(); }
bool QtWindowControl::isMinimized() const { return window_.isMinimized(); }

desktop::Rect QtWindowControl::bounds() const {
    // Leaves out the window frame, as setGeometry in setBounds does, so a rectangle read here can
    // be handed back unchanged.
    const QRect r = window_.geometry();
    return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

void QtWindowControl::setBounds(const desktop::Rect& b) {
    window_.setGeometry(int(b.x), int(b.y), int(b.width), int(b.height));
}

void QtWindowControl::startDragging() {
    // There is no handle before the native window exists; the call then does nothing.
    if (QWindow* handle = window_.windowHandle()) handle->startSystemMove();
}

void QtWindowControl::close() { window_.close(); }

void QtWindowControl::destroy() {
    // Set before closing, because interceptClose reads it during the close. It is never cleared.
    destroying_ = true;
    window_.close();
}

bool QtWindowControl::interceptClose() {
    if (destroying_ || !preventClose_) return false;
    // Without a listener the window still stays open.
    if (closeListener_) closeListener_();
    return true;
}

}  // namespace luxa::host
