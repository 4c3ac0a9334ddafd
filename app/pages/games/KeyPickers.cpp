/*
 * Draws the on-screen keyboard and the mouse as KeyCapButton children and writes picks straight
 * into the owner's code list. A rebuild drops the old buttons and makes new ones from the current
 * list; a tap then goes through the toggle rules and is reported by onChanged. Selected and full
 * states are fixed when a button is made, so the owner must call rebuild after a change for the
 * other buttons to follow.
 */
#include "pages/games/KeyPickers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/games/KeyMouseCodeOutputMap.h"
#include "pages/games/KeyPickerRules.h"
#include "shell/controls/KeyCapButton.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

constexpr double kCapTextSize = 18;

bool holds(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// The owner may rebuild from inside a button's own onChanged, so that button must outlive the
// call: deleteLater puts its destruction off until the event loop runs. Until then old and new
// buttons are both children with the same object names.
void clearChildren(QWidget* widget) {
    for (auto* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->deleteLater();
    delete widget->layout();
}

KeyCapOptions capOptions(const QString& label, bool selected, bool enabled, bool full, const QString& fullMessage,
                         std::array<double, 4> radii) {
    KeyCapOptions cap;
    cap.label = label;
    cap.selected = selected;
    cap.enabled = enabled;
    cap.full = full;
    cap.fullMessage = fullMessage;
    cap.border = true;
    cap.radii = radii;
    cap.padding = QMargins(3, 3, 3, 3);  // the given inset of 1 and the fixed 2
    cap.colours = {theme::kAccent, theme::kKeyCapNormal, theme::kGrey};
    cap.labelSize = scaleHeight(kCapTextSize);
    return cap;
}

}  // namespace

KeyboardPicker::KeyboardPicker(KeyPickerOptions options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName("keyboardPicker");
    setFixedSize(static_cast<int>(options_.width), static_cast<int>(options_.height));
    rebuild();
}

void KeyboardPicker::rebuild() {
    clearChildren(this);
    // Without a list the picker stays empty, and the callbacks below can rely on a list being set.
    if (options_.codes == nullptr) return;
    auto& codes = *options_.codes;
    const bool full = isPickerFull(codes);
    const auto rows = keyboardRows();
    // Fractions are dropped, so a height of 203 gives five rows of 40 and leaves 3 pixels free at
    // the bottom.
    const int rowHeight = static_cast<int>(options_.height / static_cast<double>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int total = rowUnits(rows[r]);
        double x = 0;
        for (const auto& cell : rows[r]) {
            const double w = options_.width * cell.widthUnits / total;
            const int code = cell.code;
            auto cap = capOptions(QString::fromStdString(cell.label), cell.enabled && holds(codes, code), cell.enabled,
                                  full, options_.fullMessage, {5, 5, 5, 5});
            // The code is captured by value because the rows are gone when the tap comes. The list
            // is reached through options_ and so must still exist then.
            cap.onChanged = [this, code](bool selected) {
                toggleKeyCode(*options_.codes, code, selected);
                if (options_.onChanged) options_.onChanged(*options_.codes);
            };
            auto* button = new KeyCapButton(cap, this);
            button->setObjectName(cell.enabled ? QStringLiteral("key%1").arg(code) : QStringLiteral("blankKey"));
            // Both edges are truncated from the running x, so neighbours meet without gaps or
            // overlap. With 100 pixels for 16 units a cell is 6.25 wide: the first three take 6
            // pixels and the fourth, from 18 to 25, takes 7.
            button->setGeometry(static_cast<int>(x), static_cast<int>(r) * rowHeight,
                                static_cast<int>(x + w) - static_cast<int>(x), rowHeight);
            // Qt does not show a child added to an already visible parent by itself, which is the
            // case on a later rebuild.
            button->show();
            x += w;
        }
    }
}

MousePicker::MousePicker(KeyPickerOptions options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName("mousePicker");
    setFixedSize(static_cast<int>(options_.width), static_cast<int>(options_.height));
    rebuild();
}

void MousePicker::rebuild() {
    clearChildren(this);
    if (options_.codes == nullptr) return;
    auto& codes = *options_.codes;
    const bool full = isPickerFull(codes);
    const int w = static_cast<int>(options_.width);
    const int h = static_cast<int>(options_.height);
    // The buttons take four tenths of the height in whole pixels and the body takes the rest: a
    // height of 205 splits into 82 and 123.
    const int buttonsHeight = h * 4 / 10;
    const auto button = [&](int code, int other, std::array<double, 4> radii, const char* name, QRect place) {
        auto cap = capOptions(QString(), holds(codes, code), true, full, options_.fullMessage, radii);
        cap.onChanged = [this, code, other](bool selected) {
            toggleMouseButton(*options_.codes, code, other, selected);
            if (options_.onChanged) options_.onChanged(*options_.codes);
        };
        auto* b = new KeyCapButton(cap, this);
        b->setObjectName(name);
        b->setGeometry(place);
        b->show();
    };
    // Radii in the button's order: top-left, top-right, bottom-right, bottom-left.
    button(kLeftButtonDownCode, kRightButtonDownCode, {90, 0, 5, 5}, "leftMouseButton", QRect(0, 0, w / 2, buttonsHeight));
    // The right button gets the width left over by the left one, so an odd width of 101 becomes 50
    // and 51 with no gap.
    button(kRightButtonDownCode, kLeftButtonDownCode, {0, 90, 5, 5}, "rightMouseButton",
           QRect(w / 2, 0, w - w / 2, buttonsHeight));
    // The body is a disabled cap without a callback: it completes the drawing and cannot change
    // the list.
    auto body = capOptions(QString(), false, false, false, QString(), {5, 5, 90, 90});
    auto* b = new KeyCapButton(body, this);
    b->setObjectName("mouseBody");
    b->setGeometry(0, buttonsHeight, w, h - buttonsHeight);
    b->show();
}

}  // namespace luxa::pages
