// The module's entry point: the host calls it once its window and view exist.

#include <cstdio>
#include <exception>

#include "desktop/AppHost.h"
#include "paths/Paths.h"
#include "shell/RootView.h"

extern "C" __attribute__((visibility("default"))) int luxaAppMain(luxa::AppHost* host) {
    if (host == nullptr || host->view == nullptr) return 1;
    try {
        luxa::paths::ensureUserDir();
        luxa::shell::installRootView(*host->view);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "LUXA could not start: %s\n", e.what());
        return 1;
    }
}
