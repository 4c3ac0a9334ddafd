/*
 * Builds the widgets of the colour, sync, movie and white pages and keeps them in step with the
 * page states. Each constructor creates its widgets, connects taps and slider moves to methods of
 * the state, and ends with rebuildView. That method writes the state's current values into the
 * existing widgets, so whatever it touches must be created before. The colour page also adds and
 * removes wireless tiles there and gives its state hooks for the preset list. The sync and white
 * pages place their picture last, in the room the controls leave.
 */
#include "pages/modes/ModePages.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "model/ConfigStores.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/MySlider.h"
#include "shell/controls/TextLabel.h"
#include "shell/dialogs/DialogOwner.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/dialogs/Toast.h"
#include "shell/titlebar/TitleBar.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// The preset list, in design pixels: four swatches show at once.
constexpr double kPresetListWidth = 200;
constexpr double kPresetRowHeight = 145;
constexpr double kPresetGap = 30;
constexpr int kPresetsShown = 4;

QString textOf(BasePageState& state, const char* key) { return QString::fromStdString(state.language().translate(key)); }

QPushButton* pillButton(double fontSize, const QString& name, std::function<void()> onTap, QWidget* parent) {
    // The button starts without text; rebuildView sets it, so it follows the current language.
    auto* button = roundedTextButton(fontSize, QString(), name, theme::kGrey, std::move(onTap), parent);
    button->setObjectName(name);
    return button;
}

void setPillColour(QAbstractButton* button, QRgb colour) {
    // The corner radius is half the button's height at this moment, so the height must be set
    // first: 40 high gives a radius of 20.
    button->setStyleSheet(theme::pillButtonStyle(colour, button->height() / 2, scaleHeightPx(12)));
}

}  // namespace

// ---------------------------------------------------------------- colour page

