#pragma once
// A page opened over the whole of its host page, on top (an editor over its
// list), with the host as the only way back. One at a time: while one is open, a
// second open is refused. The page leaves after the tap that asked for it has
// been handled (its own buttons or its back button), and the host hears whether
// it left with a save. The overlay owns the open page: it goes with the overlay,
// so a host declares the overlay after whatever the page's state refers to.

#include <QPointer>

#include <functional>

#include "shell/page/PageView.h"

namespace luxa::shell {

class PageOverlay final : public PageNavigator {
public:
    using Closed = std::function<void(bool saved)>;

    explicit PageOverlay(QWidget& host) : host_(host) {}
    ~PageOverlay() override;
    PageOverlay(const PageOverlay&) = delete;
    PageOverlay& operator=(const PageOverlay&) = delete;

    bool isOpen() const { return page_ != nullptr; }
    PageView* page() const { return page_; }

    // Shows `page` (built as a child of the host) over the host, created and
    // shown, popping to this overlay; `onClosed` runs when it leaves. Refused
    // (false, `page` deleted) while another is open.
    bool open(PageView* page, Closed onClosed);
    // What the open page calls to leave, with whether it saved.
    Closed closer();
    // The open page's back button.
    void popRoute(bool hasResult, bool result) override;
    // Takes the open page away without telling the host (the host itself closes).
    void dismiss();
    // The host's resize and redraw: the page keeps covering it, on top.
    void fitToHost();
    void raise();

private:
    void closeLater(PageView* page, bool saved);

    QWidget& host_;
    QPointer<PageView> page_;
    Closed onClosed_;
};

}  // namespace luxa::shell
