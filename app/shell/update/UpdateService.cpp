/*
 * Runs the update from the version check to the started installer as a chain of callbacks. A check
 * fills info_ and installerPath_; showUpdateDialog reads them together with the files on disk and
 * opens a dialog or starts a download; a successful download leads back to showUpdateDialog, which
 * then finds the installer. checking_ and downloading_ mark work in progress and are cleared
 * before the waiting callbacks run. A download keeps its own state in a Download owned by its
 * request handlers, so a check that ends meanwhile cannot change where it writes.
 */
#include "shell/update/UpdateService.h"

#include <exception>
#include <system_error>

#include "files/DurableFiles.h"
#include "files/LocalFiles.h"
#include "model/DebugPrint.h"
#include "shell/update/InstallerLauncher.h"
#include "shell/update/UpdateAddresses.h"
#include "shell/update/UpdateOffer.h"
#include "shell/update/VersionFile.h"

namespace luxa::shell {

namespace fs = std::filesystem;

namespace {

void say(const std::string& text) { model::debugPrint("update: " + text); }

}  // namespace

// One installer download: the partial file it writes and the signature it read.
// The partial file is made afresh under a name of its own (files::FreshFile), so
// nothing planted in the user folder can redirect the bytes; it takes the
// installer's name only once it is whole and signed.
struct UpdateService::Download {
    fs::path target;
    fs::path partial;  // empty until the file is made
    // The checked and encoded form from installerUrl; the signature's address is built from it
    // too.
    std::string url;
    bool silent = false;
    // Set once this download has opened its loading dialog, so that endDownload asks for a close
    // only if there was one; a silent download leaves it false.
    bool dialogOpen = false;
    std::unique_ptr<files::FreshFile> out;
    // Bytes accepted so far, the running total held against kMaxInstallerBytes.
    std::uint64_t written = 0;
    std::string signature;
    std::function<void()> onDone;
};

// Members are initialised in the order the class declares them, so settings_ is ready before
// verifier_ reads the key from it; parts.settings has been moved from by then. With an unusable
// key verifier_ stays empty, and fetchSignature then rejects whatever was downloaded.
UpdateService::UpdateService(UpdateServiceParts parts)
    : scheduler_(parts.scheduler),
      prompts_(parts.prompts),
      setuprunner_(parts.setuprunner),
      translate_(std::move(parts.translate)),
      exitApp_(std::move(parts.exitApp)),
      userDir_(std::move(parts.userDir)),
      runningVersion_(std::move(parts.runningVersion)),
      settings_(std::move(parts.settings)),
      verifier_(SignatureVerifier::fromBase64(settings_.signingKey)),
      timers_(parts.scheduler),
      http_(std::move(parts.http)) {
    if (!verifier_) say("the installer signing key is not a valid key; no installer will be started");
}

// download_ is weak and the request handlers own the Download, so it is locked before
// http_.reset() drops them. Without that lock the path of the partial file would be gone before it
// could be removed.
UpdateService::~UpdateService() {
    // Drop the requests first, so no answer runs into what is being torn down;
    // a download cut short by the exit leaves nothing behind either.
    const std::shared_ptr<Download> download = download_.lock();
    http_.reset();
    if (download && downloading_) {
        download->out.reset();
        std::error_code ignored;
        if (!download->partial.empty()) fs::remove(download->partial, ignored);
    }
}

// ---- check ---------------------------------------------------------------

void UpdateService::fetchVersionInfo(std::function<void(CheckOutcome)> done) {
    if (done) checkWaiters_.push_back(std::move(done));
    if (checking_) return;
    checking_ = true;
    // A check may run beside a download, and loading has to survive it: checkVersionOnPage and the
    // timer in runVersionCheck read it to tell that a download is on its way.
    if (status_ != AppUpdateStatusEnum::loading) status_ = AppUpdateStatusEnum::checkVersion;

    // Shared by onData, which fills it, and onDone, which reads it; it has to outlive this
    // function.
    auto body = std::make_shared<std::string>();
    HttpClient::Handlers handlers;
    handlers.onStatus = [](int status) { return status == 200; };
    handlers.onData = [body](std::string_view bytes) {
        // Tested before appending, so the body stays within 65536 bytes: with 65000 held, a chunk
        // of 600 would make 65600 and is refused.
        if (body->size() + bytes.size() > kMaxVersionFileBytes) return false;
        body->append(bytes);
        return true;
    };
    handlers.onDone = [this, body](const HttpResult& result) { finishCheck(result, *body); };
    http_->get(versionFileUrl(settings_.origin), std::move(handlers));
}

// Judges the answer in steps, and a failing step returns before info_, installerPath_ and
// versionWithUnderscores_ are assigned. A failed check therefore leaves the result of the last
// good one in force.
void UpdateService::finishCheck(const HttpResult& result, const std::string& body) {
    if (!result.complete() || result.status != 200) {
        say("version check failed: " + (result.error.empty() ? "status " + std::to_string(result.status) : result.error));
        return applyCheck(CheckOutcome::failed);
    }
    if (runningVersion_.empty()) {
        say("version check failed: the running version is unknown");
        return applyCheck(CheckOutcome::failed);
    }
    const VersionFileResult parsed = parseVersionFile(body);
    if (!parsed.file) {
        say("version check failed: " + parsed.error);
        return applyCheck(CheckOutcome::failed);
    }
    // An installer address the download would refuse makes the whole answer
    // unusable: nothing may be offered that cannot be fetched.
    if (!installerUrl(settings_.origin, parsed.file->installUrl)) {
        say("version check failed: refused installer address " + parsed.file->installUrl);
        return applyCheck(CheckOutcome::failed);
    }
    VersionInfo next = applyVersionFile(info_, *parsed.file, runningVersion_);
    const auto fileName = installerFileName(next.version);
    fs::path installer;
    if (fileName) {
        std::error_code error;
        fs::create_directories(userDir_, error);
        if (error) {
            say("version check failed: cannot create " + userDir_.string() + ": " + error.message());
            return applyCheck(CheckOutcome::failed);
        }
        installer = userDir_ / *fileName;
    } else {
        // Only a plain version names a file; anything else is never offered.
        next.needUpdate = false;
    }
    // The three fields change together, before the waiters run, because showUpdateDialog reads
    // them from there. Without a usable file name installerPath_ becomes empty, which makes
    // downloadInstaller and runInstaller return at once.
    info_ = std::move(next);
    installerPath_ = installer;
    versionWithUnderscores_ = fileName ? shell::versionWithUnderscores(info_.version) : std::string();
    applyCheck(info_.needUpdate ? CheckOutcome::newerVersion : CheckOutcome::noUpdate);
}

// Ends a check. The flag is cleared and the list moved out first, so a waiter may call
// fetchVersionInfo again: that starts a new request and queues on the emptied list, not on the one
// being walked here.
void UpdateService::applyCheck(CheckOutcome outcome) {
    checking_ = false;
    auto waiters = std::move(checkWaiters_);
    checkWaiters_.clear();
    for (auto& waiter : waiters) waiter(outcome);
}

// ---- offer ---------------------------------------------------------------

bool UpdateService::armStartOffer(Millis delay) {
    if (startOfferArmed_) return false;
    startOfferArmed_ = true;
    timers_.after(delay, [this] {
        if (checking_) {
            // Joins the list directly instead of calling fetchVersionInfo, which would start a
            // request if none were running. The outcome is ignored because the offer is made from
            // info_.
            checkWaiters_.push_back([this](CheckOutcome) { showUpdateDialog(); });
        } else {
            showUpdateDialog();
        }
    });
    return true;
}

// Both files must exist; an installer without its signature counts as missing and is offered for
// download again. The error_code overloads turn a file system error into false instead of an
// exception. The signature itself is not checked here but in runInstaller.
bool UpdateService::installerPresent() const {
    if (installerPath_.empty()) return false;
    std::error_code error;
    return fs::is_regular_file(installerPath_, error) && fs::is_regular_file(signaturePathFor(installerPath_), error);
}

// May come round twice: for a silentUpdate with no installer it starts a download and passes
// itself as onDone, and on the second pass installerPresent() is true, so the install dialog
// opens. A failed download does not call onDone, which keeps this from turning into an endless
// retry.
void UpdateService::showUpdateDialog() {
    const UpdateOffer offer = updateOfferFor(info_.needUpdate, info_.updateLevel, installerPresent());
    switch (offer.kind) {
        case UpdateOffer::Kind::none:
            return;
        case UpdateOffer::Kind::silentDownload:
            return downloadInstaller(/*silent=*/true, [this] { showUpdateDialog(); });
        case UpdateOffer::Kind::dialog:
            break;
    }
    std::string content = translate_(offer.contentKey);
    if (offer.mustInstallTip) content += "\n " + translate_("mustInstallTip");

    PromptButton refuse{translate_(offer.refuseKey), kRefuseButtonColour, [this, exits = offer.refusalExits] {
                            prompts_.closeOwnDialog();
                            if (exits && exitApp_) exitApp_();
                        }};
    PromptButton accept{translate_(offer.acceptKey), kAcceptButtonColour, [this, accept = offer.accept] {
                            // Closed before the next step, since that step may open a dialog of
                            // its own and closing afterwards would hit the new one.
                            prompts_.closeOwnDialog();
                            if (accept == UpdateOffer::Accept::install) {
                                runInstaller();
                            } else {
                                downloadInstaller(/*silent=*/false, [this] { showUpdateDialog(); });
                            }
                        }};
    std::vector<PromptButton> buttons;
    buttons.push_back(std::move(refuse));
    buttons.push_back(std::move(accept));
    prompts_.openStandardDialog(translate_(offer.titleKey), content, std::move(buttons));
}

// ---- download ------------------------------------------------------------

void UpdateService::downloadInstaller(bool silent, std::function<void()> onDone) {
    // Returns without calling onDone, as do the two refusals below; a caller cannot count on being
    // called back.
    if (info_.installUrl.empty() || installerPath_.empty()) return;
    // downloading_ stays set until endDownload, so the signature request and the check of the file
    // are covered as well.
    if (downloading_) {
        say("a download is already running");
        return;
    }
    const auto url = installerUrl(settings_.origin, info_.installUrl);
    if (!url) {
        say("refused installer address " + info_.installUrl);
        return;
    }
    downloading_ = true;
    status_ = AppUpdateStatusEnum::loading;

    auto download = std::make_shared<Download>();
    // A copy, because a check ending during the download may point installerPath_ at another
    // version.
    download->target = installerPath_;
    download->url = *url;
    download->silent = silent;
    download->onDone = std::move(onDone);
    download_ = download;

    HttpClient::Handlers handlers;
    // The file and the loading dialog wait for a 200, so an answer such as 404 creates no file and
    // shows no dialog.
    handlers.onStatus = [this, download](int status) {
        if (status != 200) return false;
        fs::path base = download->target;
        base += ".part";
        try {
            download->out = std::make_unique<files::FreshFile>(base);
        } catch (const std::exception& error) {
            say(error.what());
            return false;
        }
        download->partial = download->out->path();
        if (!download->silent) {
            prompts_.showLoadingBackgroundDialog();
            download->dialogOpen = true;
        }
        return true;
    };
    handlers.onData = [download](std::string_view bytes) {
        if (download->written + bytes.size() > kMaxInstallerBytes) return false;
        if (!download->out) return false;
        download->written += bytes.size();
        return download->out->write(bytes);
    };
    handlers.onDone = [this, download](const HttpResult& result) {
        // Closed before the result is judged, because a write error can surface as late as the
        // close, and before fetchSignature reads the file back. A write error takes precedence
        // over the request's own error in the message.
        const std::error_code written = download->out ? download->out->close() : std::error_code();
        if (!result.complete() || result.status != 200 || !download->out || written) {
            const std::string why = written                ? "cannot write " + download->partial.string() + ": " + written.message()
                                    : result.error.empty() ? "status " + std::to_string(result.status)
                                                           : result.error;
            return endDownload(download, false, "installer download failed: " + why);
        }
        fetchSignature(download);
    };
    http_->get(download->url, std::move(handlers));
}

// Second half of the download: fetches the signature, checks the partial file against it and moves
// both into place. Each way out passes through endDownload, which releases downloading_.
void UpdateService::fetchSignature(std::shared_ptr<Download> download) {
    HttpClient::Handlers handlers;
    handlers.onStatus = [](int status) { return status == 200; };
    handlers.onData = [download](std::string_view bytes) {
        // Refuses a signature that is too long; one that is too short gets through here and is
        // left to verify().
        if (download->signature.size() + bytes.size() > kEd25519SignatureBytes) return false;
        download->signature.append(bytes);
        return true;
    };
    handlers.onDone = [this, download](const HttpResult& result) {
        if (!result.complete() || result.status != 200) {
            const std::string why = result.error.empty() ? "status " + std::to_string(result.status) : result.error;
            return endDownload(download, false, "installer signature download failed: " + why);
        }
        // Read back from disk, so the signature is checked against what was stored and not against
        // what was received.
        const auto bytes = readWholeFile(download->partial, kMaxInstallerBytes);
        const auto* signature = reinterpret_cast<const std::uint8_t*>(download->signature.data());
        if (!verifier_ || !bytes || !verifier_->verify(*bytes, {signature, download->signature.size()})) {
            // endDownload comes before the notice: it closes the loading dialog through
            // closeOwnDialog, which acts on the dialog opened last and would otherwise take the
            // notice away.
            endDownload(download, false, "the downloaded installer failed its signature check");
            return openNotice("installer", "installerVerifyFailed");
        }
        // The signature first, so an installer under its name always has one.
        const fs::path signaturePath = signaturePathFor(download->target);
        try {
            files::writeFileAtomically(signaturePath, download->signature);
        } catch (const std::exception& failure) {
            return endDownload(download, false, failure.what());
        }
        std::error_code error;
        // If this fails, endDownload removes the partial file, and the signature just written does
        // not make installerPresent() true on its own.
        fs::rename(download->partial, download->target, error);
        if (error) return endDownload(download, false, "cannot rename the installer: " + error.message());
        endDownload(download, true, {});
    };
    http_->get(signatureUrl(download->url), std::move(handlers));
}

// The common end of a download. The file object goes before its path is removed, and the loading
// dialog closes before onDone, which may open the install dialog. The flags are reset first too,
// so onDone may start another download. `why` is used for failures alone.
void UpdateService::endDownload(const std::shared_ptr<Download>& download, bool signedAndKept, const std::string& why) {
    if (!signedAndKept) {
        say(why);
        download->out.reset();
        std::error_code ignored;
        if (!download->partial.empty()) fs::remove(download->partial, ignored);
    }
    if (download->dialogOpen) prompts_.closeOwnDialog();
    downloading_ = false;
    status_ = AppUpdateStatusEnum::finish;
    if (signedAndKept && download->onDone) download->onDone();
}

// ---- install -------------------------------------------------------------

void UpdateService::runInstaller() {
    if (installerPath_.empty()) return;
    // The signature is checked again at launch, since the installer may have been lying in the
    // user folder since an earlier run and installerPresent() looks only for the files.
    const LaunchResult result = verifyAndLaunch(installerPath_, verifier_, setuprunner_);
    switch (result.outcome) {
        case LaunchOutcome::started:
            // The exit waits on a timer instead of following directly; the other two outcomes
            // leave the program running and open a notice.
            timers_.after(kExitAfterInstallDelay, [this] {
                if (exitApp_) exitApp_();
            });
            return;
        case LaunchOutcome::refused:
            say(result.detail);
            return openNotice("installer", "installerVerifyFailed");
        case LaunchOutcome::notStarted:
            say(result.detail);
            return openNotice("installer", "installerStartFailed");
    }
}

// A dialog with a single button that closes it. An empty contentKey gives empty text and is not
// passed to translate_.
void UpdateService::openNotice(const std::string& titleKey, const std::string& contentKey) {
    std::vector<PromptButton> buttons;
    buttons.push_back({translate_("cancel"), theme::kAccent, [this] { prompts_.closeOwnDialog(); }});
    prompts_.openStandardDialog(translate_(titleKey), contentKey.empty() ? std::string() : translate_(contentKey),
                                std::move(buttons));
}

// ---- version page --------------------------------------------------------

void UpdateService::checkVersionOnPage(std::weak_ptr<VersionPage> page, std::function<void(UpdateTipEnum)> done) {
    // The page is held weakly and locked when the text is set, so a page closed during the check
    // is skipped, while `done` is still called.
    auto show = [page](UpdateTipEnum tip) {
        if (auto p = page.lock(); p && p->isMounted()) p->setStatusText(std::string(textKey(tip)));
    };
    // During a download no check is started, and `done` runs before this function returns.
    if (status_ == AppUpdateStatusEnum::loading) {
        show(UpdateTipEnum::loading);
        if (done) done(UpdateTipEnum::loading);
        return;
    }
    fetchVersionInfo([show, done = std::move(done)](CheckOutcome outcome) {
        // The starting value stands unless one of the two good outcomes replaces it, so `failed`
        // needs no line of its own.
        UpdateTipEnum tip = UpdateTipEnum::checkFailed;
        if (outcome == CheckOutcome::newerVersion) tip = UpdateTipEnum::newVersionUpdate;
        if (outcome == CheckOutcome::noUpdate) tip = UpdateTipEnum::alreadyUpdate;
        show(tip);
        if (done) done(tip);
    });
}

void UpdateService::runVersionCheck(std::weak_ptr<VersionPage> page) {
    // Opened before the check because the callback may run at once when a download is under way;
    // its closeOwnDialog has to find this dialog.
    prompts_.showLoadingDialog();
    checkVersionOnPage(page, [this, page](UpdateTipEnum tip) {
        prompts_.closeOwnDialog();
        switch (tip) {
            case UpdateTipEnum::newVersionUpdate:
                showUpdateDialog();
                // Looks once, 10 seconds after the offer. If the user accepts after 4 seconds and
                // the download is still running at 10, the page shows "loading"; if it ended at 8,
                // the status is finish and the text stays as it is.
                timers_.after(kVersionPageLoadingDelay, [this, page] {
                    if (status_ != AppUpdateStatusEnum::loading) return;
                    if (auto p = page.lock(); p && p->isMounted()) p->setStatusText("loading");
                });
                return;
            case UpdateTipEnum::loading:
                return prompts_.showLoadingBackgroundDialog();
            case UpdateTipEnum::alreadyUpdate:
                return openNotice("alreadyUpdate", "");
            case UpdateTipEnum::checkFailed:
                return openNotice("checkFailed", "");
        }
    });
}

}  // namespace luxa::shell