ColorPage::ColorPage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<ColorPageState>(context.language, context.scheduler,
                                                ModePageServices::from(context.services)),
               parent),
      dialogs_(context.services.dialogs) {
    setObjectName("ColorPage");
    // The state was handed to the base class. The callbacks below hold a reference to it, so it
    // has to live as long as the widgets that call them.
    auto& s = colorState();
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(scaleWidthPx(80), scaleHeightPx(160), scaleWidthPx(130), scaleHeightPx(80));
    page->setSpacing(scaleWidthPx(60));

    // Left: the wireless tiles and the LED outline, then the controls.
    auto* left = new QVBoxLayout;
    auto* view = new QHBoxLayout;
    // The button and the tiles share one parent, so rebuildView shows or hides the whole column
    // with a single call.
    wirelessBox_ = new QWidget(this);
    auto* wirelessColumn = new QVBoxLayout(wirelessBox_);
    wirelessColumn->setContentsMargins(0, 0, 0, 0);
    wirelessSelectAll_ = pillButton(scaleHeight(21), "ColorPage-buildWirelessProductsAllSelect",
                                    [&s] { s.toggleAllWirelessProducts(); }, wirelessBox_);
    wirelessColumn->addWidget(wirelessSelectAll_, 0, Qt::AlignLeft);
    // The tiles scroll inside a box of their own, so any number of sub-devices fits the page.
    wirelessScroll_ = new QScrollArea(wirelessBox_);
    wirelessScroll_->setObjectName("ColorPage-wirelessTiles");
    wirelessScroll_->setFrameShape(QFrame::NoFrame);
    wirelessScroll_->setStyleSheet(theme::lightScrollBarStyle());
    auto* tilesHolder = new QWidget;
    wirelessGrid_ = new QGridLayout(tilesHolder);
    wirelessGrid_->setContentsMargins(0, 0, 0, 0);
    wirelessGrid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of the holder here. The holder's layout is set before this
    // call, as QScrollArea needs it to work out the size.
    wirelessScroll_->setWidget(tilesHolder);
    // The holder then follows its layout as tiles are added or removed later.
    wirelessScroll_->setWidgetResizable(true);
    wirelessColumn->addSpacing(scaleHeightPx(25));
    wirelessColumn->addWidget(wirelessScroll_);
    wirelessColumn->addStretch(1);
    view->addWidget(wirelessBox_);
    auto* ledColumn = new QVBoxLayout;
    // Only the index of the tapped LED goes on to the state; the view's second argument is not
    // used.
    outline_ = new ColorLightView([&s](int index, bool) { s.selectSingleLed(index); }, this);
    outline_->setObjectName("ColorPage-_buildColorView-ColorLightView");
    ledColumn->addWidget(outline_, 0, Qt::AlignHCenter);
    ledSelectAll_ = pillButton(scaleHeight(18), "ColorPage-_buildColorView-ElevatedButton", [&s] { s.toggleAllLeds(); },
                               this);
    ledColumn->addWidget(ledSelectAll_, 0, Qt::AlignHCenter);
    ledColumn->addStretch(1);
    view->addLayout(ledColumn, 1);
    left->addLayout(view, 1);

    auto* controls = new QVBoxLayout;
    controls->setSpacing(scaleHeightPx(25));
    auto* hues = new QHBoxLayout;
    hues->setSpacing(scaleWidthPx(33));
    for (double hue : ColorPageState::swatchHues()) {
        auto* swatch = new RoundButton(scaleWidthPx(53), this);
        swatch->setObjectName(QStringLiteral("ColorPage-_buildColorRect--------%1").arg(hue, 0, 'f', 1));
        // A swatch shows its hue at full saturation and value, whatever the sliders stand at.
        swatch->setFill(model::RgbColor::fromHsv(hue, 1, 1).toColor());
        connect(swatch, &QAbstractButton::clicked, this, [&s, hue] { s.pickSwatchHue(hue); });
        hues->addWidget(swatch);
        // The order matches swatchHues(), which rebuildView relies on when it compares the two by
        // index.
        swatches_.push_back(swatch);
    }
    hues->addStretch(1);
    controls->addLayout(hues);
    MySliderOptions sat;
    sat.width = scaleWidth(305);
    sat.height = scaleHeight(60);
    // Both sliders start at 0.1. An RGB colour at saturation 0 or value 0 holds no hue any more,
    // so a later change that keeps each colour's own hue would have none to keep.
    sat.min = 0.1;
    sat.max = 1;
    sat.value = s.saturation();
    sat.iconPath = "assets/images/sat.png";
    sat.lowestShownFraction = 0.01;
    sat.onChanged = [&s](double v) { s.moveSaturation(v); };
    // The end value is not passed on: endSliderDrag stores the colours as the moves have left
    // them.
    sat.onChangeEnd = [&s](double) { s.endSliderDrag(); };
    saturation_ = new MySlider(sat, context.scheduler, this);
    saturation_->setObjectName("ColorPage-_buildColorSlider-MySlider-1");
    // The copy carries over the size, the range and the end-of-drag handler; just the value, the
    // icon and the move handler are replaced.
    MySliderOptions val = sat;
    val.value = s.value();
    val.iconPath = "assets/images/brightness.png";
    val.onChanged = [&s](double v) { s.moveValue(v); };
    value_ = new MySlider(val, context.scheduler, this);
    value_->setObjectName("ColorPage-_buildColorSlider-MySlider-2");
    controls->addWidget(saturation_, 0, Qt::AlignLeft);
    controls->addWidget(value_, 0, Qt::AlignLeft);
    left->addSpacing(scaleHeightPx(40));
    left->addLayout(controls);
    page->addLayout(left, 1);

    // Right: save and delete, the presets, the add button.
    auto* right = new QVBoxLayout;
    right->setSpacing(scaleHeightPx(20));
    // A widget of its own, so that both buttons can be hidden together when there is no preset.
    saveDelete_ = new QWidget(this);
    saveDelete_->setObjectName("ColorPage-_buildSaveAndDelete");
    auto* saveRow = new QHBoxLayout(saveDelete_);
    saveRow->setContentsMargins(0, 0, 0, 0);
    saveRow->setSpacing(scaleWidthPx(25));
    auto* save = new RoundButton(scaleHeightPx(45), saveDelete_);
    save->setObjectName("ColorPage-save");
    save->setIcon("assets/images/save.png");
    connect(save, &QAbstractButton::clicked, this, [&s] { s.overwriteSelectedPreset(); });
    auto* remove = new RoundButton(scaleHeightPx(45), saveDelete_);
    remove->setObjectName("ColorPage-delete");
    remove->setIcon("assets/images/delete.png");
    connect(remove, &QAbstractButton::clicked, this, [&s] { s.deleteSelectedColorPreset(); });
    saveRow->addWidget(save);
    saveRow->addWidget(remove);
    right->addWidget(saveDelete_, 0, Qt::AlignHCenter);
    AnimatedItemListOptions listOptions;
    listOptions.spacing = scaleHeight(kPresetGap);
    listOptions.animation = ListViewAnimation::rightToCenter;
    presetList_ = new AnimatedItemList({}, listOptions, this);
    presetList_->setObjectName("ColorPage-_buildColorList");
    presetList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Appended to the list's own style sheet, because setting the scroll bar style alone would
    // replace it.
    presetList_->setStyleSheet(presetList_->styleSheet() + theme::darkScrollBarStyle());
    presetSwatches_.emplace(*presetList_);
    // Four swatches show at once; more scroll. Fewer take only their rows, also
    // once a deleted one has slid out.
    presetSwatches_->setOnViewCount([this](std::size_t count) {
        // Six presets give the height of four rows and two presets the height of two; with none
        // the list has height 0. The width stays the same.
        const int shown = static_cast<int>(std::min<std::size_t>(count, kPresetsShown));
        presetList_->setFixedSize(scaleWidthPx(kPresetListWidth), shown * scaleHeightPx(kPresetRowHeight));
    });
    right->addWidget(presetList_, 0, Qt::AlignHCenter);
    auto* add = new RoundButton(scaleHeightPx(80), this);
    add->setObjectName("ColorPage-buildAddItem");
    add->setFill(theme::kAccent);
    add->setIcon("assets/images/add_btn_2.png");
    // The tap only opens the dialog. A preset is saved once a name has been confirmed there.
    connect(add, &QAbstractButton::clicked, this, [this] { openNameDialog(); });
    addButton_ = add;
    right->addWidget(add, 0, Qt::AlignHCenter);
    right->addStretch(1);
    page->addLayout(right);
    // The hooks are matched by position, so their order must be that of the fields in ViewHooks:
    // remove animation, reload, replay. They capture the page, which must therefore be alive when
    // the state calls them.
    s.setViewHooks({[this](int index) { playPresetRemoval(index); }, [this] { reloadPresetList(); },
                    [this] { presetList_->replayEntranceAnimation(); }});
    rebuildView();
}

