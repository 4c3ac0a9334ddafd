#include "EngineHostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "ProgramIcon.h"
#include "desktop/AppHost.h"
#include "services/QtScreenInfo.h"
#include "services/QtTrayIcon.h"
#include "services/QtWindowControl.h"

namespace luxa::host {

EngineHostWindow::EngineHostWindow(EngineProject project)
    : QWidget(nullptr), project_(std::move(project)) {}

EngineHostWindow::~EngineHostWindow() { onDestroy(); }

bool EngineHostWindow::createWindow(const QString& title, QPoint origin, QSize size) {
    setWindowTitle(title);
    setWindowIcon(programIcon(project_.assetDir));
    // Qt scales logical pixels by the screen's device pixel ratio on its own.
    setGeometry(QRect(origin, size));
    return onCreate();
}

bool EngineHostWindow::onCreate() {
    view_ = new QWidget(this);
    view_->setObjectName("EngineView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    try {
        NativeLibrary module = NativeLibrary::openPath(project_.modulePath, "app");
        auto appMain = module.function<AppMainFn>(kAppMainExport);
        // The application's objects may outlive this window (queued events, thread
        // locals); its code stays mapped until the process ends.
        module.keepLoaded();
        registerNativePlugins();
        AppHost host{view_, &services_, project_.assetDir, project_.arguments};
        if (appMain(&host) != 0) {
            std::fprintf(stderr, "LUXA: the application module failed to start\n");
            return false;
        }
    } catch (const NativeLibraryError& e) {
        std::fprintf(stderr, "LUXA: %s\n", e.what());
        return false;
    }
    view_->setFocus();
    // Shown once the event loop runs, so the first frame is the application's.
    QTimer::singleShot(0, this, [this] {
        if (!destroyed_) showNormal();
    });
    // The start reads every file and builds the first pages; the heap it freed
    // again stays with the process unless handed back.
    QTimer::singleShot(kTrimDelayMs, this, [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    });
    return true;
}

void EngineHostWindow::registerNativePlugins() {
    screenInfo_ = std::make_unique<QtScreenInfo>();
    trayIcon_ = std::make_unique<QtTrayIcon>();
    windowControl_ = std::make_unique<QtWindowControl>(*this);
    services_.add(*screenInfo_);
    services_.add(*trayIcon_);
    services_.add(*windowControl_);
}

void EngineHostWindow::closeEvent(QCloseEvent* event) {
    if (windowControl_ && windowControl_->interceptClose()) {
        event->ignore();
        return;
    }
    event->accept();
    onDestroy();
    if (quitOnClose_) {
        QTimer::singleShot(kQuitDelayMs, qApp, [] { QCoreApplication::exit(0); });
    }
}

void EngineHostWindow::onDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    hide();
    // The application's widgets live in the view: delete them while the module
    // that owns their code is still loaded.
    delete view_;
    view_ = nullptr;
    if (trayIcon_) trayIcon_->remove();
}

}  // namespace luxa::host
