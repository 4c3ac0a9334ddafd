/*
 * Draws the page from its GamePageState and sends taps and hovers back to it; the state in turn
 * reaches the widgets through the view hooks set in the constructor. A rebuild updates the game
 * list and the music block where they stand but makes the speed row and the edit and delete row
 * anew, then lays everything out again. The game operations are shared by the state, this page and
 * the game key page opened over it. Scrolling to the selected game waits for the event loop,
 * because item positions are not settled during a rebuild.
 */
#include "pages/games/GamePage.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/games/GameKeyDiyPage.h"
#include "pages/games/ProgramGameModeOps.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/controls/Buttons.h"
#include "shell/controls/SpeedPicker.h"
#include "shell/controls/TextLabel.h"
#include "shell/controls/ToggleSwitch.h"
#include "shell/dialogs/DialogService.h"
#include "shell/dialogs/Toast.h"
#include "shell/elevation/AdminTipDialog.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/titlebar/TitleBar.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {


// The game list, in design pixels: three games show at once.
constexpr double kGameItemWidth = 180;
constexpr double kGameItemHeight = 125;
constexpr double kGameGap = 40;
// One item and the gap after it, 125 + 40, so that a whole number of rows makes the list's height.
constexpr double kGameRowHeight = 165;
constexpr int kGamesShown = 3;

QWidget* iconButton(const QString& image, const QString& fallback, int w, int h, const char* name,
                    std::function<void()> onTap, QWidget* parent) {
    return shell::imageButton(image, fallback, QSize(w, h), name, std::move(onTap), parent);
}

}  // namespace

// One game: its picture in a circle ringed as the state says (selected,
// under the pointer), its name under it.
class GamePage::GameItem final : public QAbstractButton {
public:
    explicit GameItem(GamePageState& state) : state_(state) {
        setFixedSize(sizeHint());
        setCursor(Qt::PointingHandCursor);
        // The index is read at the click, so an item given another game by showGame() taps the one
        // it shows now.
        connect(this, &QAbstractButton::clicked, this, [this] { state_.tapGame(index_); });
    }

    // Shows the game at `index` of the merged list (its picture goes by position).
    void showGame(int index, const model::GameModel& game) {
        // The picture is loaded only when the position changes; index_ starts at -1, so the first
        // call loads it. The name is taken each time, as an edited game can keep its position.
        if (index != index_) picture_ = assetImage(QStringLiteral("assets/images/game_%1.png").arg(index));
        index_ = index;
        name_ = QString::fromStdString(game.name);
        setObjectName(QStringLiteral("gameItem%1").arg(index));
        update();
    }
    QSize sizeHint() const override { return {scaleWidthPx(kGameItemWidth), scaleHeightPx(kGameItemHeight)}; }

protected:
    void enterEvent(QEnterEvent*) override {
        // The hover is kept in the state, not in the item, and paintEvent() reads it back from
        // there to choose the ring.
        state_.hoverGame(index_, true);
        update();
    }
    void leaveEvent(QEvent*) override {
        state_.hoverGame(index_, false);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = scaleHeight(85);
        // The ring's pen is 5 wide and centred on the circle's edge, so the 2.5 offset keeps its
        // upper half inside the widget.
        const QRectF circle((width() - d) / 2, 2.5, d, d);
        QPainterPath clip;
        clip.addEllipse(circle);
        p.save();
        p.setClipPath(clip);
        if (!picture_.isNull()) {
            // Expanding fills the circle on both sides and leaves the excess to the clip: for a
            // circle of 85, a 200x100 picture becomes 170x85.
            const QPixmap scaled =
                picture_.scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawPixmap(circle.topLeft(), scaled);
        } else {
            p.fillRect(circle, QColor::fromRgba(theme::kGrey));
            p.setPen(Qt::white);
            p.setFont(theme::font(d * 0.4, QFont::Bold));
            p.drawText(circle, Qt::AlignCenter, name_.left(1).toUpper());
        }
        // Ends the clip before the ring and the name are drawn; otherwise the ring's outer half
        // and the whole name would be cut away.
        p.restore();
        // Selection wins over hover, so the selected game keeps its white ring under the pointer.
        const QRgb ring = index_ == state_.selectedGame()  ? theme::kWhite
                          : index_ == state_.hoveredGame() ? theme::kHoverRing
                                                           : theme::kTransparent;
        p.setPen(QPen(theme::color(ring), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.setFont(theme::font(mediumTextSize()));
        p.drawText(QRectF(0, circle.bottom() + scaleHeight(10), width(), height() - circle.bottom()),
                   Qt::AlignHCenter | Qt::AlignTop, name_);
    }

private:
    GamePageState& state_;
    int index_ = -1;
    QString name_;
    QPixmap picture_;
};

namespace {
// Fills the caller's pointer when it is empty and returns the raw one. It takes a reference
// because the base class is constructed before the members: the state needs the operations first,
// and ops_ takes over the same object afterwards. Moving the unique_ptr leaves the object's
// address unchanged, so the state's pointer stays good.
GameModeOps* ensureOps(PageContext& context, std::unique_ptr<GameModeOps>& ops) {
    if (ops == nullptr) ops = std::make_unique<ProgramGameModeOps>(context);
    return ops.get();
}
}  // namespace

GamePage::GamePage(PageContext& context, std::unique_ptr<GameModeOps> ops, QWidget* parent)
    : PageView(std::make_unique<GamePageState>(context.language, context.scheduler, ensureOps(context, ops)), parent),
      context_(context),
      ops_(std::move(ops)),
      dialogs_(context.services.dialogs) {
    setObjectName("GamePage");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBackground));
    setPalette(palette);
    gameState().setViewHooks({.playRemoveAnimation = [this](int index) { playGameRemoval(index); },
                              .openGameKeyEditor = [this](const model::GameModel& game, bool isEdit,
                                                          int index) { openGameKeyEditor(game, isEdit, index); },
                              .openRootTip = [this] { openRootTip(); },
                              .showMessage = [this](const std::string& key) { showMessage(key); },
                              .replayListAnimation = [this] { gameList_->replayEntranceAnimation(); },
                              .reloadAllItems = [this] { reloadGameList(); },
                              .scrollToSelectedGame = [this] { scrollToSelectedGame(); }});
    // Made before the other parts, so they are stacked above the picture where they overlap.
    illustration_ = new ModeIllustrationView(this);
    illustration_->setObjectName("gameIllustration");
    buildGameColumn();
    buildMusicBlock();
    question_ = iconButton("assets/images/question.png", "?", scaleWidthPx(60), scaleHeightPx(60), "rootTipButton",
                           [this] { openRootTip(); }, this);
    // Comes after the column, the music block and the tip button are made, since rebuildParts()
    // uses them without a null check.
    rebuildView();
}

