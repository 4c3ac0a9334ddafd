/*
 * Builds three cards of preferences and a reset button over a GeneralPreferencesState, which
 * receives each switch, language and reset action. The constructor creates the widgets once
 * through the card methods, then calls rebuildView to fill in the translated texts and current
 * values. Later rebuilds reuse the same widgets. The cards and rebuildView share the arrays
 * switches_ and rowTexts_, indexed by the numeric value of GeneralSwitch, and kRows must follow
 * the same order.
 */
#include "pages/settings/widgets/GeneralPreferencesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "pages/settings/widgets/SettingsLook.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/GridViews.h"
#include "shell/controls/TextLabel.h"
#include "shell/controls/ToggleSwitch.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Widths in design pixels, before scaling. A card's side margins of 50 leave 1160 of the 1260; the
// row text takes 920 and the gap to the switch 30, so 210 remain for the switch and the stretch
// after it.
constexpr double kColumnWidth = 1260;
constexpr double kRowTextWidth = 920;

// Holds translation keys, not texts. An empty blue key makes rebuildView show the white text
// alone.
struct RowTexts {
    const char* blue;   // "" for the background rows
    const char* white;
};

// The rows in GeneralSwitch order.
constexpr std::array<RowTexts, kGeneralSwitchCount> kRows{{
    {"systemStartAppBlueText", "systemStartAppWhiteText"},
    {"lightSyncsBlueText", "lightSyncsWhiteText"},
    {"lightOnAppBlueText", "lightOnAppWhiteText"},
    {"lightOffAppBlueText", "lightOffAppWhiteText"},
    {"trayBlueText", "trayWhiteText"},
    {"", "backgroundLightingGame"},
    {"", "backgroundLightingVideo"},
}};

// Looks the key up in the state's language and reads the result as UTF-8.
QString textOf(GeneralPreferencesState& state, const char* key) {
    return QString::fromStdString(state.language().translate(key));
}

}  // namespace

// The state is created for the PageView base and state_ points at that same object. It has to be
// set before the body runs, because the card methods read switch values from it.
GeneralPreferencesPage::GeneralPreferencesPage(PageContext& context, GeneralPreferencesParts parts, QWidget* parent)
    : PageView(std::make_unique<GeneralPreferencesState>(context, std::move(parts)), parent),
      state_(static_cast<GeneralPreferencesState*>(&state())) {
    state_->setReplayListAnimation([this] {
        if (list_ != nullptr) list_->replayEntranceAnimation();
    });
    setObjectName("GeneralPreferencesPage");

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(theme::transparentScrollStyle());
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, scaleHeightPx(115), scaleWidthPx(60), scaleHeightPx(30));
    column->setSpacing(0);

    // The card methods also set the label, dropdown and switch members that rebuildView fills, so
    // they must run before the call at the end. The cards have no parent yet; they are handed to
    // the list.
    std::vector<ListItem> cards{{"language", languageCard()}, {"behaviour", behaviourCard()},
                                {"background", backgroundCard()}};
    AnimatedItemListOptions options;
    options.spacing = scaleHeight(15);
    options.animation = ListViewAnimation::rightToCenter;
    list_ = new AnimatedItemList(std::move(cards), options, content);
    list_->setFixedSize(scaleWidthPx(kColumnWidth), scaleHeightPx(870));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(list_, 0, Qt::AlignRight);
    column->addSpacing(scaleHeightPx(10));
    auto* reset = primaryTextButton(bodyTextSize(), textOf(*state_, "resetDefault"), [this] { state_->resetPreferences(); },
                                    content);
    reset->setObjectName("resetDefault");
    reset->setFixedSize(scaleWidthPx(400), scaleHeightPx(50));
    reset_ = reset;
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(reset);
    // Lines the button's left edge up with the list's, apart from rounding: 400 for the button and
    // 860 of space make up the list's width of 1260, and the stretch in front pushes both to the
    // right.
    resetRow->addSpacing(scaleWidthPx(kColumnWidth - 400));
    column->addLayout(resetRow);
    column->addStretch(1);
    rebuildView();
}

// Creates the dropdown without items; rebuildView fills it. A choice reaches the state as the
// item's text, not as an index.
QWidget* GeneralPreferencesPage::languageCard() {
    auto* card = settingsPanel(nullptr, kColumnWidth, 135, theme::kPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(scaleWidthPx(50), scaleHeightPx(20), scaleWidthPx(50), scaleHeightPx(15));
    languageTitle_ = textLabel(card, bodyTextSize(), theme::kWhite, QFont::Bold);
    layout->addWidget(languageTitle_);
    auto* row = new QHBoxLayout;
    languageHint_ = textLabel(card, mediumTextSize(), theme::kSecondaryText);
    row->addWidget(languageHint_);
    row->addStretch(1);
    languages_ = new DropdownSelector(QString(), {}, [this](const QString& text) {
        state_->changeLanguage(text.toStdString());
    }, scaleWidth(380), scaleHeight(50), theme::kGrey, card);
    languages_->setObjectName("languageDropdown");
    row->addWidget(languages_);
    layout->addLayout(row);
    return card;
}

// Places a text widget and its switch on one line and records the switch under its enum value,
// where rebuildView and switchOf find it. The text may be a label or a box holding several
// widgets; its size is fixed here so that the switches of all rows stand in one column.
QWidget* GeneralPreferencesPage::switchRow(QWidget* parent, GeneralSwitch row, QWidget* text, double textWidth,
                                           double height) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleWidthPx(30));
    text->setFixedSize(scaleWidthPx(textWidth), scaleHeightPx(height));
    layout->addWidget(text);
    auto* toggle = new ToggleSwitch(state_->isOn(row), [this, row](bool value) { state_->toggle(row, value); }, line);
    toggle->setObjectName(QString("switch-%1").arg(static_cast<int>(row)));
    switches_[static_cast<std::size_t>(row)] = toggle;
    layout->addWidget(toggle);
    layout->addStretch(1);
    return line;
}

