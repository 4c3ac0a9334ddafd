/*
 * Builds the models for a text message, a one-line input and a loading ring, and opens the loading
 * ones through the service. Each builder starts from dialogModel, sets its sizes and stores a
 * callback that makes the content widget. The callback captures copies of what it needs, because
 * it can run after the builder's arguments are gone. Edits in the input field flow back to the
 * caller through the shared value and the change callback.
 */
#include "shell/dialogs/StandardDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

#include "shell/controls/TextLabel.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::shell {

namespace {

// An endless circular progress indicator in the accent colour.
class Spinner final : public QWidget {
public:
    Spinner() {
        setObjectName("LoadingSpinner");
        setFixedSize(scaleWidthPx(60), scaleHeightPx(60));
        auto* turn = new QVariantAnimation(this);
        turn->setStartValue(0.0);
        turn->setEndValue(360.0);
        turn->setDuration(1000);
        // A loop count of -1 repeats until the animation is stopped or destroyed with its parent,
        // the spinner. 360 degrees looks the same as 0, so the restart shows no jump.
        turn->setLoopCount(-1);
        connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            angle_ = v.toDouble();
            update();
        });
        turn->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double stroke = std::max(2.0, scaleWidth(10));
        // A pen paints half its width on each side of the path. Moving the ring in by half the
        // stroke keeps the outer half inside the widget: a stroke of 10 moves each edge in by 5.
        const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        p.setPen(QPen(theme::color(theme::kAccent), stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the minus sign
        // makes the ring turn clockwise. At an angle of 90 the arc starts at -1440 and spans 4320,
        // which is 270 degrees and leaves a quarter open.
        p.drawArc(ring, static_cast<int>(std::lround(-angle_ * 16)), 270 * 16);
    }

private:
    double angle_ = 0;
};

}  // namespace

DialogModel buildStandardDialog(const std::string& title, const std::string& content,
                                std::vector<DialogButtonModel> buttons) {
    DialogModel model = dialogModel(title, std::move(buttons));
    model.height = scaleHeight(250);
    model.topGap = scaleHeight(55);
    model.buttonGap = scaleHeight(35);
    model.content = [content] {
        auto* label = textLabel(nullptr, bodyTextSize(), theme::kBlack);
        label->setText(QString::fromStdString(content));
        label->setObjectName("DialogContent");
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    };
    return model;
}

DialogModel textInputDialogModel(std::shared_ptr<TextInputValue> value, const std::string& title,
                                 const std::string& hint, std::vector<DialogButtonModel> buttons,
                                 std::function<void(const std::string&)> onChanged) {
    DialogModel model = dialogModel(title, std::move(buttons));
    model.height = scaleHeight(350);
    // Enter confirms (the last button), Escape cancels (the first).
    if (model.buttons.size() >= 2) {
        // With three buttons Enter gets index 2 and Escape index 0. With fewer than two, both keep
        // what dialogModel gave them, so one button is never both confirm and cancel.
        model.enterButton = static_cast<int>(model.buttons.size()) - 1;
        model.escapeButton = 0;
    }
    model.content = [value, hint, onChanged = std::move(onChanged)] {
        auto* field = new QLineEdit;
        field->setObjectName("DialogTextField");
        // The limit counts UTF-16 units, while the shared value holds UTF-8: 40 letters "é" fit
        // the field and take 80 bytes in the value.
        field->setMaxLength(kTextInputMaxLength);
        field->setFont(theme::font(bodyTextSize()));
        field->setPlaceholderText(QString::fromStdString(hint));
        // Filled before textChanged is connected, so the starting text does not call onChanged.
        if (value) field->setText(QString::fromStdString(value->text));
        field->setMinimumWidth(scaleWidthPx(480));
        field->setStyleSheet(theme::underlineFieldStyle());
        // The hint in the same dark blue as the text, as the design asks.
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, theme::color(theme::kBackground));
        field->setPalette(palette);
        // The field is the connection's context, so the connection ends with it. The lambda's
        // shared pointer keeps the value alive until then, even if the caller has let go of it.
        // The value is updated first, so onChanged can already read the new text there.
        QObject::connect(field, &QLineEdit::textChanged, field, [value, onChanged](const QString& text) {
            if (value) value->text = text.toStdString();
            if (onChanged) onChanged(text.toStdString());
        });
        return field;
    };
    return model;
}

DialogModel loadingDialogModel(const std::string& title, std::vector<DialogButtonModel> buttons) {
    DialogModel model = dialogModel(title, std::move(buttons));
    model.height = scaleHeight(300);
    model.topGap = scaleHeight(55);
    model.buttonGap = scaleHeight(50);
    model.content = [] { return new Spinner; };
    return model;
}

std::uint64_t showLoadingDialog(DialogService& service, const LanguageState& language,
                                std::vector<DialogButtonModel> buttons) {
    return service.openDialog(loadingDialogModel(language.translate("loading"), std::move(buttons)));
}

std::uint64_t showLoadingBackgroundDialog(DialogService& service, const LanguageState& language) {
    // The button has to exist before the open that yields its ticket, so both share this number
    // and it is filled in after the open. While it is still 0 the button closes nothing, since
    // isShowing rejects 0.
    auto ticket = std::make_shared<std::uint64_t>(0);
    std::vector<DialogButtonModel> buttons;
    buttons.push_back(
        dialogButton(language.translate("loadingBackground"), theme::kAccent, closeDialogAction(service, ticket)));
    *ticket = showLoadingDialog(service, language, std::move(buttons));
    return *ticket;
}

}  // namespace luxa::shell
