#pragma once
// The host's main window: a top-level window whose only child is the view the
// application draws into. It loads the application module, registers the three
// desktop services, starts the module's main entry, and shows itself once the event
// loop has drawn its first frame. Destroying it ends the event loop 200 ms later.

#include <QWidget>

#include <memory>

#include "EngineProject.h"
#include "desktop/DesktopServices.h"
#include "native/NativeLibrary.h"

namespace luxa::host {

class QtWindowControl;
class QtTrayIcon;
class QtScreenInfo;

class EngineHostWindow : public QWidget {
    Q_OBJECT
public:
    explicit EngineHostWindow(EngineProject project);
    ~EngineHostWindow() override;

    // Creates the (hidden) window with its view and starts the application in it.
    // False when the module cannot be loaded or its main entry fails.
    bool createWindow(const QString& title, QPoint origin, QSize size);
    void setQuitOnClose(bool quit) { quitOnClose_ = quit; }

    QWidget* view() const { return view_; }
    QtWindowControl& windowControl() { return *windowControl_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool onCreate();
    void registerNativePlugins();
    void onDestroy();

    static constexpr int kQuitDelayMs = 200;
    // Once the window is up, the first scans have found the devices and the
    // first pages are built.
    static constexpr int kTrimDelayMs = 10000;

    EngineProject project_;
    QWidget* view_ = nullptr;
    desktop::DesktopServiceRegistry services_;
    std::unique_ptr<QtScreenInfo> screenInfo_;
    std::unique_ptr<QtTrayIcon> trayIcon_;
    std::unique_ptr<QtWindowControl> windowControl_;
    bool quitOnClose_ = false;
    bool destroyed_ = false;
};

}  // namespace luxa::host
