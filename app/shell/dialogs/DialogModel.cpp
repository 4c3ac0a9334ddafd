#include "shell/dialogs/DialogModel.h"

#include "shell/ui/UiScale.h"

namespace luxa::shell {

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
