/*
 * Lays out the music or scene effect editor and connects its controls to an EffectEditorPageState,
 * which holds the edited entry. Cover, name field, template buttons and save button are built
 * once; rebuildView makes the chip row and the sliders anew from the state's current values. A
 * control's callback goes to the state, which changes the entry and refreshes the view. The parts
 * sit in no page layout, so both a rebuild and a resize end in placeParts.
 */
#include "pages/effects/EffectEditorPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/editors/EffectEditorControls.h"
#include "pages/editors/TemplateNames.h"
#include "pages/effects/EffectCards.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/MySlider.h"
#include "shell/controls/TrackSlider.h"
#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Design distances, scaled in placeParts and the build methods. The Left and Top values count from
// the page's left and top edges, kButtonsRight from the right edge and kSaveBottom from the
// bottom.
constexpr int kCoverLeft = 100;
constexpr int kCoverTop = 190;
constexpr int kColumnLeft = 280;
constexpr int kColumnTop = 210;
constexpr int kNameToChips = 120;
constexpr int kChipsToHue = 30;
constexpr int kHueToSliders = 60;
constexpr int kSlidersToSpeed = 40;
constexpr int kButtonsRight = 320;
constexpr int kButtonsTop = 565;
constexpr int kButtonGap = 50;
constexpr int kSaveLeft = 630;
constexpr int kSaveBottom = 130;
constexpr int kChipRowHeight = 30;

}  // namespace

EffectEditorPage::EffectEditorPage(const EffectTwin& twin, PageContext& context, EffectModeOps* ops,
                                   model::KeyedThrottle& throttle, model::ModeEntry entry, bool isEdit, int index,
                                   std::function<void(bool)> onPop, QWidget* parent)
    : PageView(std::make_unique<EffectEditorPageState>(twin, context.language, context.scheduler, ops, throttle,
                                                       std::move(entry), isEdit, index),
               parent),
      twin_(twin),
      context_(context),
      dialogs_(context.services.dialogs) {
    setObjectName(twin.editorPageName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::kBackground));
    setPalette(palette);
    // The state holds no widgets: it asks for an error dialog or for leaving the page through
    // these two hooks. It passes a text key, which is translated here. Without an onPop the
    // navigator is looked up only when the pop happens, and nothing is popped if there is none.
    editorState().setViewHooks({[this](const std::string& key) {
                                    const auto& language = context_.language;
                                    dialogs_.open(buildStandardDialog(
                                        language.translate("effect_mode_error_tip"), language.translate(key),
                                        {dialogButton(language.translate("cancel"), theme::kAccent,
                                                      dialogs_.closer())}));
                                },
                                onPop ? std::move(onPop) : [this](bool) {
                                    // Pushed as a route: the stack it is on pops it.
                                    if (PageNavigator* stack = navigator()) editorState().popPage(*stack);
                                }});
    // The fixed parts must come first, because rebuildView returns at once while save_ is null.
    buildFixedParts();
    rebuildView();
}

void EffectEditorPage::buildFixedParts() {
    auto& state = editorState();
    const QString coverPath = QString::fromStdString(coverImagePath(twin_, state.coverIndex()));
    // The cover kind is settled once. Only the painted one has to follow colour edits, so
    // colourCover_ stays null when a picture exists.
    if (!assetImage(coverPath).isNull()) {
        cover_ = buildCoverImage(coverPath, this);
    } else {
        colourCover_ = new EffectColourCover(this);
        cover_ = colourCover_;
    }
    name_ = buildNameInput(QString::fromStdString(context_.language.translate(twin_.nameTitleKey)), nameField_, this);
    // The text is set before the signal is connected, so filling in the stored name does not count
    // as an edit. The field belongs to the fixed parts because setName refreshes the view on every
    // keystroke, and a rebuilt field would lose focus and cursor.
    nameField_->setText(QString::fromStdString(state.entry().name));
    connect(nameField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { editorState().setName(text.toStdString()); });

    auto* buttons = new QWidget(this);
    buttons->setObjectName("templateButtons");
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(scaleHeightPx(kButtonGap));
    const auto templateButton = [&](const char* key, const char* name, std::function<void()> onTap) {
        auto* b = roundedTextButton(bodyTextSize(), QString::fromStdString(context_.language.translate(key)), key,
                                    theme::kAccent, std::move(onTap), buttons);
        b->setObjectName(name);
        b->setFixedSize(scaleWidthPx(380), scaleHeightPx(50));
        column->addWidget(b);
    };
    templateButton("colorChange", "colorTemplateButton", [this] { pickColorTemplate(); });
    templateButton(twin_.lightTemplateTitleKey, "lightTemplateButton", [this] { pickLightTemplate(); });
    // No layout sizes this block, and placeParts subtracts its width to align it to the right, so
    // it must take its final size here.
    buttons->adjustSize();
    templateButtons_ = buttons;

    auto* save = shell::editorSaveButton(QString::fromStdString(context_.language.translate("save")), "saveEffect",
                                         [this] { editorState().save(); }, this);
    // Set last: a non-null save_ tells rebuildView and placeParts that all fixed parts exist.
    save_ = save;
}