// Makes a new swatch for every preset. showPresets falls back on this when the present swatches
// can't be updated.
void ColorPage::reloadPresetList() {
    auto& s = colorState();
    presetSwatches_->reload(s.presets(), [&s](int index, const model::ColorPreset& preset) {
        auto* swatch = new PresetSwatch(s);
        swatch->showPreset(index, preset);
        return swatch;
    });
}

// The removal gets the state's presets along with the index of the swatch that slides out.
void ColorPage::playPresetRemoval(int index) { presetSwatches_->playRemoval(index, colorState().presets()); }

void ColorPage::showPresets() {
    // Updating the present swatches is tried first, so an ordinary rebuild, such as one after a
    // slider move, need not create the list again. A false result means the swatches could not
    // take the presets, and the list is reloaded.
    const bool inPlace = presetSwatches_->updateInPlace(
        colorState().presets(),
        [](PresetSwatch& swatch, int index, const model::ColorPreset& preset) { swatch.showPreset(index, preset); });
    if (!inPlace) reloadPresetList();
}

void ColorPage::openNameDialog() {
    auto& s = colorState();
    // The text is shared between the dialog's input and the confirm button's handler, because both
    // outlive this function.
    auto typed = std::make_shared<TextInputValue>();
    std::vector<DialogButtonModel> buttons{
        {s.language().translate("cancel"), theme::kNeutralButton, dialogs_.closer()},
        {s.language().translate("sure"), theme::kAccent, [this, typed] {
             // An empty text and one of just spaces and tabs both give npos and are refused. A
             // name such as " a" passes and goes on as typed, with its leading space.
             if (typed->text.find_first_not_of(" \t") == std::string::npos) {
                 // Refused: the dialog stays and says what it needs.
                 showToast(this, textOf(colorState(), "newColorNameHintText"));
                 return;
             }
             dialogs_.close();
             confirmNewPreset(typed->text);
         }}};
    dialogs_.open(textInputDialogModel(typed, s.language().translate("newColorName"),
                                              s.language().translate("newColorNameHintText"), std::move(buttons),
                                              [](const std::string&) {}));
}

