#pragma once
// Where UI input (a tap, a switch, a pick, a drop) and the redraw it causes enter
// a page's state. A damaged or wrongly typed user file can make a store throw
// under them; an exception that left a Qt slot would end the program. The guard
// writes it to the error log (with the stack of where it was caught), tells the
// user with a notice over the window ("actionFailed"), and the program goes on.
// Main thread only.

#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

namespace luxa::shell {

class LanguageState;

// Runs `step`; anything it throws is reported and told over `context`'s window.
// False when it threw. Never throws.
bool runInput(QWidget* context, const LanguageState& language, const std::function<void()>& step) noexcept;

// `step` as a callback whose every call runs through runInput; arguments `step`
// does not take (a button's checked flag) are dropped. `context` and `language`
// must outlive the callback (a page's own widgets and its language).
template <class F>
auto guardInput(QWidget* context, const LanguageState& language, F step) {
    return [context, &language, step = std::move(step)](auto&&... args) -> void {
        runInput(context, language, [&] {
            if constexpr (std::is_invocable_v<const F&, decltype(args)...>) {
                step(std::forward<decltype(args)>(args)...);
            } else {
                step();
            }
        });
    };
}

}  // namespace luxa::shell
