#pragma once

#include "desktop/DesktopServices.h"

class QWidget;

namespace luxa::host {

class QtWindowControl final : public desktop::WindowControlService {
public:
    explicit QtWindowControl(QWidget& window) : window_(window) {}

    void setOptions(const desktop::WindowOptions& options) override;
    void show() override;
    void hide() override;
    void focus() override;
    void minimize() override;
    void restore() override;
    bool isVisible() const override;
    bool isMinimized() const override;
    desktop::Rect bounds() const override;
    void setBounds(const desktop::Rect& bounds) override;
    void startDragging() override;
    void close() override;
    void setPreventClose(bool prevent) override { preventClose_ = prevent; }
    void setCloseListener(std::function<void()> listener) override { closeListener_ = std::move(listener); }
    void destroy() override;

    // Called by the window on a close request: true when the request was handed to
    // the close listener and the window must stay.
    bool interceptClose();

private:
    QWidget& window_;
    bool preventClose_ = false;
    bool destroying_ = false;
    std::function<void()> closeListener_;
};

}  // namespace luxa::host
