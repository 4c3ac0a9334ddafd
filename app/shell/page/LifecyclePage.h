#pragma once
// A page that starts its lighting work when it is shown and stops it when it is
// left: every tab page, the home page, the settings pages and the pages of the
// nested hosts. Both calls come on every tab switch, may come before the page has
// run its creation step, and may repeat; a page handles all of that.

namespace luxa::shell {

class LifecyclePage {
public:
    virtual ~LifecyclePage() = default;
    virtual void showPage() {}
    virtual void closePage() {}
};

// The nearest navigation stack of a page: pops the route on top, with a result
// for the page below when one is given.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;
    virtual void popRoute(bool hasResult, bool result) = 0;
};

}  // namespace luxa::shell
