#pragma once
// The state every page shares: mounted or not, the back-button flags, the
// refresh flag, the page's delayed steps and its place among the listeners of the
// language state. Pure C++; the page's widget draws it.
//
// Lifecycle:
//   create()    mounted; listens to the language; the init step; showPage()
//   showPage()  once per visit: nothing before create() or while shown
//   closePage() once per visit: nothing while not shown; the pending delayed
//               steps are cancelled before the page's own close runs
//   dispose()   closePage(); no longer mounted or listening; steps cancelled
// Destroying the state disposes it, so no step or listener outlives it.

#include <functional>
#include <string>

#include "shell/page/LanguageState.h"
#include "shell/page/LifecyclePage.h"
#include "shell/page/PageTimers.h"
#include "time/Scheduler.h"

namespace luxa::shell {

class BasePageState : public LifecyclePage {
public:
    // `typeName` names the page's state type (the language listener's key).
    BasePageState(std::string typeName, LanguageState& language, Scheduler& scheduler);
    ~BasePageState() override;
    BasePageState(const BasePageState&) = delete;
    BasePageState& operator=(const BasePageState&) = delete;

    void create();
    void dispose();
    void showPage() final;
    void closePage() final;

    bool isMounted() const { return mounted_; }
    bool isShown() const { return shown_; }
    bool hasBackButton() const { return backButton_; }
    bool popsWithResult() const { return popWithResult_; }
    bool refreshFlag() const { return refreshFlag_; }
    const std::string& typeName() const { return typeName_; }
    std::string listenerKey() const;

    // The widget's redraw; run by every rebuild.
    void setRebuild(std::function<void()> rebuild) { rebuild_ = std::move(rebuild); }
    // Rebuilds when mounted (flipping the refresh flag); otherwise nothing.
    void refreshIfMounted();
    // Rebuilds with the back button shown and the pop-with-result flag cleared.
    void enableBackButton();
    void setPopWithResult(bool value) { popWithResult_ = value; }
    // The back action: pops the route, with the result true when the flag is set.
    void popPage(PageNavigator& navigator);

    LanguageState& language() { return language_; }
    PageTimers& timers() { return timers_; }

protected:
    virtual void initStep() {}
    virtual void onShowPage() {}
    virtual void onClosePage() {}

private:
    void rebuild();

    std::string typeName_;
    LanguageState& language_;
    PageTimers timers_;
    std::function<void()> rebuild_;
    int instance_;
    bool mounted_ = false;
    bool shown_ = false;
    bool backButton_ = false;
    bool popWithResult_ = false;
    bool refreshFlag_ = true;
};

void refreshIfMounted(BasePageState& state);
// Rebuilds the page without changing anything (editors call it before they save).
inline void refreshView(BasePageState& state) { state.refreshIfMounted(); }
void enableBackButton(BasePageState& state);
void popPage(BasePageState& state, PageNavigator& navigator);

}  // namespace luxa::shell