// Of the height of 430, the margins take 40, the five rows 300 and the five gaps 40, which leaves
// 50 for the title. Another row would need a taller card.
QWidget* GeneralPreferencesPage::behaviourCard() {
    auto* card = settingsPanel(nullptr, kColumnWidth, 430, theme::kPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(scaleWidthPx(50), scaleHeightPx(20), scaleWidthPx(50), scaleHeightPx(20));
    layout->setSpacing(scaleHeightPx(8));
    behaviourTitle_ = textLabel(card, bodyTextSize(), theme::kWhite, QFont::Bold);
    layout->addWidget(behaviourTitle_);
    for (GeneralSwitch row : {GeneralSwitch::systemStart, GeneralSwitch::lightSyncs, GeneralSwitch::lightOn,
                              GeneralSwitch::lightOff, GeneralSwitch::tray}) {
        auto* text = textLabel(card, mediumTextSize(), theme::kWhite);
        // These rows have a blue part, so their text arrives as HTML from accentThenWhite.
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        rowTexts_[static_cast<std::size_t>(row)] = text;
        layout->addWidget(switchRow(card, row, text, kRowTextWidth, 60));
    }
    return card;
}

// Of the height of 282, the margins take 35, the space under the title 15 and the two rows with
// their gaps 130, which leaves 102 for the title and the explanation.
QWidget* GeneralPreferencesPage::backgroundCard() {
    auto* card = settingsPanel(nullptr, kColumnWidth, 282, theme::kPanel);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(scaleWidthPx(50), scaleHeightPx(20), scaleWidthPx(50), scaleHeightPx(15));
    layout->setSpacing(0);
    backgroundTitle_ = textLabel(card, bodyTextSize(), theme::kWhite, QFont::Bold);
    layout->addWidget(backgroundTitle_);
    layout->addSpacing(scaleHeightPx(15));
    backgroundText_ = textLabel(card, smallTextSize(), theme::kSecondaryText);
    backgroundText_->setWordWrap(true);
    layout->addWidget(backgroundText_);
    const std::array<std::pair<GeneralSwitch, const char*>, 2> rows{
        {{GeneralSwitch::gameLight, "assets/images/game_icon.png"},
         {GeneralSwitch::videoLight, "assets/images/video_icon.png"}}};
    for (const auto& [row, icon] : rows) {
        layout->addSpacing(scaleHeightPx(10));
        // The icon and label share one box, which switchRow treats as the row's text. Of its 920
        // the icon takes 50 and the gap 25, so the label gets 845.
        auto* box = new QWidget(card);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->setSpacing(scaleWidthPx(25));
        auto* image = new QLabel(box);
        image->setFixedSize(scaleWidthPx(50), scaleHeightPx(35));
        image->setScaledContents(true);
        image->setPixmap(assetImage(icon));
        boxRow->addWidget(image);
        auto* text = textLabel(box, mediumTextSize(), theme::kWhite);
        rowTexts_[static_cast<std::size_t>(row)] = text;
        boxRow->addWidget(text, 1);
        layout->addWidget(switchRow(card, row, box, kRowTextWidth, 55));
    }
    layout->addStretch(1);
    return card;
}

// Refreshes the existing widgets from the state and creates none. It returns early until
// languageCard has made the dropdown.
void GeneralPreferencesPage::rebuildView() {
    if (state_ == nullptr || languages_ == nullptr) return;
    GeneralPreferencesState& s = *state_;
    s.buildLanguageItems();
    {
        // Clearing and refilling change the current index, which must not be announced as a choice
        // by the user. The inner scope ends the blocking as soon as the box is filled.
        const QSignalBlocker quiet(languages_);
        languages_->clear();
        for (const auto& item : s.languageItems()) languages_->addItem(QString::fromStdString(item));
        languages_->setCurrentText(QString::fromStdString(s.shownLanguageItem()));
    }
    languageTitle_->setText(textOf(s, "language"));
    languageHint_->setText(textOf(s, "selectLanguage"));
    behaviourTitle_->setText(textOf(s, "appBehavior"));
    backgroundTitle_->setText(textOf(s, "backgroundLighting"));
    backgroundText_->setText(textOf(s, "backgroundLightingText"));
    for (std::size_t i = 0; i < kGeneralSwitchCount; ++i) {
        const auto row = static_cast<GeneralSwitch>(i);
        if (rowTexts_[i] != nullptr) {
            const QString white = textOf(s, kRows[i].white);
            // For the tray row this joins a bold accent part and a white part; for the game row
            // the blue key is empty, so the translation is set as it is.
            rowTexts_[i]->setText(*kRows[i].blue != '\0' ? accentThenWhite(textOf(s, kRows[i].blue), white) : white);
        }
        if (switches_[i] != nullptr) switches_[i]->setOn(s.isOn(row));
    }
    // reset_ is held as a QWidget, and the cast gives null for a null pointer too, so the text is
    // skipped if there is no button.
    if (auto* reset = qobject_cast<QPushButton*>(reset_)) reset->setText(textOf(s, "resetDefault"));
}

}  // namespace luxa::pages
