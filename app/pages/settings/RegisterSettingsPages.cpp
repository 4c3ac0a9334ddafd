/*
 * Adds five page makers to the calling thread's PageFactory. The home, version and about makers
 * only construct their widget, while the two preferences makers first gather stores, services and
 * callbacks into a parts struct. Callbacks that need the widget itself start empty and are set
 * once the page exists. They hold the page through a QPointer, so they can outlive it.
 */
#include "pages/settings/RegisterSettingsPages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <filesystem>
#include <memory>

#include "model/ConfigStores.h"
#include "pages/settings/widgets/AboutAndVersionPages.h"
#include "pages/settings/widgets/GamePreferencesPage.h"
#include "pages/settings/widgets/GeneralPreferencesPage.h"
#include "pages/settings/widgets/SettingHomePage.h"
#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/Toast.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PagePartOwner.h"
#include "shell/titlebar/TrayService.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Stores given by the context win; a context without them falls back to the calling thread's own.
model::ConfigStores& storesOf(PageContext& context) {
    return context.services.stores != nullptr ? *context.services.stores : model::ConfigStores::forThisThread();
}

// The QPointer turns null when the page is deleted, so a notice that arrives later is dropped
// instead of reaching a dead widget.
std::function<void(const std::string&)> toastOver(QWidget* page) {
    QPointer<QWidget> guarded(page);
    return [guarded](const std::string& message) {
        if (guarded) showToast(guarded, QString::fromStdString(message));
    };
}

// The file dialog of the add button: any program, native or one run through a
// compatibility layer (".exe").
std::optional<ChosenFile> chooseExecutable(QWidget* parent) {
    const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), QString(), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    // Qt returns a null string when the dialog is cancelled; callers get nullopt rather than a
    // ChosenFile with empty names.
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    return ChosenFile{info.absoluteFilePath().toStdString(), info.fileName().toStdString()};
}

// Start at login and the game icons live as long as the program: the pages
// are made once.
BootEntryStartAtLogin& startAtLogin() {
    // Made on the first call and then shared: the parts of the general page hold only a reference
    // to it.
    static BootEntryStartAtLogin binding;
    return binding;
}

}  // namespace

void registerSettingsPages() {
    PageFactory& factory = PageFactory::forThisThread();
    factory.add("SettingHomePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new SettingHomePage(context, parent);
    });
    factory.add("GeneralPreferencesPage", [](PageContext& context, QWidget* parent) -> PageView* {
        model::ConfigStores& stores = storesOf(context);
        model::PreferencesService& preferences =
            context.services.preferences != nullptr ? *context.services.preferences : stores.preferences();
        TrayService* tray = context.services.tray;
        DialogService* dialogs = context.services.dialogs;
        // With an error code, a failing current_path returns an empty path instead of throwing, so
        // the page is still made, with an empty program folder.
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::current_path(ec);
        GeneralPreferencesParts parts{
            .preferences = preferences,
            .startAtLogin = startAtLogin(),
            .programFolder = folder.string(),
            .applyTrayVisibility = [tray](bool visible) {
                if (tray != nullptr) tray->applyTrayVisibility(visible);
            },
            .dialogs = dialogs,
            .notify = {},
            .replayListAnimation = {},
        };
        auto* page = new GeneralPreferencesPage(context, std::move(parts), parent);
        page->generalState().setNotify(toastOver(page));
        return page;
    });
    factory.add("GamePreferencesPage", [](PageContext& context, QWidget* parent) -> PageView* {
        model::ConfigStores& stores = storesOf(context);
        // The parts hold the saver by reference, so it needs an owner that lasts as long as the
        // page. keepWithPage below takes that role; moving the shared_ptr leaves the saver at its
        // address, so the reference stays valid.
        auto icons = std::make_shared<ExecutableIconSaver>(stores.folders().userFolder);
        GamePreferencesParts parts{
            .stores = stores,
            .icons = *icons,
            .chooseExecutable = {},
            .notify = {},
            .replayListAnimation = {},
        };
        auto* page = new GamePreferencesPage(context, std::move(parts), parent);
        keepWithPage(page, std::move(icons));
        QPointer<QWidget> guarded(page);
        page->gameState().setChooseExecutable([guarded]() -> std::optional<ChosenFile> {
            // A deleted page answers like a cancelled dialog.
            return guarded ? chooseExecutable(guarded) : std::nullopt;
        });
        page->gameState().setNotify(toastOver(page));
        return page;
    });
    factory.add("VersionUpdatePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new VersionUpdatePage(context, context.services.updates, parent);
    });
    factory.add("AboutPage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new AboutPage(context, parent);
    });
}

}  // namespace luxa::pages
