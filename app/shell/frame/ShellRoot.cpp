/*
 * Builds the interface in the order of the class's members, then puts the frame into the view. The
 * tray and the title bar's actions are made from members declared before them, so reordering the
 * declarations would hand them objects not yet constructed.
 */
#include "shell/frame/ShellRoot.h"

#include <QLocale>
#include <QVBoxLayout>

#include "shell/WindowController.h"

namespace luxa::shell {

std::vector<model::Locale> systemLocales() {
    std::vector<model::Locale> locales;
    for (const QString& name : QLocale::system().uiLanguages()) {
        const QLocale locale(name);
        // Only the language code is kept, and repeats stay in the list: "pt-BR" followed by
        // "pt-PT" gives "pt" twice.
        locales.push_back(model::Locale{QLocale::languageToCode(locale.language()).toStdString(), std::nullopt,
                                        std::nullopt});
    }
    return locales;
}

ShellRoot::ShellRoot(const ShellRootParts& parts, QWidget& view)
    : language_(parts.preferences.getLanguageKey(), systemLocales()),
      keyedThrottle_(parts.scheduler),
      throttle_(keyedThrottle_),
      window_(parts.windowControl, parts.controller),
      tray_(std::make_unique<TrayService>(parts.tray, parts.scheduler, window_, language_, parts.trayIconPath)),
      titleBarActions_(parts.preferences, tray_.get(), window_, throttle_) {
    // The pages' tray is the root's own (the general preferences page shows or hides it).
    PageServices pages = parts.pages;
    pages.tray = tray_.get();
    frame_ = new ShellFrame(ShellServices{parts.scheduler, language_, parts.products, titleBarActions_, window_,
                                          pages, parts.devices, parts.hooks, parts.splash},
                            &view);
    // A layout already on the view is reused, because a widget can have only one.
    auto* layout = view.layout() != nullptr ? view.layout() : new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    tray_->applyTrayVisibility(parts.preferences.getIsSysTray());
}

ShellRoot::~ShellRoot() {
    // The frame refers to the parts above; it must not outlive them.
    delete frame_.data();
}

}  // namespace luxa::shell
