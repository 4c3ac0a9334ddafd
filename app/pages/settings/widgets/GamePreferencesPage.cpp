/*
 * Shows one card for each entry of GamePreferencesState and passes the user's input on to that
 * state, which holds the data. The constructor builds the fixed parts once and ends in
 * rebuildView, which has the state rebuild its list, remakes the cards if the sequence of
 * executable names has changed, and then refreshes texts, switches and dropdowns in place. Cards
 * and entries are tied by position: entries_[i] must belong to s.entries()[i], because a card's
 * callbacks carry that index back to the state.
 */
#include "pages/settings/widgets/GamePreferencesPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

// The widest an executable's name is shown in its card, before the scale.
constexpr double kExeNameWidth = 900;

// Takes a translation key, not the text itself; fromStdString reads the translation as UTF-8.
QString textOf(GamePreferencesState& state, const char* key) {
    return QString::fromStdString(state.language().translate(key));
}

}  // namespace

// The new state is handed to the PageView base and read back from it under its full type, so
// state_ points at the same object and is not a second owner.
GamePreferencesPage::GamePreferencesPage(PageContext& context, GamePreferencesParts parts, QWidget* parent)
    : PageView(std::make_unique<GamePreferencesState>(context, std::move(parts)), parent),
      state_(static_cast<GamePreferencesState*>(&state())) {
    setObjectName("GamePreferencesPage");
    // The callback is stored before the list is made, hence its null check.
    state_->setReplayListAnimation([this] {
        if (list_ != nullptr) list_->replayEntranceAnimation();
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, scaleHeightPx(135), scaleWidthPx(60), 0);
    auto* card = settingsPanel(this, 1260, 800, theme::kPanel);
    outer->addWidget(card, 0, Qt::AlignRight | Qt::AlignTop);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(scaleWidthPx(40), scaleHeightPx(30), scaleWidthPx(40), scaleHeightPx(10));
    column->setSpacing(0);
    title_ = textLabel(card, bodyTextSize(), theme::kWhite, QFont::Bold);
    column->addWidget(title_);
    column->addSpacing(scaleHeightPx(10));
    subtitle_ = textLabel(card, mediumTextSize(), theme::kSecondaryText);
    column->addWidget(subtitle_);
    column->addSpacing(scaleHeightPx(35));
    add_ = primaryTextButton(bodyTextSize(), textOf(*state_, "addGame"), guarded([this] { state_->addGameExecutable(); }), card);
    add_->setObjectName("addGame");
    add_->setFixedSize(scaleWidthPx(330), scaleHeightPx(50));
    column->addWidget(add_, 0, Qt::AlignLeft);
    column->addSpacing(scaleHeightPx(50));
    AnimatedItemListOptions options;
    options.spacing = scaleHeight(15);
    options.animation = ListViewAnimation::rightToCenter;
    // The list starts empty and the rebuildView call at the end adds the cards. With no entries
    // the comparison there finds 0 equal to 0, so nothing is reloaded and the list stays empty.
    list_ = new AnimatedItemList({}, options, card);
    list_->setObjectName("gamePreferenceList");
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretch 1 gives the list the card height that the title, subtitle and button leave over.
    column->addWidget(list_, 1);
    rebuildView();
}

// Refills the box and selects the game with the given id. Clearing, adding and selecting all
// change the current index, so signals are blocked until the method returns. Each item carries the
// game's id as its data, which the handler in entryView reads back.
void GamePreferencesPage::fillGames(QComboBox& box, int gameModeId) const {
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const auto& game : state_->games()) box.addItem(QString::fromStdString(game.name), game.id);
    box.setCurrentIndex(state_->gameIndexOfId(gameModeId));
}

