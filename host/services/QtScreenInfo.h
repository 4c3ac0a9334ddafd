/*
 * Stateless screen and pointer queries, answered from Qt's current values; they need a live
 * QGuiApplication.
 */
#pragma once

#include "desktop/DesktopServices.h"

namespace luxa::host {

class QtScreenInfo final : public desktop::ScreenInfoService {
public:
    std::vector<desktop::Display> displays() const override;
    desktop::Display primaryDisplay() const override;
    desktop::Point cursorPosition() const override;
};

}  // namespace luxa::host