QWidget* EffectEditorPage::buildChipRow() {
    auto& state = editorState();
    auto* row = buildColorChipRow(
        QString::fromStdString(context_.language.translate("color")), state.entry().colors, state.selectedColor(),
        [this](int i) { editorState().tapChip(i); }, [this] { editorState().addColor(); },
        [this] { editorState().removeColor(); }, this);
    row->setObjectName("colorChipRow");
    // The row never gets lower than 30 pixels: a scaled height of 24 becomes 30, while 45 stays
    // 45.
    row->setFixedSize(scaleWidthPx(550), std::max(kChipRowHeight, scaleHeightPx(kChipRowHeight)));
    return row;
}

QWidget* EffectEditorPage::buildSliders() {
    auto& state = editorState();
    auto* block = new QWidget(this);
    block->setObjectName("effectSliders");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The sliders start from the state's hsv and not from the stored RGB colour, since black and
    // greys carry no hue to start from.
    column->addWidget(initHueSlider(
        420, 10, state.hsv().hue, [this](double h) { editorState().moveHue(h); },
        [this](double h) { editorState().endHue(h); }, block));
    column->addSpacing(scaleHeightPx(kHueToSliders));
    column->addWidget(buildSatValueSliders(
        context_.scheduler, state.hsv().saturation, state.hsv().value,
        [this](double s) { editorState().moveSaturation(s); }, [this](double v) { editorState().moveValue(v); },
        block));
    column->addSpacing(scaleHeightPx(kSlidersToSpeed));
    column->addWidget(buildSpeedSlider(context_.scheduler, state.entry().speed,
                                       [this](double speed) { editorState().endSpeed(speed); }, block));
    block->adjustSize();
    return block;
}

// Searches the whole slider block, nested columns included. No block yet counts as not dragged,
// which lets the first rebuildView build one.
bool EffectEditorPage::sliderIsDragged() const {
    if (sliders_ == nullptr) return false;
    // The slider classes carry no meta-object of their own: found by type.
    for (const QWidget* widget : sliders_->findChildren<QWidget*>()) {
        const auto* track = dynamic_cast<const TrackSlider*>(widget);
        if (track != nullptr && track->isDragging()) return true;
    }
    return false;
}

void EffectEditorPage::rebuildView() {
    if (save_ == nullptr) return;
    if (colourCover_ != nullptr) colourCover_->setColors(editorState().entry().colors);
    // Old parts go after the event that asked for the rebuild (a slider's own
    // release, a chip's click) has finished with them.
    if (chipRow_ != nullptr) {
        // deleteLater leaves the old row alive until control returns to the event loop, so it is
        // hidden now to keep it from showing along with the new one.
        chipRow_->hide();
        chipRow_->deleteLater();
    }
    chipRow_ = buildChipRow();
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    chipRow_->show();
    // The slider under the pointer is kept while it is dragged; it shows its
    // own position meanwhile.
    if (!sliderIsDragged()) {
        if (sliders_ != nullptr) {
            sliders_->hide();
            sliders_->deleteLater();
        }
        sliders_ = buildSliders();
        sliders_->show();
    }
    // New parts start at the page's top left corner, and the sliders' position depends on the chip
    // row's height, so everything is placed again.
    placeParts();
}

void EffectEditorPage::pickColorTemplate() {
    // The row is worked out from the stored name at each opening, so the dialog highlights the
    // latest pick without any refresh of the page.
    const int current =
        templateIndexOf(TemplateNames::colorTemplateNames(), editorState().entry().colorTransform);
    showColorTemplatePickDialog(dialogs_, context_.language, current,
                                [this](int position) { editorState().pickColorTemplate(position); });
}

void EffectEditorPage::pickLightTemplate() {
    const auto& names = twin_.lightTemplateNames();
    const int current = templateIndexOf(names, editorState().entry().effectTransform);
    // The labels keep the order of the names, so the position the dialog reports can index the
    // twin's list again in the state's pickLightTemplate.
    const auto labels = templateLabels(names, [this](const std::string& name) {
        return context_.language.translate(name);
    });
    showTemplatePickDialog(dialogs_, context_.language, current, context_.language.translate(twin_.lightTemplateTitleKey),
                           labels, [this](int position) { editorState().pickLightTemplate(position); });
}

void EffectEditorPage::placeParts() {
    // A resize can arrive before the fixed parts are built.
    if (save_ == nullptr) return;
    cover_->move(scaleWidthPx(kCoverLeft), scaleHeightPx(kCoverTop));
    name_->adjustSize();
    // y runs down the column. At a scale of 1 with a name block 70 high, the chips land at 210 +
    // 70 + 120 = 400 and the sliders at 400 + 30 + 30 = 460.
    int y = scaleHeightPx(kColumnTop);
    const int x = scaleWidthPx(kColumnLeft);
    name_->move(x, y);
    y += name_->height() + scaleHeightPx(kNameToChips);
    if (chipRow_ != nullptr) {
        chipRow_->move(x, y);
        y += chipRow_->height() + scaleHeightPx(kChipsToHue);
    }
    if (sliders_ != nullptr) sliders_->move(x, y);
    // Measured from the right edge: on a page 1920 wide, buttons 380 wide start at 1920 - 320 -
    // 380 = 1220.
    templateButtons_->move(width() - scaleWidthPx(kButtonsRight) - templateButtons_->width(),
                           scaleHeightPx(kButtonsTop));
    save_->move(scaleWidthPx(kSaveLeft), height() - scaleHeightPx(kSaveBottom) - save_->height());
}

void EffectEditorPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    placeParts();
}

}  // namespace luxa::pages
