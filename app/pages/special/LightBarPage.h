/*
 * Declares a view that keeps no light-bar settings of its own: it reads them from its page state
 * and holds only the child widgets.
 */
#pragma once
// The light-bar page: two placement pictures and the colour-reversal button.

#include "pages/special/LightBarPageState.h"
#include "shell/page/PageView.h"

class QLabel;
class QPushButton;

namespace luxa::pages {

class LightBarPage : public shell::PageView {
public:
    LightBarPage(std::unique_ptr<LightBarPageState> state, QWidget* parent = nullptr);

    // The cast holds because the constructor accepts only a LightBarPageState and hands it to the
    // base.
    LightBarPageState& pageState() { return static_cast<LightBarPageState&>(state()); }
    QPushButton* placementButton(LightBarPlacement placement) const;
    QPushButton* reversalButton() const { return reversal_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPushButton* hanging_ = nullptr;
    QPushButton* desk_ = nullptr;
    QLabel* hangingText_ = nullptr;
    QLabel* deskText_ = nullptr;
    QLabel* tip1_ = nullptr;
    QLabel* tip2_ = nullptr;
    QPushButton* reversal_ = nullptr;
};

}  // namespace luxa::pages
