#pragma once
// The update check and the installer launch, on the main thread.
//
//   check      GET <origin>/katalogi/luxa/luxa_checkversion_windows.txt; only a
//              strictly newer version is offered; any failure is its own result
//   offer      a dialog by the update level (UpdateOffer); armed once per run
//   download   installer -> a fresh "<name>.part.<random>" made by the download
//              itself, then "<installer address>.sig"; the file gets its name
//              only when complete and signed, one download at a time
//   install    the signed bytes go to setuprunner; the program closes 350 ms
//              after a started installer, and only then
//
// Status: finish -> checkVersion when a check starts -> loading while a download
// runs -> finish when it ends in any way.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/TimerGroup.h"
#include "shell/update/HttpClient.h"
#include "shell/update/InstallerLibrary.h"
#include "shell/update/InstallerSignature.h"
#include "shell/update/UpdatePrompts.h"
#include "shell/update/UpdateSettings.h"
#include "shell/update/UpdateTypes.h"
#include "time/Scheduler.h"

namespace luxa::shell {

inline constexpr Millis kStartOfferDelay{3000};
inline constexpr Millis kExitAfterInstallDelay{350};
inline constexpr Millis kVersionPageLoadingDelay{10000};
inline constexpr std::size_t kMaxVersionFileBytes = 64 * 1024;

// The version page as the update check sees it: its status text, while it is
// mounted.
class VersionPage {
public:
    virtual ~VersionPage() = default;
    virtual bool isMounted() const = 0;
    virtual void setStatusText(const std::string& key) = 0;
};

struct UpdateServiceParts {
    Scheduler& scheduler;
    std::unique_ptr<HttpClient> http;
    UpdatePrompts& prompts;
    InstallerBinding& setuprunner;
    std::function<std::string(std::string_view key)> translate;
    std::function<void()> exitApp;
    std::filesystem::path userDir;
    // The running program's version; it is part of the build, so it is known
    // before any check can start. Empty: unknown, and every check fails.
    std::string runningVersion;
    UpdateSettings settings = {};
};

class UpdateService {
public:
    explicit UpdateService(UpdateServiceParts parts);
    ~UpdateService();
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    AppUpdateStatusEnum status() const { return status_; }
    const VersionInfo& versionInfo() const { return info_; }
    const std::string& runningVersion() const { return runningVersion_; }
    // Empty until a check has read a version that may name a file.
    const std::filesystem::path& installerPath() const { return installerPath_; }
    const std::string& versionWithUnderscores() const { return versionWithUnderscores_; }
    bool downloadRunning() const { return downloading_; }

    // Fetches the version file; `done` gets the outcome. A check asked for while
    // one is on its way joins it.
    void fetchVersionInfo(std::function<void(CheckOutcome)> done = {});

    // The offer of the start: showUpdateDialog `delay` from now, or once the
    // check then still on its way has ended. Only the first call of a run arms
    // it; false for every later one.
    bool armStartOffer(Millis delay = kStartOfferDelay);

    // Offers, downloads or installs by the update level (UpdateOffer).
    void showUpdateDialog();
    // Downloads the installer unless one is running or the address is refused;
    // `onDone` runs after a complete, signed download. `silent`: no dialog.
    void downloadInstaller(bool silent, std::function<void()> onDone);
    // Verifies and starts the downloaded installer (InstallerLauncher).
    void runInstaller();

    // The version page's check when it is shown; the page's status text follows.
    void checkVersionOnPage(std::weak_ptr<VersionPage> page, std::function<void(UpdateTipEnum)> done = {});
    // The version page's "versionCheck" button.
    void runVersionCheck(std::weak_ptr<VersionPage> page);

private:
    struct Download;
    void finishCheck(const HttpResult& result, const std::string& body);
    void applyCheck(CheckOutcome outcome);
    bool installerPresent() const;
    void fetchSignature(std::shared_ptr<Download> download);
    void endDownload(const std::shared_ptr<Download>& download, bool signedAndKept, const std::string& why);
    void openNotice(const std::string& titleKey, const std::string& contentKey);

    Scheduler& scheduler_;
    UpdatePrompts& prompts_;
    InstallerBinding& setuprunner_;
    std::function<std::string(std::string_view)> translate_;
    std::function<void()> exitApp_;
    std::filesystem::path userDir_;
    std::string runningVersion_;
    UpdateSettings settings_;
    std::optional<SignatureVerifier> verifier_;

    AppUpdateStatusEnum status_ = AppUpdateStatusEnum::finish;
    VersionInfo info_;
    std::filesystem::path installerPath_;
    std::string versionWithUnderscores_;
    bool checking_ = false;
    std::vector<std::function<void(CheckOutcome)>> checkWaiters_;
    bool startOfferArmed_ = false;
    bool downloading_ = false;
    std::weak_ptr<Download> download_;  // the running one

    device::TimerGroup timers_;
    // Last, so it goes first: no answer reaches a half-destroyed service.
    std::unique_ptr<HttpClient> http_;
};

}  // namespace luxa::shell