// The result can be ignored, since the dialog has already refused a blank name.
void ColorPage::confirmNewPreset(const std::string& name) { colorState().saveAsNewPreset(name); }

void ColorPage::rebuildView() {
    auto& s = colorState();
    // These two calls refresh flags in the state, so they come before the code below reads them;
    // onlySideStrips(), for one, goes straight into the outline.
    s.resolveSendType();
    s.updateOnlySideStrips();
    const QString selectAll = textOf(s, "allSelect");
    outline_->setVisible(s.hasWiredLeds());
    outline_->setLeds(s.cappedCounts(), s.ledColors(), s.ledSelection(), s.onlySideStrips());
    // The button needs both wired LEDs and a capped count above zero, since otherwise it would
    // have nothing to select.
    ledSelectAll_->setVisible(s.hasWiredLeds() && s.cappedLedCount() != 0);
    ledSelectAll_->setText(selectAll);
    // The height is fixed before the colour is set, because the pill style takes its radius from
    // the height.
    ledSelectAll_->setFixedHeight(scaleHeightPx(40));
    // The check for an empty list keeps the button grey while there is no LED, whatever
    // allLedsSelected() says about an empty selection.
    setPillColour(ledSelectAll_, s.allLedsSelected() && !s.ledSelection().empty() ? theme::kAccent : theme::kGrey);
    wirelessBox_->setVisible(s.hasWirelessProducts());
    wirelessSelectAll_->setText(selectAll);
    wirelessSelectAll_->setFixedHeight(scaleHeightPx(40));
    setPillColour(wirelessSelectAll_, s.allWirelessSelected() ? theme::kAccent : theme::kGrey);
    const auto& items = s.wirelessItems();
    // Beside the LED outline the tiles stand in two columns that scroll down;
    // alone they stand in one row that scrolls sideways.
    const bool grid = s.hasWiredLeds();
    const int tileSize = scaleHeightPx(grid ? 115 : 180);
    const int imageSize = scaleHeightPx(grid ? 75 : 115);
    // The member holds 1 for the grid and 0 for the row. A tile gets its size and its cell when it
    // is created, so a change of arrangement removes every tile and the loops below build them
    // anew. Without a change this block is skipped and the scroll position is not disturbed by new
    // tiles.
    if (wirelessLayout_ != (grid ? 1 : 0)) {
        wirelessLayout_ = grid ? 1 : 0;
        while (!tiles_.empty()) {
            tiles_.back()->hide();
            wirelessGrid_->removeWidget(tiles_.back());
            // deleteLater waits for the event loop, so a tile is not destroyed inside its own tap
            // handler if that tap led to this rebuild. hide() takes it off the screen at once.
            tiles_.back()->deleteLater();
            tiles_.pop_back();
        }
        wirelessGrid_->setHorizontalSpacing(scaleWidthPx(grid ? 30 : 100));
        wirelessGrid_->setVerticalSpacing(scaleHeightPx(30));
        wirelessScroll_->setHorizontalScrollBarPolicy(grid ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        wirelessScroll_->setVerticalScrollBarPolicy(grid ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        if (grid) {
            wirelessScroll_->setFixedSize(scaleWidthPx(350), scaleHeightPx(430));
        } else {
            // The row scrolls sideways and has no vertical scrolling, so the height includes the
            // scroll bar; otherwise the bar would take its room from the tiles.
            const int bar = wirelessScroll_->horizontalScrollBar()->sizeHint().height();
            wirelessScroll_->setFixedSize(scaleWidthPx(1060), tileSize + scaleHeightPx(36) + bar);
        }
    }
    // Surplus tiles go from the end, so the ones that stay keep the index their tap handler was
    // given.
    while (tiles_.size() > items.size()) {
        tiles_.back()->hide();
        wirelessGrid_->removeWidget(tiles_.back());
        tiles_.back()->deleteLater();
        tiles_.pop_back();
    }
    while (tiles_.size() < items.size()) {
        // The new tile's index is the current tile count. The handler keeps this number for good,
        // which works because tiles are added and removed only at the end.
        const int index = static_cast<int>(tiles_.size());
        auto* tile = new WirelessProductTile(tileSize, imageSize, [&s, index] { s.selectWirelessProduct(index); });
        tile->setObjectName(QStringLiteral("ColorPage-wirelessTile-%1").arg(index));
        if (grid) {
            // Two tiles per row: index 4 goes to row 2, column 0 and index 5 to row 2, column 1.
            wirelessGrid_->addWidget(tile, index / 2, index % 2);
        } else {
            wirelessGrid_->addWidget(tile, 0, index);
        }
        tiles_.push_back(tile);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A tile stands for a position, not for a sub-device, so each rebuild gives every tile the
        // item now at its index, together with that item's nickname.
        tiles_[i]->setItem(items[i], QString::fromStdString(s.wirelessNickname(items[i])));
    }
    saturation_->setValue(s.saturation());
    value_->setValue(s.value());
    for (std::size_t i = 0; i < swatches_.size(); ++i) {
        // An exact comparison: the ring appears only when the state's hue equals a swatch's value.
        // A hue between two swatches leaves them all without a ring.
        const bool current = ColorPageState::swatchHues()[i] == s.hue();
        swatches_[i]->setRing(current ? theme::kWhite : theme::kTransparent, scaleWidthPx(4));
    }
    showPresets();
    // Both buttons act on the selected preset, so they disappear when the list is empty.
    saveDelete_->setVisible(!s.presets().empty());
}

// ---------------------------------------------------------------- sync page

SyncPage::SyncPage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<SyncPageState>(context.language, context.scheduler,
                                               ModePageServices::from(context.services)),
               parent) {
    setObjectName("SyncPage");
    auto& s = syncState();
    // Created first, so that the controls made after it lie above it in Qt's stacking order.
    picture_ = new ModeIllustrationView(this);
    picture_->setObjectName("SyncPage-illustration");
    std::vector<QString> icons;
    // The icons follow the order of speedOptions(). rebuildView builds the labels from the same
    // list, which keeps icon, label and the index reported on a tap together.
    for (const auto& option : speedOptions()) icons.push_back(QString::fromLatin1(option.icon));
    speeds_ = new SpeedPicker(SpeedPicker::Arrangement::panelColumn, icons, [&s](int i) { s.onSyncSpeedSelected(i); },
                              this);
    switch_ = new ToggleSwitch(s.musicSync().on(), [&s](bool on) { s.onSyncMusicSwitch(on); }, this);
    switch_->setObjectName("SyncPage-musicSync");
    switchTitle_ = textLabel(this, bodyTextSize());
    switchNote_ = textLabel(this, smallTextSize(), theme::kSecondaryText);
    switchNote_->setAlignment(Qt::AlignRight);
    MySliderOptions options;
    options.width = scaleWidth(320);
    options.height = scaleHeight(15);
    options.min = kMinSyncBrightness;
    options.max = kMaxSyncBrightness;
    options.value = s.brightnessPercent();
    options.iconPath = "assets/images/brightness.png";
    options.onChanged = [&s](double v) { s.onSyncBrightnessChanged(v); };
    options.onChangeEnd = [&s](double v) { s.onSyncBrightnessChangeEnd(v); };
    slider_ = new MySlider(options, context.scheduler, this);
    slider_->setObjectName("SyncPage-brightness");
    // Lets the state replay the entrance of the speed list without knowing the widget. The page
    // must still exist when the state calls it.
    s.setReplaySpeedListAnimation([this] { speeds_->column()->replayEntranceAnimation(); });
    rebuildView();
}

void SyncPage::rebuildView() {
    auto& s = syncState();
    const auto& choice = s.illustration();
    // A fade starts only when the opacity differs from the last one asked for, so a rebuild for
    // another reason does not restart the blink.
    picture_->showPictures(s.pictureLayers(), s.blink().opacity(), s.blink().fadeMs());
    speeds_->showSelection(s.selectedSpeedIndex());
    std::vector<QString> labels;
    for (const auto& option : speedOptions()) labels.push_back(textOf(s, option.labelKey));
    speeds_->setLabels(labels);
    switch_->setOn(s.musicSync().on());
    switchTitle_->setText(textOf(s, "syncBtnText1"));
    switchNote_->setText(textOf(s, "syncBtnText2"));
    // No layout manages this page. The labels take the size of their new text here, because the
    // positions below are worked out from their widths and heights.
    switchTitle_->adjustSize();
    switchNote_->adjustSize();
    // Right column: the speed panel 200 from the top and 155 from the right, the
    // music block 130 from the bottom; the slider left of it.
    const int right = width() - scaleWidthPx(155);
    speeds_->move(right - speeds_->width(), scaleHeightPx(200));
    const int bottom = height() - scaleHeightPx(130);
    // The music block is stacked upwards from its bottom edge: the note first, the title 10 above
    // it, the switch 20 above the title. Each step reads the place of the one before, so the order
    // matters.
    switchNote_->move(right - switchNote_->width(), bottom - switchNote_->height());
    switchTitle_->move(right - switchTitle_->width(), switchNote_->y() - scaleHeightPx(10) - switchTitle_->height());
    switch_->move(right - switch_->width(), switchTitle_->y() - scaleHeightPx(20) - switch_->height());
    slider_->setValue(s.brightnessPercent());
    // The slider stands on its bottom edge, so its height has to be final before it is moved.
    slider_->adjustSize();
    slider_->move(scaleWidthPx(choice.linkPicture ? 465 : 580), bottom - slider_->height());
    // The picture takes the room below the title bar, left of the right column
    // and above the slider.
    const int gap = scaleWidthPx(20);
    // The leftmost edge of the column. The texts vary in width with the language, so any of the
    // four widgets may be the one that reaches furthest left.
    const int column = std::min({speeds_->x(), switch_->x(), switchTitle_->x(), switchNote_->x()});
    // This comes last because it reads the final places of the controls. If they leave no room,
    // placeDrawingIn falls back to the design box at the top left.
    picture_->placeDrawingIn(QRect(QPoint(0, scaleHeightPx(kTitleBarDesignHeight)), QPoint(column - gap, slider_->y() - gap)));
}

// ---------------------------------------------------------------- movie page

MoviePage::MoviePage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<MoviePageState>(context.language, context.scheduler,
                                                ModePageServices::from(context.services)),
               parent) {
    setObjectName("MoviePage");
    auto& s = movieState();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, scaleHeightPx(270), 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(scaleWidthPx(50));
    // This stretch and the one after the buttons share the spare width, which centres the row.
    row->addStretch(1);
    for (std::size_t i = 0; i < MoviePageState::aspects().size(); ++i) {
        const auto& aspect = MoviePageState::aspects()[i];
        auto* button = new QPushButton(QString::fromLatin1(aspect.label), this);
        button->setObjectName(QStringLiteral("MoviePage-aspect-%1").arg(i));
        button->setFixedSize(scaleWidthPx(aspect.buttonWidth), scaleHeightPx(MoviePageState::kButtonHeight));
        button->setFont(theme::font(titleTextSize(), QFont::DemiBold));
        button->setCursor(Qt::PointingHandCursor);
        // Each handler gets its own copy of the index, since the loop variable is gone by the time
        // of a tap.
        const int index = static_cast<int>(i);
        connect(button, &QPushButton::clicked, this, [&s, index] { s.selectMovieAspect(index); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    rebuildView();
}

void MoviePage::rebuildView() {
    auto& s = movieState();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool selected = static_cast<int>(i) == s.aspectIndex();
        // The file name holds the state and the aspect's index: with index 1 selected, the second
        // button shows movie_select_1.png and the first movie_unselect_0.png.
        const QString image = QStringLiteral("assets/images/movie_%1_%2.png").arg(selected ? "select" : "unselect").arg(i);
        const QPixmap picture = assetImage(image);
        // The cast relies on the constructor, which puts nothing but QPushButtons in this list.
        auto* button = static_cast<QPushButton*>(buttons_[i]);
        // With a picture, the picture itself shows the selection and replaces the label. Without
        // one the button keeps its text and the selection is shown by the box style.
        if (!picture.isNull()) {
            button->setText({});
            // Stretched to the button: the scale differs across and down.
            button->setIcon(QIcon(picture.scaled(button->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            button->setIconSize(button->size());
            button->setStyleSheet(theme::bareButtonStyle());
        } else {
            button->setStyleSheet(theme::choiceBoxStyle(selected, scaleWidthPx(4)));
        }
    }
}

// ---------------------------------------------------------------- white page

WhitePage::WhitePage(PageContext& context, QWidget* parent)
    : PageView(std::make_unique<WhitePageState>(context.language, context.scheduler,
                                                ModePageServices::from(context.services)),
               parent) {
    setObjectName("WhitePage");
    auto& s = whiteState();
    picture_ = new ModeIllustrationView(this);
    picture_->setObjectName("WhitePage-illustration");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(scaleWidthPx(510), 0, 0, scaleHeightPx(65));
    // The spare height goes above the block, so the presets and the slider stay at the bottom of
    // the page.
    outer->addStretch(1);
    auto* block = new QVBoxLayout;
    auto* presets = new QHBoxLayout;
    presets->setSpacing(scaleWidthPx(140));
    presets->addStretch(1);
    for (std::size_t i = 0; i < WhitePageState::presets().size(); ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(scaleHeightPx(10));
        auto* button = new RoundButton(scaleHeightPx(55), this);
        button->setObjectName(QStringLiteral("WhitePage-preset-%1").arg(i));
        button->setIcon(QString::fromLatin1(WhitePageState::presets()[i].icon));
        const int index = static_cast<int>(i);
        // The handler passes the position in presets(), the same index by which rebuildView later
        // finds the button to highlight.
        connect(button, &QAbstractButton::clicked, this, [&s, index] { s.selectWhitePreset(index, true); });
        auto* label = textLabel(this, smallTextSize());
        label->setAlignment(Qt::AlignHCenter);
        cell->addWidget(button, 0, Qt::AlignHCenter);
        cell->addWidget(label, 0, Qt::AlignHCenter);
        presets->addLayout(cell);
        // Buttons and labels are added in pairs, so one index serves both lists in rebuildView.
        buttons_.push_back(button);
        labels_.push_back(label);
    }
    presets->addStretch(1);
    block->addLayout(presets);
    block->addSpacing(scaleHeightPx(50));
    MySliderOptions options;
    options.width = scaleWidth(320);
    options.height = scaleHeight(60);
    options.min = WhitePageState::kMinBrightness;
    options.max = WhitePageState::kMaxBrightness;
    options.value = s.brightness();
    options.iconPath = "assets/images/brightness.png";
    options.onChanged = [&s](double v) { s.setWhiteBrightness(v, true); };
    options.onChangeEnd = [&s](double v) { s.endBrightnessDrag(v); };
    slider_ = new MySlider(options, context.scheduler, this);
    slider_->setObjectName("WhitePage-brightness");
    block->addWidget(slider_, 0, Qt::AlignHCenter);
    auto* blockRow = new QHBoxLayout;
    blockRow->addLayout(block);
    // Takes the width left over on the right, so the block stays at the left margin.
    blockRow->addStretch(1);
    outer->addLayout(blockRow);
    rebuildView();
}

void WhitePage::rebuildView() {
    auto& s = whiteState();
    // This picture does not blink: full opacity and no fade time show it at once.
    picture_->showPictures(s.pictureLayers(), 1.0, 0);
    // Keeps the picture beneath the controls, whose places it may overlap.
    picture_->lower();
    // The controls sit under the computer's screen, a little further right in
    // the link picture.
    layout()->setContentsMargins(scaleWidthPx(s.illustration().linkPicture ? 520 : 510), 0, 0, scaleHeightPx(65));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The accent colour marks the current preset. An index that matches no button leaves them
        // all grey.
        buttons_[i]->setFill(static_cast<int>(i) == s.presetIndex() ? theme::kAccent : theme::kGrey);
        labels_[i]->setText(textOf(s, WhitePageState::presets()[i].labelKey));
    }
    slider_->setValue(s.brightness());
    // Runs after the margins and the labels are set, since both can move the buttons that limit
    // the picture.
    placePicture();
}

void WhitePage::placePicture() {
    // The picture takes the room below the title bar and above the presets.
    if (buttons_.empty()) return;
    // Changed margins and texts normally take effect only when the event loop runs. Activating the
    // layout now makes the y position read below the current one.
    layout()->activate();
    const int top = scaleHeightPx(kTitleBarDesignHeight);
    // The room ends 20 design pixels above the preset buttons. At scale 1, with the buttons at y
    // 820 and a top of 60, it is 740 high.
    picture_->placeDrawingIn(QRect(0, top, width(), buttons_.front()->y() - scaleHeightPx(20) - top));
}

}  // namespace luxa::pages
