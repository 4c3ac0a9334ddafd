/*
 * Builds dialog models with the default sizes and works out which button Enter and Escape press. A
 * place set in the model wins; otherwise button colour and count decide, and -1 means no button,
 * so check the result before indexing the row.
 */
#include "shell/dialogs/DialogModel.h"

#include "shell/ui/ThemeColours.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {

// kNoButton (-2) and a place past the end of the row both come out as -1: with two buttons, 2
// gives -1 while 1 stays 1.
int explicitButton(const DialogModel& model, int chosen) {
    return chosen >= 0 && static_cast<std::size_t>(chosen) < model.buttons.size() ? chosen : -1;
}

// The place of the one accepting button; -1 when there is none or more than one.
int acceptingButton(const DialogModel& model) {
    int found = -1;
    for (std::size_t i = 0; i < model.buttons.size(); ++i) {
        if (model.buttons[i].colour != theme::kAccent) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(i);
    }
    return found;
}

}  // namespace

int enterButtonOf(const DialogModel& model) {
    if (model.enterButton != DialogModel::kChosenByColour) return explicitButton(model, model.enterButton);
    if (model.buttons.size() == 1) return 0;
    return acceptingButton(model);
}

int escapeButtonOf(const DialogModel& model) {
    if (model.escapeButton != DialogModel::kChosenByColour) return explicitButton(model, model.escapeButton);
    if (model.closesOnOutsideTap) return -1;
    if (model.buttons.size() == 1) return 0;
    const int accepting = acceptingButton(model);
    // With two buttons and the accent one at place 1, 1 - 1 gives 0, the other button. Two accent
    // buttons count as no accepting one, so Escape gets -1.
    if (model.buttons.size() != 2 || accepting < 0) return -1;
    return 1 - accepting;
}

DialogModel dialogModel(std::string title, std::vector<DialogButtonModel> buttons) {
    DialogModel model;
    model.title = std::move(title);
    model.buttons = std::move(buttons);
    model.height = scaleHeight(250);
    model.topGap = scaleHeight(55);
    model.width = scaleWidth(680);
    model.buttonGap = scaleHeight(35);
    return model;
}

DialogButtonModel dialogButton(std::string text, std::uint32_t colour, std::function<void()> onTap) {
    return DialogButtonModel{std::move(text), colour, std::move(onTap)};
}

}  // namespace luxa::shell