GamePage::~GamePage() = default;

void GamePage::rebuildView() {
    // A null picture means the constructor has not made the parts yet, so there is nothing to
    // redraw.
    if (illustration_ == nullptr) return;
    rebuildParts();
    // Only a page in use opens the tip (a redraw of a page not yet shown does not).
    if (gameState().isMounted()) gameState().scheduleFirstGameTip();
}

void GamePage::rebuildParts() {
    auto& state = gameState();
    illustration_->showPictures(state.pictureLayers(), state.opacity(), state.fadeTimeMs());
    question_->setVisible(!state.elevated());

    // Swaps a row for a fresh one. The old row is hidden at once so the two are not seen together,
    // but deleted later, because the rebuild may have been started by a click inside it. The
    // explicit show is needed because a child added to a visible parent stays hidden until shown.
    const auto replace = [this](QWidget*& slot, QWidget* fresh) {
        if (slot != nullptr) {
            slot->hide();
            slot->deleteLater();
        }
        slot = fresh;
        slot->show();
    };
    showGames();
    replace(speedRow_, buildSpeedRow());
    showMusicBlock();
    replace(editDelete_, buildEditAndDelete());
    // The rows just made are stacked on top of their siblings, so an open game key page has to be
    // lifted above them again.
    editor_.raise();
    // Places the new rows, which still stand at the page's corner; the null event marks a layout
    // without a real resize.
    resizeEvent(nullptr);
}

