#pragma once
// What the host hands to the application module's main entry.

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/DesktopServices.h"

class QWidget;

namespace luxa {

struct AppHost {
    QWidget* view = nullptr;  // the area the application draws into
    desktop::DesktopServiceRegistry* services = nullptr;
    std::filesystem::path assetDir;
    std::vector<std::string> arguments;  // command-line arguments after the program name, UTF-8
};

// Name and signature of the module's C entry point. Returns 0 when the application
// started; anything else makes the host end with exit code 1.
inline constexpr const char* kAppMainExport = "luxaAppMain";
using AppMainFn = int (*)(AppHost* host);

}  // namespace luxa
