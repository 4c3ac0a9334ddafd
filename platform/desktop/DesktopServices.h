#pragma once
// The three desktop services the host registers for the application: window
// control, tray icon and screen information. The application reaches each by its
// channel name; the host implements them on the UI toolkit. All calls happen on the
// main (UI) thread.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace luxa::desktop {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class DesktopService {
public:
    virtual ~DesktopService() = default;
    virtual std::string_view channelName() const = 0;
};

struct WindowOptions {
    std::string title;
    double width = 0;          // logical pixels; 0 keeps the current size
    double height = 0;
    bool center = false;
    double aspectRatio = 0;    // width / height kept on resize; 0 = free
    bool titleBarHidden = false;
    bool resizable = true;
};

class WindowControlService : public DesktopService {
public:
    static constexpr std::string_view kChannel = "luxa/window_control";
    std::string_view channelName() const override { return kChannel; }

    virtual void setOptions(const WindowOptions& options) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMinimized() const = 0;
    virtual Rect bounds() const = 0;
    virtual void setBounds(const Rect& bounds) = 0;
    virtual void startDragging() = 0;
    // Asks the window to close. While close is prevented, the close request is only
    // reported to the close listener, which decides what to do.
    virtual void close() = 0;
    virtual void setPreventClose(bool prevent) = 0;
    virtual void setCloseListener(std::function<void()> onCloseRequested) = 0;
    // Closes the window for good, whatever the prevent flag says.
    virtual void destroy() = 0;
};

struct TrayMenuItem {
    std::string key;    // reported back when clicked; empty for a separator
    std::string label;
    bool separator = false;
};

enum class TrayEvent { leftClick, rightClick, menuItemClick };

class TrayIconService : public DesktopService {
public:
    static constexpr std::string_view kChannel = "luxa/tray_icon";
    std::string_view channelName() const override { return kChannel; }

    virtual void setIcon(const std::string& iconPath) = 0;
    virtual void setToolTip(const std::string& text) = 0;
    virtual void setContextMenu(const std::vector<TrayMenuItem>& items) = 0;
    virtual void popUpContextMenu() = 0;
    // The key is the menu item's key for menuItemClick, empty otherwise.
    virtual void setListener(std::function<void(TrayEvent event, const std::string& key)> listener) = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;
    // Whether the desktop has a notification area to show an icon in.
    virtual bool isAvailable() const { return true; }
};

struct Display {
    std::string id;
    std::string name;
    Rect bounds;          // logical pixels
    Rect visibleBounds;   // without panels and docks
    double scaleFactor = 1;
    bool primary = false;
};

class ScreenInfoService : public DesktopService {
public:
    static constexpr std::string_view kChannel = "luxa/screen_info";
    std::string_view channelName() const override { return kChannel; }

    virtual std::vector<Display> displays() const = 0;
    virtual Display primaryDisplay() const = 0;
    virtual Point cursorPosition() const = 0;
};

// Channel name -> service. Filled by the host, read by the application.
class DesktopServiceRegistry {
public:
    void add(DesktopService& service) { services_[std::string(service.channelName())] = &service; }

    // The service registered under T's channel, or nullptr.
    template <typename T>
    T* find() const {
        auto it = services_.find(std::string(T::kChannel));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::map<std::string, DesktopService*> services_;
};

}  // namespace luxa::desktop
