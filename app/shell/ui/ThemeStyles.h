#pragma once
// The style sheets of the widgets that style themselves, one function a kind of
// widget, so a look is set in one place. Sizes come in as pixels already
// scaled by the caller.

#include <QString>

#include "shell/ui/ThemeColours.h"

namespace luxa::shell::theme {

// Texts: a label in `colour` over whatever lies behind it.
QString labelStyle(Argb colour = kWhite);
// Anything that only groups others and paints nothing itself (its children too).
QString transparentStyle();
// The same with no frame either: the window of a drop-down list.
QString framelessStyle();
// A thin rule between blocks on a white dialog.
QString dividerStyle();
// A block filled with `fill`, rounded by `radius`; `selector` ("QFrame#name")
// keeps the fill off the children, empty styles the widget and its children.
QString panelStyle(const QString& selector, Argb fill, int radius);

// Scroll areas: see-through, with no bar of their own style.
QString transparentScrollStyle();
// See-through, with the thin grey bar of the dark lists (6 px).
QString darkScrollBarStyle();
// See-through, with the light 4 px bars of the rows and tiles on the pages.
QString lightScrollBarStyle();
// See-through, with the faint bar of a white dialog that cannot show all.
QString dialogScrollStyle();

// Buttons.
// A button that shows only its image.
QString bareButtonStyle();
// The text that stands for a missing image: white on a grey disc of `radius`.
QString discButtonStyle(int radius);
// The same as a white ring of `radius`, kept `margin` in from the sides.
QString ringButtonStyle(int radius, int margin);
// The same as a grey sign alone.
QString signButtonStyle();
// A pill of `fill` with `text`-coloured text, darker while pressed.
QString pillButtonStyle(Argb fill, int radius, int padding, Argb text = kWhite);
// The editors' save button: white, with accent text.
QString saveButtonStyle(int radius);
// A choice drawn as a box while its picture is missing: white rim and accent
// fill when chosen.
QString choiceBoxStyle(bool chosen, int border);
// A key name in a white-rimmed chip.
QString keyChipStyle(int border);

// Fields and lists.
// The dialogs' one-line field: dark text over a dark rule that turns accent on focus.
QString underlineFieldStyle();
// The editors' name field: dark text in a white box.
QString whiteFieldStyle();
// The drop-down list of the combo boxes. Sizes: the list's corner radius, its
// padding, and a row's vertical and horizontal padding and corner radius.
struct DropListSizes {
    int radius;
    int padding;
    int rowPaddingV;
    int rowPaddingH;
    int rowRadius;
};
QString dropListStyle(const DropListSizes& sizes);
// The rows of the template pick dialog, the chosen one in the accent.
QString pickListStyle();

}  // namespace luxa::shell::theme
