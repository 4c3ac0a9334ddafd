/*
 * Runs the way out of the program in three steps on the engine's scheduler: hide and lights off,
 * kill the workers, then join them and destroy the window. Errors in the lights-off and the join
 * are caught, so the steps after them still happen.
 */
#include "shell/WindowController.h"

#include <cstdio>

#include "shell/ErrorGuard.h"

namespace luxa::shell {

WindowController::WindowController(AppEngine& engine, model::ConfigStores& stores,
                                   desktop::WindowControlService* window, JoinWorkers joinWorkers)
    : engine_(engine), stores_(stores), window_(window), joinWorkers_(std::move(joinWorkers)) {}

void WindowController::takeOverCloseRequests() {
    if (window_ == nullptr) return;
    // The listener is in place before closing is prevented, so no close request is swallowed
    // unheard.
    window_->setCloseListener([this] { exitApp(); });
    window_->setPreventClose(true);
}

void WindowController::exitApp() {
    // The window goes at once; the lights and the workers follow behind it.
    if (window_ != nullptr) window_->hide();
    for (std::size_t entry = 0; entry < exitEntries_; ++entry) {
        runReportingErrors([this] { switchLightsOff(); });
    }
    Scheduler& scheduler = engine_.scheduler();
    // The second delay is armed only after the kill, so workers keep their full 300 ms even when
    // the kill fires late: at 350 ms, the close follows at 650 ms.
    scheduler.after(kKillDelay, [this, &scheduler] {
        killWorkers();
        scheduler.after(kCloseDelay, [this] { closeWindow(); });
    });
}

bool WindowController::lightsOffAtExit() const {
    return exitEntries_ > 0 && stores_.preferences().getIsCloseAppToOffLightKey();
}

void WindowController::switchLightsOff() {
    // The preference is read at the exit itself, so a change made during the run counts.
    if (!stores_.preferences().getIsCloseAppToOffLightKey()) return;
    device::ColorOutput& output = engine_.colorOutput();
    output.sendPowerOffRequest(true);
    output.setPower(false);
}

void WindowController::killWorkers() { engine_.workers().killAllWorkers(); }

void WindowController::closeWindow() {
    runReportingErrors([this] {
        if (joinWorkers_) joinWorkers_();
    });
    if (window_ != nullptr) {
        window_->destroy();
    } else {
        std::fprintf(stderr, "LUXA: no window control service to close the window\n");
    }
}

}  // namespace luxa::shell