// Builds the card of one entry and appends its EntryView to entries_, so it has to be called in
// index order, starting from an emptied vector. The card is made without a parent; rebuildView
// hands it to the list.
QWidget* GamePreferencesPage::entryView(std::size_t index) {
    const model::GamePreference& entry = state_->entries()[index];
    auto* card = settingsPanel(nullptr, 1180, 240, theme::kBackground);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(scaleWidthPx(30), scaleHeightPx(15), scaleWidthPx(15), scaleHeightPx(15));
    auto* column = new QVBoxLayout;
    column->setSpacing(scaleHeightPx(20));
    row->addLayout(column, 1);

    auto* head = new QHBoxLayout;
    head->setSpacing(scaleWidthPx(20));
    auto* icon = new QLabel(card);
    icon->setFixedSize(scaleWidthPx(35), scaleHeightPx(35));
    icon->setScaledContents(true);
    // With an empty path the label stays blank but keeps its 35 x 35 slot, so the names still line
    // up between cards.
    if (!entry.exeImgPath.empty()) icon->setPixmap(QPixmap(QString::fromStdString(entry.exeImgPath)));
    head->addWidget(icon);
    auto* name = textLabel(card, bodyTextSize(), theme::kWhite, QFont::Bold);
    // A file name may be as long as the stores keep: elided, so the card keeps its width.
    name->setText(name->fontMetrics().elidedText(QString::fromStdString(entry.exeName), Qt::ElideMiddle,
                                                 scaleWidthPx(kExeNameWidth)));
    head->addWidget(name, 1);
    column->addLayout(head);

    EntryView view;
    // Keeps the full name rather than the elided one, since rebuildView compares it with the
    // state's names.
    view.exeName = entry.exeName;
    auto* autoRow = new QHBoxLayout;
    autoRow->setSpacing(scaleWidthPx(20));
    view.autoText = textLabel(card, mediumTextSize(), theme::kWhite);
    // accentThenWhite returns HTML spans, which need the rich text format.
    view.autoText->setTextFormat(Qt::RichText);
    view.autoText->setWordWrap(true);
    view.autoText->setFixedSize(scaleWidthPx(900), scaleHeightPx(52));
    autoRow->addWidget(view.autoText);
    // The index is captured by value and stays right because a changed name sequence remakes every
    // card. With a, b, c and b removed, c gets a new card whose callbacks carry 1 instead of 2.
    view.autoGame = new ToggleSwitch(entry.isAutoGame, guarded([this, index](bool value) { state_->setAutoGame(index, value); }),
                                     card);
    view.autoGame->setObjectName("autoGame");
    autoRow->addWidget(view.autoGame);
    autoRow->addStretch(1);
    column->addLayout(autoRow);

    auto* lower = new QHBoxLayout;
    // Created without items or a callback: fillGames supplies the items and the connection below
    // handles the choice.
    auto* game = new DropdownSelector(QString(), {}, {}, scaleWidth(340), scaleHeight(50), theme::kAccent, card);
    game->setObjectName("gameDropdown");
    fillGames(*game, entry.gameModeId);
    // The choice goes by the game's id: two games may share a name.
    connect(game, &QComboBox::activated, this, [this, index, game](int chosen) {
        runInput(this, state_->language(), [&] { state_->chooseGame(index, game->itemData(chosen).toInt()); });
    });
    view.game = game;
    lower->addWidget(game);
    lower->addStretch(1);
    view.audio = textLabel(card, mediumTextSize(), theme::kWhite);
    view.audio->setFixedSize(scaleWidthPx(90), scaleHeightPx(30));
    lower->addWidget(view.audio);
    lower->addSpacing(scaleWidthPx(10));
    view.musicSync = new ToggleSwitch(entry.isMusicSync,
                                      guarded([this, index](bool value) { state_->setMusicSync(index, value); }), card);
    view.musicSync->setObjectName("musicSync");
    lower->addWidget(view.musicSync);
    lower->addSpacing(scaleWidthPx(60));
    column->addLayout(lower);

    auto* remove = new QPushButton(card);
    remove->setObjectName("deleteGame");
    remove->setCursor(Qt::PointingHandCursor);
    remove->setFlat(true);
    remove->setIcon(QIcon(assetImage("assets/images/app_close.png")));
    remove->setIconSize(QSize(scaleWidthPx(25), scaleHeightPx(25)));
    remove->setStyleSheet(theme::bareButtonStyle());
    connect(remove, &QPushButton::clicked, this, guarded([this, index] { state_->deleteGamePreference(index); }));
    row->addWidget(remove, 0, Qt::AlignTop);
    entries_.push_back(view);
    return card;
}

// Also serves as the refresh after a change, so cards are kept where possible. Does nothing until
// the list exists.
void GamePreferencesPage::rebuildView() {
    if (list_ == nullptr) return;
    GamePreferencesState& s = *state_;
    s.rebuildGamePreferenceList();
    title_->setText(textOf(s, "gamePreference"));
    subtitle_->setText(textOf(s, "gamePreferenceText"));
    add_->setText(textOf(s, "addGame"));

    // The sizes are compared first, so the loop cannot read past the state's entries. Order counts
    // as well: a, b against b, a differs at position 0 and remakes both cards.
    bool sameEntries = entries_.size() == s.entries().size();
    for (std::size_t i = 0; sameEntries && i < entries_.size(); ++i) {
        sameEntries = entries_[i].exeName == s.entries()[i].exeName;
    }
    if (!sameEntries) {
        // The old views go later (deleteLater): one of them may be the sender.
        entries_.clear();
        std::vector<ListItem> items;
        // entryView also appends to entries_, which was cleared above, so position i again matches
        // entry i.
        for (std::size_t i = 0; i < s.entries().size(); ++i) items.push_back({s.entries()[i].exeName, entryView(i)});
        list_->reloadAllItems(std::move(items));
    }
    const QString autoText = accentThenWhite(textOf(s, "autoOn1"), textOf(s, "autoOn2"));
    // Runs for kept and new cards alike. A kept card gets its switches and game from the state
    // here, as its name alone does not tell whether they changed.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& entry = s.entries()[i];
        EntryView& view = entries_[i];
        view.autoText->setText(autoText);
        view.audio->setText(textOf(s, "audio"));
        view.autoGame->setOn(entry.isAutoGame);
        view.musicSync->setOn(entry.isMusicSync);
        fillGames(*view.game, entry.gameModeId);
    }
}

}  // namespace luxa::pages
