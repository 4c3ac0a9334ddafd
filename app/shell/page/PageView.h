#pragma once
// The widget side of a page: it owns the page's state, runs the state's creation
// step the first time it is shown on screen and its disposal when it goes, redraws
// on every rebuild of the state and puts the back button over the page when the
// state asks for it. It is the page's LifecyclePage: showPage and closePage go to
// the state, which makes them safe at any moment. It follows the language from
// the start: a page built but not yet shown (a settings tab never opened) redraws
// its texts on a language switch too, so it never shows the old language.

#include <QWidget>

#include <memory>

#include "shell/page/BasePageState.h"
#include "shell/page/InputGuard.h"

class QLabel;

namespace luxa::shell {

class PageView : public QWidget, public LifecyclePage {
public:
    PageView(std::unique_ptr<BasePageState> state, QWidget* parent = nullptr);
    ~PageView() override;

    void showPage() override { state_->showPage(); }
    void closePage() override { state_->closePage(); }
    BasePageState& state() { return *state_; }

    // Runs the creation step now (for pages laid out before they are shown).
    void ensureCreated();
    // Where the back button sends its pop; none: the button does nothing.
    void setNavigator(PageNavigator* navigator) { navigator_ = navigator; }
    PageNavigator* navigator() const { return navigator_; }
    // Shows this page over the whole of its parent, on top, as a page opened from
    // it (an editor over its list): created, shown, and popping to `navigator`.
    void openOverParent(PageNavigator* navigator);
    // Closes the page and takes it off the screen now, and deletes it after the
    // current event (the close may come from a tap on the page itself).
    void dropLater();

protected:
    // Redraw from the state; called after every rebuild of the state (through the
    // input guard: a store that throws under it does not end the program).
    virtual void rebuildView() {}
    // `step` as an input callback of this page, run through the input guard.
    template <class F>
    auto guarded(F step) {
        return guardInput(this, state_->language(), std::move(step));
    }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onRebuild();
    void placeBackButton();

    std::unique_ptr<BasePageState> state_;
    std::string languageKey_;
    QWidget* backButton_ = nullptr;
    PageNavigator* navigator_ = nullptr;
};

}  // namespace luxa::shell
