#pragma once
// The update check and the administrator-location check of the running program.
// Both exist from the start (the version check starts with the program); their
// dialogs go through the main frame's dialog service once the frame is there,
// and are dropped before that (nothing offers a dialog that early).

#include <filesystem>
#include <memory>

#include "device/TimerGroup.h"
#include "shell/elevation/AdminLocation.h"
#include "shell/elevation/ElevationBinding.h"
#include "shell/update/InstallerLibrary.h"
#include "shell/update/UpdateService.h"

namespace luxa::shell {

class DialogService;
class LanguageState;
class WindowController;

class ProgramChecks {
public:
    ProgramChecks(Scheduler& scheduler, WindowController& window, std::filesystem::path userDir,
                  std::filesystem::path executable);
    ~ProgramChecks();

    UpdateService& update() { return *update_; }
    AdminLocationCheck& admin() { return *admin_; }

    // From now on the dialogs open in `dialogs`, worded in `language`; null
    // drops them again. Both must outlive the checks or be withdrawn.
    void attachDialogs(DialogService* dialogs, const LanguageState* language);

private:
    class Prompts;
    std::unique_ptr<Prompts> prompts_;
    InstallerBinding setuprunner_;
    ElevationBinding elevation_;
    device::TimerGroup timers_;
    std::unique_ptr<UpdateService> update_;
    std::unique_ptr<AdminLocationCheck> admin_;
};

}  // namespace luxa::shell