void GamePage::buildGameColumn() {
    auto* column = new QWidget(this);
    column->setObjectName("gameColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleHeightPx(20));
    AnimatedItemListOptions options;
    options.spacing = scaleHeight(kGameGap);
    options.animation = ListViewAnimation::rightToCenter;
    gameList_ = new AnimatedItemList({}, options, column);
    gameList_->setObjectName("gameList");
    gameList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gameList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gameItems_.emplace(*gameList_);
    // Three games show at once; fewer take only their rows, also once a deleted
    // one has slid out.
    gameItems_->setOnViewCount([this](std::size_t count) {
        // Two games give a list two rows high, five give three rows and the rest is reached by
        // scrolling.
        const int shown = static_cast<int>(std::min<std::size_t>(count, kGamesShown));
        gameList_->setFixedSize(scaleWidthPx(kGameItemWidth), shown * scaleHeightPx(kGameRowHeight));
    });
    layout->addWidget(gameList_, 0, Qt::AlignHCenter);
    addGame_ = iconButton("assets/images/add_btn_2.png", "+", scaleHeightPx(85), scaleHeightPx(85), "addGame",
                          [this] { gameState().addCustomGame(); }, column);
    layout->addWidget(addGame_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    gameColumn_ = column;
}

void GamePage::reloadGameList() {
    auto& state = gameState();
    gameItems_->reload(state.games(), [&state](int index, const model::GameModel& game) {
        auto* item = new GameItem(state);
        item->showGame(index, game);
        return item;
    });
    // No game counts as revealed in the new list, so the next showGames() scrolls to the selection
    // even if it has not changed.
    revealedGame_ = -1;
}

void GamePage::playGameRemoval(int index) { gameItems_->playRemoval(index, gameState().games()); }

void GamePage::showGames() {
    auto& state = gameState();
    const bool inPlace = gameItems_->updateInPlace(
        state.games(), [](GameItem& item, int index, const model::GameModel& game) { item.showGame(index, game); });
    if (!inPlace) reloadGameList();
    addGame_->setVisible(state.showsAddCard());
    gameColumn_->adjustSize();
    // Scrolls only when the selection differs from the last one revealed, so an ordinary rebuild,
    // such as one for a hover, leaves the user's scroll position alone.
    if (state.selectedGame() != revealedGame_) scrollToSelectedGame();
}

void GamePage::scrollToSelectedGame() {
    // Noted before the timer fires, so rebuilds in between do not queue the same scroll again.
    revealedGame_ = gameState().selectedGame();
    // After the list has laid out its items (a list just made has not yet).
    QTimer::singleShot(0, gameList_, [this] {
        // Read again here because the selection or the list may have changed while the call
        // waited; an index that no longer fits is dropped.
        const int index = gameState().selectedGame();
        if (index < 0 || index >= static_cast<int>(gameState().games().size())) return;
        const int row = scaleHeightPx(kGameItemHeight) + scaleHeightPx(kGameGap);
        const int top = index * row;
        const int bottom = top + scaleHeightPx(kGameItemHeight);
        QScrollBar* bar = gameList_->verticalScrollBar();
        const int viewport = gameList_->viewport()->height();
        // Moves the list by the least that shows the whole item. At scale 1 with a viewport of
        // 495, game 4 spans 660 to 785, so from 0 the bar goes to 290; selecting game 1 then, with
        // its top at 165, moves it back to 165. An item already in full view moves nothing.
        if (top < bar->value()) {
            bar->setValue(top);
        } else if (bottom > bar->value() + viewport) {
            bar->setValue(bottom - viewport);
        }
    });
}

QWidget* GamePage::buildSpeedRow() {
    auto& state = gameState();
    std::vector<QString> icons;
    std::vector<QString> labels;
    // Icons and labels are added in the order of speedOptions(), so the index the picker reports
    // can be used on that list to find the rate.
    for (const auto& option : speedOptions()) {
        icons.push_back(QString::fromLatin1(option.icon));
        labels.push_back(QString::fromStdString(state.language().translate(option.labelKey)));
    }
    auto* row = new SpeedPicker(SpeedPicker::Arrangement::row, icons, [&state](int index) {
        state.onGameSpeedSelected(speedOptions()[static_cast<std::size_t>(index)].rate);
    }, this);
    row->setObjectName("speedRow");
    row->onHover = [&state](int index, bool entered) { state.hoverSpeed(index, entered); };
    row->setLabels(labels);
    // The row is new at each rebuild, so the selection and the hover are put back from the state.
    row->showSelection(state.selectedSpeedIndex(), state.hoveredSpeed());
    return row;
}

void GamePage::buildMusicBlock() {
    auto* block = new QWidget(this);
    block->setObjectName("musicBlock");
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Kept from one rebuild to the next, so its knob slides.
    musicSwitch_ = new ToggleSwitch(gameState().musicSync(), [this](bool on) {
        // Redrawn after the toggle's own event.
        QTimer::singleShot(0, this, [this, on] { gameState().onGameMusicSwitch(on); });
    }, block);
    musicSwitch_->setObjectName("musicSwitch");
    layout->addWidget(musicSwitch_, 0, Qt::AlignRight);
    layout->addSpacing(scaleHeightPx(20));
    musicTitle_ = textLabel(block, bodyTextSize());
    musicTitle_->setAlignment(Qt::AlignRight);
    layout->addWidget(musicTitle_, 0, Qt::AlignRight);
    layout->addSpacing(scaleHeightPx(10));
    musicNote_ = textLabel(block, smallTextSize(), theme::kSecondaryText);
    musicNote_->setAlignment(Qt::AlignRight);
    layout->addWidget(musicNote_, 0, Qt::AlignRight);
    musicBlock_ = block;
}

void GamePage::showMusicBlock() {
    auto& state = gameState();
    // The switch follows the state's value, so after a toggle the state did not keep, the next
    // rebuild sets it back.
    musicSwitch_->setOn(state.musicSync());
    musicTitle_->setText(QString::fromStdString(state.language().translate("syncBtnText1")));
    musicNote_->setText(QString::fromStdString(state.language().translate("syncBtnText2")));
    musicBlock_->adjustSize();
}

QWidget* GamePage::buildEditAndDelete() {
    auto* row = new QWidget(this);
    row->setObjectName("editAndDelete");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleWidthPx(15));
    const int size = scaleHeightPx(55);
    if (gameState().showsEditAndDelete()) {
        layout->addWidget(iconButton("assets/images/edit.png", QStringLiteral("\u270E"), size, size, "editGame",
                                     [this] { gameState().editSelectedGame(); }, row));
        layout->addWidget(iconButton("assets/images/delete.png", QStringLiteral("\u2716"), size, size, "deleteGame",
                                     [this] { gameState().deleteSelectedGame(); }, row));
    } else {
        // Without buttons the row keeps the size of one, since resizeEvent() places it by its
        // width and counts its left edge when it measures the picture's room.
        row->setFixedSize(size, size);
    }
    row->adjustSize();
    return row;
}

void GamePage::resizeEvent(QResizeEvent* event) {
    // The event is null when rebuildParts() asks for a layout, and the base class is then left
    // out.
    if (event != nullptr) PageView::resizeEvent(event);
    if (gameColumn_ == nullptr) return;
    const int w = width();
    const int h = height();
    // Parts on the right are placed by their own width, so they must have been sized before this.
    // At scale 1, a column 180 wide on a page 1920 wide starts at 1920 - 110 - 180 = 1630.
    gameColumn_->move(w - scaleWidthPx(110) - gameColumn_->width(), scaleHeightPx(200));
    musicBlock_->move(w - scaleWidthPx(155) - musicBlock_->width(), h - scaleHeightPx(80) - musicBlock_->height());
    speedRow_->move(scaleWidthPx(gameState().linkIllustration() ? 440 : 540),
                    h - scaleHeightPx(80) - speedRow_->height());
    editDelete_->move(w - scaleWidthPx(150) - editDelete_->width(), scaleHeightPx(110));
    question_->move(scaleWidthPx(60), scaleHeightPx(110));
    // The picture takes the room the controls leave: below the title bar,
    // right of "?", left of the right column and above the speed row.
    const int gap = scaleWidthPx(20);
    // The leftmost edge of the three limits the picture. With edges at 1630, 1465 and 1645 and a
    // gap of 20, its right side is set at 1445.
    const int column = std::min({gameColumn_->x(), musicBlock_->x(), editDelete_->x()});
    illustration_->placeDrawingIn(QRect(QPoint(question_->geometry().right() + gap, scaleHeightPx(kTitleBarDesignHeight)),
                                        QPoint(column - gap, speedRow_->y() - gap)));
    editor_.fitToHost();
}

// The cast holds because openGameKeyEditor() is the one place here that opens the overlay, and it
// gives it a GameKeyDiyPage.
GameKeyDiyPage* GamePage::openEditor() const { return static_cast<GameKeyDiyPage*>(editor_.page()); }

void GamePage::openGameKeyEditor(const model::GameModel& game, bool isEdit, int index) {
    // One editor at a time: a second request while one is open is ignored and leaves its edits
    // untouched.
    if (editor_.isOpen()) return;
    // The editor borrows the operations, which stay owned by this page, and gets the closer
    // through which it ends itself and hands back its result.
    editor_.open(new GameKeyDiyPage(context_, ops_.get(), game, isEdit, index, editor_.closer(), this),
                 [this, isEdit, index](bool saved) {
                     // The result is passed on only while this page is shown; isEdit and index are
                     // those of the opening request, not of the selection at closing.
                     if (gameState().isShown()) gameState().onGameEditorClosed(saved, isEdit, index);
                 });
}

void GamePage::openRootTip() {
    DialogModel question =
        gameQuestionDialogModel(context_.language, [this] { gameState().tapRootTipRestart(); }, dialogs_.closer());
    // Answered with one of its buttons only.
    question.closesOnOutsideTap = false;
    dialogs_.open(std::move(question));
}

void GamePage::showMessage(const std::string& key) {
    const auto& language = context_.language;
    // When no dialog could be opened the message still appears, as a toast without the title.
    if (!dialogs_.open(buildStandardDialog(language.translate("gameRestApp"), language.translate(key),
                                           {dialogButton(language.translate("cancel"), theme::kAccent,
                                                         dialogs_.closer())}))) {
        showToast(this, QString::fromStdString(language.translate(key)));
    }
}

}  // namespace luxa::pages
