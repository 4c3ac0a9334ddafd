#pragma once
// The application's own title bar over the top of the main frame: the logo block
// (with the link icon or the product's model name), the top-page tabs, minimise
// and close. Dragging the bar moves the window (the window system's move where
// there is one): from its own pieces, and from every stretch of it where no page
// control beneath takes the press.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/page/LanguageState.h"
#include "shell/titlebar/TitleBarActions.h"
#include "shell/titlebar/TitleBarRules.h"

namespace luxa::shell {

class KeyCapButton;

// The bar's height on the design canvas: the band at the top of every page that
// its logo, tabs and window buttons take.
inline constexpr double kTitleBarDesignHeight = 20 + 60 + 20 + 30;

struct TitleBarModel {
    std::vector<std::string> tabNames;  // page names of the tabs shown
    int allPages = 3;                   // top pages, shown or not
    int selectedPageIndex = 0;          // among all top pages
    bool linked = false;
    std::optional<int> productType;     // the current product's, none without one
};

class TitleBar : public QWidget {
public:
    // All must outlive the bar.
    TitleBar(LanguageState& language, TitleBarActions& actions, WindowActions& window, QWidget* parent = nullptr);
    ~TitleBar() override;

    void setModel(TitleBarModel model);
    const TitleBarModel& model() const { return model_; }
    // A tab tap: the tab's index and page name. Switching pages is the caller's.
    std::function<void(int, const std::string&)> onTabTap;

    int litTab() const;
    std::vector<KeyCapButton*> tabs() const { return tabs_; }
    QWidget* minimiseButton() const { return minimise_; }
    QWidget* closeButton() const { return close_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void limitHitArea();
    // `windowPoint` in the window's coordinates. `grab`: the press went to another
    // widget, so the bar takes the pointer for the rest of the drag.
    void startDrag(QPointF windowPoint, bool grab);
    void endDrag();

    LanguageState& language_;
    TitleBarActions& actions_;
    WindowActions& window_;
    TitleBarModel model_;
    WindowDrag drag_;
    bool grabbing_ = false;
    std::vector<QWidget*> parts_;
    std::vector<KeyCapButton*> tabs_;
    QWidget* minimise_ = nullptr;
    QWidget* close_ = nullptr;
};

}  // namespace luxa::shell
