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
    // The buttons Enter and Escape press, by their place in `buttons`, or one of
    // the two choices below.
    static constexpr int kChosenByColour = -1;
    static constexpr int kNoButton = -2;
    int enterButton = kChosenByColour;
    int escapeButton = kChosenByColour;
};

// The button Enter presses; -1: none. Chosen by colour: the accepting (accent)
// button, or the only button.
int enterButtonOf(const DialogModel& model);
// The button Escape presses; -1: none, and then Escape closes the dialog where a
// tap outside would. Chosen by colour: none when a tap outside closes the dialog
// (Escape does just that and no more), else the refusing button of a dialog that
// must be answered (the only button, or the one beside the accepting one).
int escapeButtonOf(const DialogModel& model);

// The default form: a title and buttons, with the default sizes.
DialogModel dialogModel(std::string title, std::vector<DialogButtonModel> buttons);

// A button of the dialog's row: fully rounded, filled with `colour`, white text.
DialogButtonModel dialogButton(std::string text, std::uint32_t colour, std::function<void()> onTap);

}  // namespace luxa::shell
