#pragma once
// What one dialog shows: a title, a content view, a row of buttons, a fixed size.
// Sizes are logical pixels already scaled from the design canvas.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace luxa::shell {

struct DialogButtonModel {
    std::string text;
    std::uint32_t colour = 0;  // ARGB fill
    std::function<void()> onTap;
};

enum class DialogAlignment { start, center, end };

struct DialogModel {
    std::string title;
    double height = 0;
    double topGap = 0;
    // Makes the content view (parented by the caller); none: no content.
    std::function<QWidget*()> content;
    std::vector<DialogButtonModel> buttons;
    double width = 0;
    bool titleShown = true;
    double buttonGap = 0;
    DialogAlignment alignment = DialogAlignment::center;
    double titleGap = 25;  // not scaled
    double leftInset = 0;
    double rightInset = 0;
    // A tap on the dimmed background around it closes it (a question that must
    // be answered says no). A tap inside a dialog never closes it.
    bool closesOnOutsideTap = true;
    // The buttons Enter (in a text field of the content) and Escape press, by
    // their place in `buttons`; -1: none.
    int enterButton = -1;
    int escapeButton = -1;
};

// The default form: a title and buttons, with the default sizes.
DialogModel dialogModel(std::string title, std::vector<DialogButtonModel> buttons);

// A button of the dialog's row: fully rounded, filled with `colour`, white text.
DialogButtonModel dialogButton(std::string text, std::uint32_t colour, std::function<void()> onTap);

}  // namespace luxa::shell
