/*
 * Draws one binding of a game as a header and, when open, a body with key pickers, colours,
 * sliders and template buttons. The widget keeps little itself: input goes to the
 * GameKeyItemEditorState, and the controls take their starting values from it. Picked keys, chip
 * actions and the end of a hue drag change the state and then call rebuild, which discards the
 * children and draws them anew. The other sliders and the template choices only tell the state.
 */
#include "pages/games/GameKeyItemEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/editors/EffectEditorControls.h"
#include "pages/editors/TemplateNames.h"
#include "pages/games/KeyMouseCodeOutputMap.h"
#include "pages/games/KeyPickerRules.h"
#include "pages/games/KeyPickers.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/MySlider.h"
#include "shell/controls/TextLabel.h"
#include "shell/page/LanguageState.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// rebuild can run inside a signal of one of these children, and deleting the sender at once would
// pull it away under its own handler. Direct children are enough, as each takes its own children
// along.
void clearLayout(QWidget* widget) {
    for (auto* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->deleteLater();
    // The layout does go at once: a widget holds one layout, and a new one could not be installed
    // beside it. Deleting a layout leaves its widgets alive.
    delete widget->layout();
}
}  // namespace

GameKeyItemEditor::GameKeyItemEditor(GameKeyItemEditorState& state, bool expanded, int index, LanguageState& language,
                                     const Clock& clock, DialogService* dialogs, QWidget* parent)
    : QWidget(parent),
      state_(state),
      expanded_(expanded),
      index_(index),
      language_(language),
      clock_(clock),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("bindingEditor%1").arg(index));
    rebuild();
}

// The old children still exist, waiting for deletion, while the new ones are made, so a lookup by
// object name during this call could find an old one.
void GameKeyItemEditor::rebuild() {
    clearLayout(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    // A closed row ends after its header, so pickers and sliders exist only while the row is open.
    if (!expanded_) return;
    column->addSpacing(scaleHeightPx(25));
    column->addWidget(buildBody());
    column->addSpacing(scaleHeightPx(40));
}

QWidget* GameKeyItemEditor::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    // The remove icon's room below it lies within the 80 high trigger button:
    // no margin under the row, so an open row fits the list's box.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(scaleWidthPx(20));

    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(scaleWidthPx(8));
    chipRow->addStretch(1);
    const auto names = keyNamesOf(state_.binding().keys);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A plus goes before each name but the first: two keys give chip, plus, chip. Without keys
        // no chip is made. The stretches on both sides keep the group centred.
        if (i > 0) {
            auto* plus = textLabel(chips, scaleHeight(18));
            plus->setText("+");
            chipRow->addWidget(plus);
        }
        auto* chip = new QLabel(QString::fromStdString(names[i]), chips);
        chip->setObjectName("keyChip");
        chip->setFont(theme::font(scaleHeight(18)));
        // The width is held at 1 or more, since a small scale could round 2 down to 0 and lose the
        // border.
        chip->setStyleSheet(theme::keyChipStyle(std::max(1, scaleWidthPx(2))));
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);

    // tapHeader gets the present open flag and the row's position, and its answer becomes the flag
    // for the next tap. Nothing is redrawn at this point.
    auto* button = new SelectableButton(chips, expanded_, [this](int) {
        expanded_ = state_.tapHeader(expanded_, index_);
    }, index_, header);
    button->setObjectName("bindingHeader");
    button->setFixedSize(scaleWidthPx(960), scaleHeightPx(80));
    row->addWidget(button);

    auto* remove = imageButton("assets/images/remove.png", {QStringLiteral("\u2715"), theme::signButtonStyle()},
                               QSize(scaleWidthPx(35), scaleHeightPx(35)), "removeBinding",
                               [this] { state_.tapRemove(); }, header);
    row->addWidget(remove, 0, Qt::AlignTop);
    row->addStretch(1);
    return header;
}

