#pragma once
// Page name -> how to build that page. The shell builds pages by name; the page
// layer registers its builders at start (a later registration of a name replaces
// the earlier one). Main thread only.

#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "shell/page/LanguageState.h"
#include "shell/page/PageListenerHub.h"
#include "shell/page/PageView.h"
#include "time/Scheduler.h"

namespace luxa::model {
class ConfigStores;
class PreferencesService;
class ProductManager;
}  // namespace luxa::model
namespace luxa::device {
class ColorOutput;
}  // namespace luxa::device
namespace luxa::engine {
struct EngineServices;
class ModeControllerRegistry;
}  // namespace luxa::engine

namespace luxa::shell {

class DialogService;
class SerialPortListController;
class TrayService;
class UpdateService;

// What the pages reach beyond their own state: the program's stores, devices,
// engine and dialogs. Every pointer may be null (screens drawn from fixtures, tests
// of one page); a page checks what it uses. Pages needing another service add it
// here, one field per service.
struct PageServices {
    model::ConfigStores* stores = nullptr;
    model::PreferencesService* preferences = nullptr;
    model::ProductManager* products = nullptr;
    device::ColorOutput* colorOutput = nullptr;
    engine::EngineServices* engine = nullptr;
    DialogService* dialogs = nullptr;
    QWidget* toastLayer = nullptr;
    SerialPortListController* deviceList = nullptr;
    engine::ModeControllerRegistry* modeControllers = nullptr;
    // Switches the main page to the top page of that name ("HomePage" after a device is chosen).
    std::function<void(const std::string& pageName)> showTopPage = {};
    UpdateService* updates = nullptr;
    TrayService* tray = nullptr;
    PageListenerHub* pageListeners = nullptr;
};

struct PageContext {
    LanguageState& language;
    Scheduler& scheduler;
    PageServices services{};
};

class PageFactory {
public:
    using Builder = std::function<PageView*(PageContext& context, QWidget* parent)>;

    static PageFactory& forThisThread();

    void add(const std::string& pageName, Builder builder) { builders_[pageName] = std::move(builder); }
    bool has(const std::string& pageName) const { return builders_.contains(pageName); }
    // The page, or null for a name nobody registered.
    PageView* build(const std::string& pageName, PageContext& context, QWidget* parent) const;

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace luxa::shell
