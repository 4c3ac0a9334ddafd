/*
 * Builds Qt style sheet text from the theme's colours and the pixel sizes passed in, and keeps no
 * state of its own. The text comes in two shapes: bare declarations, which Qt applies to the
 * widget they are set on and to its children, and rules with a selector, which reach the widgets
 * that match it. The templates carry numbered markers, and arg() fills the lowest number still
 * present. The order of the arg() calls must therefore follow the marker numbers, not their order
 * in the text.
 */
#include "shell/ui/ThemeStyles.h"

#include "shell/ui/Theme.h"

namespace luxa::shell::theme {

QString labelStyle(Argb colour) { return QStringLiteral("color: %1; background: transparent;").arg(css(colour)); }

QString transparentStyle() { return QStringLiteral("background: transparent;"); }

// Appending works because transparentStyle() gives bare declarations ending in a semicolon; a
// selector block could not be extended this way.
QString framelessStyle() { return transparentStyle() + QStringLiteral(" border: none;"); }

// No thickness is written here, so it has to come from the size of the widget itself.
QString dividerStyle() { return QStringLiteral("background: %1; border: none;").arg(css(kDialogDivider)); }

QString panelStyle(const QString& selector, Argb fill, int radius) {
    const QString body = QStringLiteral("background: %1; border-radius: %2px;").arg(css(fill)).arg(radius);
    // Selector and body go into one arg() call, which does not scan inserted text again, so a
    // percent sign in the selector is not taken for a marker. With "QFrame#card" and radius 8 the
    // rule ends in "border-radius: 8px; }".
    return selector.isEmpty() ? body : QStringLiteral("%1 { %2 }").arg(selector, body);
}

// The second selector reaches two levels down, past the viewport to the content widget, which
// could otherwise paint its own background over what lies behind.
QString transparentScrollStyle() {
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
}

namespace {

// A see-through scroll area whose bars follow `bars`, "%1" in them standing for
// the handle's colour.
QString scrollAreaWith(const QString& bars, Argb handle) { return transparentScrollStyle() + bars.arg(css(handle)); }

}  // namespace

// The bar rules name the vertical bar alone, so a horizontal one keeps its default look. The 3px
// radius is half the 6px width, which rounds the handle's ends fully; zero-height line controls
// remove the arrow buttons.
QString darkScrollBarStyle() {
    return scrollAreaWith(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 30px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"),
        kGrey);
}

// The handle rule names no orientation and serves both bars, so it gives a minimum for each
// direction; long content then cannot shrink the handle to a speck.
QString lightScrollBarStyle() {
    return scrollAreaWith(
        QStringLiteral("QScrollBar:horizontal { height: 4px; background: transparent; }"
                       "QScrollBar:vertical { width: 4px; background: transparent; }"
                       "QScrollBar::handle { background: %1; border-radius: 2px; min-width: 30px; min-height: 30px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"),
        kLightScrollHandle);
}

// The margins run top, right, bottom, left: 8px free at both ends and 2px on the right.
QString dialogScrollStyle() {
    return scrollAreaWith(
        QStringLiteral("QScrollBar:vertical { width: 4px; background: transparent; margin: 8px 2px 8px 0; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 1px; min-height: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"),
        kDialogScrollHandle);
}

QString bareButtonStyle() { return QStringLiteral("QPushButton { border: none; background: transparent; }"); }

QString discButtonStyle(int radius) {
    return QStringLiteral("QPushButton { border: none; border-radius: %1px; background: %2; color: %3; }")
        .arg(radius)
        .arg(css(kGrey), css(kWhite));
}

// Markers are filled by number, not position: radius goes to %1, margin to %2, and white to both
// places of %3. The 2px rim is fixed and does not follow the radius.
QString ringButtonStyle(int radius, int margin) {
    return QStringLiteral("QPushButton { border: 2px solid %3; border-radius: %1px; color: %3; background: transparent;"
                          " margin: 0 %2px; font-weight: 700; }")
        .arg(radius)
        .arg(margin)
        .arg(css(kWhite));
}

QString signButtonStyle() {
    return QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-size: 18px; }")
        .arg(css(kSecondaryText));
}