QWidget* GameKeyItemEditor::buildBody() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString fullMessage =
        QString::fromStdString(pickerFullMessage(language_.translate("key_max_text"), kPickerCodeLimit));
    // Shared by both pickers. The argument is ignored because they are given a pointer to the
    // state's own list; the state is told of the change first, so that the rebuilt header shows
    // the new keys.
    const auto onPicked = [this](std::vector<int>&) {
        state_.pickerChanged();
        rebuild();
    };
    auto* pickers = new QWidget(body);
    auto* pickerRow = new QHBoxLayout(pickers);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    pickerRow->addWidget(new KeyboardPicker(
        {&state_.pickedCodes(), onPicked, fullMessage, scaleWidth(720), scaleHeight(180)}, pickers));
    auto* mouseBox = new QWidget(pickers);
    // As high as the keyboard beside it: the mouse needs no more.
    mouseBox->setFixedSize(scaleWidthPx(300), scaleHeightPx(180));
    auto* mouseLayout = new QHBoxLayout(mouseBox);
    mouseLayout->setContentsMargins(0, 0, 0, 0);
    // This picker gets the address of the same list as the keyboard, so one binding can mix keys
    // and mouse buttons.
    mouseLayout->addWidget(new MousePicker({&state_.pickedCodes(), onPicked, fullMessage, scaleWidth(80),
                                            scaleHeight(125)},
                                           mouseBox),
                           0, Qt::AlignCenter);
    pickerRow->addWidget(mouseBox);
    pickerRow->addStretch(1);
    column->addWidget(pickers);
    column->addSpacing(scaleHeightPx(25));

    // Each chip action changes the state before it rebuilds: the chip row, the hue slider and the
    // saturation and value sliders are all built from the state and would otherwise show the old
    // colour.
    auto* chipRow = buildColorChipRow(
        QString::fromStdString(language_.translate("color")), state_.binding().effect.colorRgbs, state_.selectedChip(),
        [this](int i) {
            state_.tapChip(i);
            rebuild();
        },
        [this] {
            state_.addChip();
            rebuild();
        },
        [this] {
            state_.removeChip();
            rebuild();
        },
        body);
    chipRow->setFixedWidth(scaleWidthPx(500));
    column->addWidget(chipRow);
    column->addSpacing(scaleHeightPx(30));
    // The hue moves the colour at once; the view is redrawn when the drag ends,
    // so the thumb under the pointer is never replaced mid-drag.
    column->addWidget(initHueSlider(
        420, 10, state_.hsv().hue, [this](double h) { state_.hueMoved(h); },
        [this](double h) {
            // The released position is applied before hueEnded, so the state finishes on the final
            // hue even if the last move was not reported separately.
            state_.hueMoved(h);
            state_.hueEnded();
            rebuild();
        },
        body));
    // Tighter than the gaps above, so the speed slider of an open row shows
    // whole in the list's 620 high box.
    column->addSpacing(scaleHeightPx(20));

    auto* settings = new QWidget(body);
    auto* settingsRow = new QHBoxLayout(settings);
    settingsRow->setContentsMargins(scaleWidthPx(20), 0, 0, 0);
    settingsRow->setSpacing(scaleWidthPx(80));
    auto* sliders = new QWidget(settings);
    auto* sliderColumn = new QVBoxLayout(sliders);
    sliderColumn->setContentsMargins(0, 0, 0, 0);
    sliderColumn->setSpacing(scaleHeightPx(40));
    // Saturation and value go straight to the state without a rebuild, so these sliders are not
    // replaced while they are in use.
    sliderColumn->addWidget(buildSatValueSliders(
        clock_, state_.hsv().saturation, state_.hsv().value, [this](double s) { state_.saturationChanged(s); },
        [this](double v) { state_.valueChanged(v); }, sliders));
    // No other control of this row is built from the speed, so a change needs no rebuild.
    sliderColumn->addWidget(buildSpeedSlider(clock_, state_.binding().effect.speed, [this](double x) {
        state_.speedEnded(x);
    }, sliders));
    settingsRow->addWidget(sliders);

    auto* buttons = new QWidget(settings);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(scaleHeightPx(50));
    // Capturing by reference works because this helper is called only within buildBody. The tap
    // handlers passed to it live on with the buttons and therefore capture just this.
    const auto templateButton = [&](const char* key, const char* name, std::function<void()> onTap) {
        auto* b = roundedTextButton(scaleHeight(23), QString::fromStdString(language_.translate(key)), key, theme::kAccent,
                                    std::move(onTap), buttons);
        b->setObjectName(name);
        b->setFixedSize(scaleWidthPx(380), scaleHeightPx(50));
        buttonColumn->addWidget(b);
    };
    templateButton("colorChange", "colorTemplateButton", [this] { pickColorTemplate(); });
    templateButton("gameChange", "keyTemplateButton", [this] { pickKeyTemplate(); });
    settingsRow->addWidget(buttons, 0, Qt::AlignTop);
    settingsRow->addStretch(1);
    column->addWidget(settings);
    return body;
}

// The binding stores its template by name, so the name is turned into an index for the dialog.
void GameKeyItemEditor::pickColorTemplate() {
    const int current =
        templateIndexOf(TemplateNames::colorTemplateNames(), state_.binding().effect.colorTemplate);
    // The dialog may outlive this row (the page rebuilds its rows).
    QPointer<GameKeyItemEditor> self(this);
    // The guarded pointer turns null when the row is destroyed, and a choice made after that is
    // dropped instead of reaching a dead widget.
    showColorTemplatePickDialog(dialogs_, language_, current, [self](int i) {
        if (self) self->state_.pickColorTemplate(i);
    });
}

// The current template is looked up among the untranslated names, since those are what the binding
// holds; the translated labels are for display alone. The row is guarded as in pickColorTemplate.
void GameKeyItemEditor::pickKeyTemplate() {
    const auto& names = TemplateNames::keyTemplateNames();
    const auto labels = templateLabels(names, [this](const std::string& n) { return language_.translate(n); });
    showTemplatePickDialog(dialogs_, language_, templateIndexOf(names, state_.binding().effect.effectTransform),
                           language_.translate("gameChange"), labels, [self = QPointer<GameKeyItemEditor>(this)](int i) {
                               if (self) self->state_.pickKeyTemplate(i);
                           });
}

}  // namespace luxa::pages
