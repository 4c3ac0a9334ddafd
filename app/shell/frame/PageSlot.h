#pragma once
// The place inside a page where one page at a time is shown, built by its name:
// a mode tab's page under the tab's host, the chosen product's page in the special
// tab. Showing another page closes the one shown and drops it; the page covers
// the whole slot. A page opened over another one (an editor over its list) goes
// through PageOverlay instead, which keeps the page below.

#include <QPointer>
#include <QWidget>

#include <string>

#include "shell/frame/PageFactory.h"

namespace luxa::shell {

class PageSlot final : public QWidget {
public:
    PageSlot(PageContext& context, QWidget* parent);

    // Closes and drops the page shown, then builds `pageName`, created and shown.
    // An empty or unknown name leaves the slot empty. Returns the page shown.
    PageView* showPage(const std::string& pageName);
    // Closes and drops the page shown.
    void clear();
    PageView* page() const { return page_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PageContext& context_;
    QPointer<PageView> page_;
};

}  // namespace luxa::shell