// The single-value calls use up %1 to %3, so the last call fills %4 with the pressed fill and %5
// with the text colour. A factor of 130 divides the brightness by 1.3, for example 200 to about
// 154.
QString pillButtonStyle(Argb fill, int radius, int padding, Argb text) {
    // Darkened with its alpha kept: a translucent pill stays translucent.
    return QStringLiteral("QPushButton { color: %5; background: %1; border: none; border-radius: %2px;"
                          " padding: 0 %3px; } QPushButton:pressed { background: %4; }")
        .arg(css(fill))
        .arg(radius)
        .arg(padding)
        .arg(color(fill).darker(130).name(QColor::HexArgb), css(text));
}

QString saveButtonStyle(int radius) {
    return QStringLiteral("QPushButton { border: none; border-radius: %1px; background: %2; color: %3; }")
        .arg(radius)
        .arg(css(kWhite), css(kAccent));
}

// The state changes rim and fill but not the border width, so a box redrawn with the same border
// keeps its size.
QString choiceBoxStyle(bool chosen, int border) {
    return QStringLiteral("QPushButton { color: %4; border: %1px solid %2; border-radius: 12px; background: %3; }")
        .arg(border)
        .arg(css(chosen ? kWhite : kGrey), css(chosen ? kAccent : kPanel), css(kWhite));
}

QString keyChipStyle(int border) {
    return QStringLiteral("color: %2; border: %1px solid %2; border-radius: 5px; padding: 2px 5px;")
        .arg(border)
        .arg(css(kWhite));
}

// One value fills both places of %1, which keeps text and rule in the same colour. The focus rule
// restates only the bottom border; the rest still comes from the first rule.
QString underlineFieldStyle() {
    return QStringLiteral("QLineEdit { color: %1; background: transparent; border: none;"
                          " border-bottom: 1px solid %1; border-top-left-radius: 4px;"
                          " border-top-right-radius: 4px; padding: 4px 2px; }"
                          "QLineEdit:focus { border-bottom: 1px solid %2; }")
        .arg(css(kBackground), css(kAccent));
}

QString whiteFieldStyle() {
    return QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 10px; padding: 0 12px; color: %2; }")
        .arg(css(kWhite), css(kBlack));
}

// The values follow the marker numbers, not the struct's order: rowPaddingH is %2 and rowPaddingV
// is %7, so paddings of 6 and 12 give "padding: 6px 12px". The radius in %5 is used twice, the
// second time as the scroll bar's end margin, which keeps the bar clear of the rounded corners.
// All nine single-digit markers are taken.
QString dropListStyle(const DropListSizes& s) {
    return QStringLiteral("QListView { color: %9; background: %1; border: 1px solid %4;"
                          " border-radius: %5px; padding: %6px; outline: none; }"
                          "QListView::item { padding: %7px %2px; border-radius: %8px; }"
                          "QListView::item:hover { background: %4; }"
                          "QListView::item:selected { background: %3; }"
                          "QScrollBar:vertical { width: 4px; background: transparent; margin: %5px 2px; }"
                          "QScrollBar::handle:vertical { background: %4; border-radius: 2px; min-height: 20px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(css(kPanel))
        .arg(s.rowPaddingH)
        .arg(css(kAccent))
        .arg(css(kGrey))
        .arg(s.radius)
        .arg(s.padding)
        .arg(s.rowPaddingV)
        .arg(s.rowRadius)
        .arg(css(kWhite));
}

// The selected row needs its own text colour because the list's black is meant for an unfilled
// row.
QString pickListStyle() {
    return QStringLiteral("QListWidget { border: none; background: transparent; color: %3; }"
                          "QListWidget::item { padding: 10px; border-radius: 10px; border-bottom: 1px solid %2; }"
                          "QListWidget::item:selected { background: %1; color: %4; }")
        .arg(css(kAccent), css(kPickListDivider), css(kBlack), css(kWhite));
}

}  // namespace luxa::shell::theme
