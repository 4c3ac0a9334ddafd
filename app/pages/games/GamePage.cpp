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


QWidget* iconButton(const QString& image, const QString& fallback, int w, int h, const char* name,
                    std::function<void()> onTap, QWidget* parent) {
    return shell::imageButton(image, fallback, QSize(w, h), name, std::move(onTap), parent);
}

// One game: its picture in a ringed circle, its name under it.
class GameItem final : public QAbstractButton {
public:
    GameItem(int index, const QString& name, QRgb ring, GamePageState& state, QWidget* parent)
        : QAbstractButton(parent), index_(index), name_(name), ring_(ring), state_(state) {
        setObjectName(QStringLiteral("gameItem%1").arg(index));
        setFixedSize(scaleWidthPx(180), scaleHeightPx(125));
        setCursor(Qt::PointingHandCursor);
        picture_ = assetImage(QStringLiteral("assets/images/game_%1.png").arg(index));
        connect(this, &QAbstractButton::clicked, this, [this] { state_.tapGame(index_); });
    }

protected:
    void enterEvent(QEnterEvent*) override {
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
        const QRectF circle((width() - d) / 2, 2.5, d, d);
        QPainterPath clip;
        clip.addEllipse(circle);
        p.save();
        p.setClipPath(clip);
        if (!picture_.isNull()) {
            const QPixmap scaled =
                picture_.scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawPixmap(circle.topLeft(), scaled);
        } else {
            p.fillRect(circle, QColor::fromRgba(theme::kGrey));
            p.setPen(Qt::white);
            p.setFont(theme::font(d * 0.4, QFont::Bold));
            p.drawText(circle, Qt::AlignCenter, name_.left(1).toUpper());
        }
        p.restore();
        const bool hovered = underMouse() && ring_ != theme::kWhite;
        p.setPen(QPen(theme::color(hovered ? theme::kHoverRing : ring_), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
        p.setPen(Qt::white);
        p.setFont(theme::font(mediumTextSize()));
        p.drawText(QRectF(0, circle.bottom() + scaleHeight(10), width(), height() - circle.bottom()),
                   Qt::AlignHCenter | Qt::AlignTop, name_);
    }

private:
    int index_;
    QString name_;
    QRgb ring_;
    GamePageState& state_;
    QPixmap picture_;
};

}  // namespace

namespace {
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
    gameState().setViewHooks({{},
                              [this](const model::GameModel& game, bool isEdit, int index) {
                                  openGameKeyEditor(game, isEdit, index);
                              },
                              [this] { openRootTip(); },
                              [this](const std::string& key) { showMessage(key); },
                              {},
                              [this] {
                                  if (gameScroll_ != nullptr) {
                                      gameScroll_->verticalScrollBar()->setValue(
                                          gameScroll_->verticalScrollBar()->maximum());
                                  }
                              }});
    illustration_ = new ModeIllustrationView(this);
    illustration_->setObjectName("gameIllustration");
    question_ = iconButton("assets/images/question.png", "?", scaleWidthPx(60), scaleHeightPx(60), "rootTipButton",
                           [this] { openRootTip(); }, this);
    rebuildView();
}

GamePage::~GamePage() = default;

void GamePage::rebuildView() {
    if (illustration_ == nullptr) return;
    rebuildParts();
    // Only a page in use opens the tip (a redraw of a page not yet shown does not).
    if (gameState().isMounted()) gameState().scheduleFirstGameTip();
}

void GamePage::rebuildParts() {
    auto& state = gameState();
    illustration_->showPictures(state.pictureLayers(), state.opacity(), state.fadeTimeMs());
    question_->setVisible(!state.elevated());

    const auto replace = [this](QWidget*& slot, QWidget* fresh) {
        if (slot != nullptr) {
            slot->hide();
            slot->deleteLater();
        }
        slot = fresh;
        slot->show();
    };
    const int scroll = gameScroll_ != nullptr ? gameScroll_->verticalScrollBar()->value() : 0;
    replace(gameColumn_, buildGameColumn());
    gameScroll_->verticalScrollBar()->setValue(scroll);
    replace(speedRow_, buildSpeedRow());
    replace(musicBlock_, buildMusicBlock());
    replace(editDelete_, buildEditAndDelete());
    if (editor_ != nullptr) editor_->raise();
    resizeEvent(nullptr);
}

QWidget* GamePage::buildGameColumn() {
    auto& state = gameState();
    auto* column = new QWidget(this);
    column->setObjectName("gameColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(scaleHeightPx(20));
    gameScroll_ = new QScrollArea(column);
    gameScroll_->setObjectName("gameList");
    gameScroll_->setFrameShape(QFrame::NoFrame);
    gameScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gameScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gameScroll_->setStyleSheet(theme::transparentStyle());
    auto* list = new QWidget;
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(scaleHeightPx(40));
    const auto& games = state.games();
    for (std::size_t i = 0; i < games.size(); ++i) {
        const int index = static_cast<int>(i);
        const QRgb ring = index == state.selectedGame() ? theme::kWhite
                          : index == state.hoveredGame() ? theme::kHoverRing
                                                         : theme::kTransparent;
        items->addWidget(new GameItem(index, QString::fromStdString(games[i].name), ring, state, list));
    }
    gameScroll_->setWidget(list);
    const int shown = std::min<int>(static_cast<int>(games.size()), 3);
    gameScroll_->setFixedSize(scaleWidthPx(180), shown * scaleHeightPx(165));
    layout->addWidget(gameScroll_);
    if (state.showsAddCard()) {
        layout->addWidget(iconButton("assets/images/add_btn_2.png", "+", scaleHeightPx(85), scaleHeightPx(85),
                                     "addGame", [this] { gameState().addCustomGame(); }, column),
                          0, Qt::AlignHCenter);
    }
    column->adjustSize();
    return column;
}

QWidget* GamePage::buildSpeedRow() {
    auto& state = gameState();
    std::vector<QString> icons;
    std::vector<QString> labels;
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
    row->showSelection(state.selectedSpeedIndex(), state.hoveredSpeed());
    return row;
}

QWidget* GamePage::buildMusicBlock() {
    auto& state = gameState();
    auto* block = new QWidget(this);
    block->setObjectName("musicBlock");
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toggle = new ToggleSwitch(state.musicSync(), [this](bool on) {
        // Redrawn after the toggle's own event, so the switch is not replaced mid-click.
        QTimer::singleShot(0, this, [this, on] { gameState().onGameMusicSwitch(on); });
    }, block);
    toggle->setObjectName("musicSwitch");
    layout->addWidget(toggle, 0, Qt::AlignRight);
    layout->addSpacing(scaleHeightPx(20));
    auto* title = textLabel(block, bodyTextSize());
    title->setText(QString::fromStdString(state.language().translate("syncBtnText1")));
    title->setAlignment(Qt::AlignRight);
    layout->addWidget(title, 0, Qt::AlignRight);
    layout->addSpacing(scaleHeightPx(10));
    auto* note = textLabel(block, smallTextSize(), theme::kSecondaryText);
    note->setText(QString::fromStdString(state.language().translate("syncBtnText2")));
    note->setAlignment(Qt::AlignRight);
    layout->addWidget(note, 0, Qt::AlignRight);
    block->adjustSize();
    return block;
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
        row->setFixedSize(size, size);
    }
    row->adjustSize();
    return row;
}

void GamePage::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) PageView::resizeEvent(event);
    if (gameColumn_ == nullptr) return;
    const int w = width();
    const int h = height();
    gameColumn_->move(w - scaleWidthPx(110) - gameColumn_->width(), scaleHeightPx(200));
    musicBlock_->move(w - scaleWidthPx(155) - musicBlock_->width(), h - scaleHeightPx(80) - musicBlock_->height());
    speedRow_->move(scaleWidthPx(gameState().linkIllustration() ? 440 : 540),
                    h - scaleHeightPx(80) - speedRow_->height());
    editDelete_->move(w - scaleWidthPx(150) - editDelete_->width(), scaleHeightPx(110));
    question_->move(scaleWidthPx(60), scaleHeightPx(110));
    // The picture takes the room the controls leave: below the title bar,
    // right of "?", left of the right column and above the speed row.
    const int gap = scaleWidthPx(20);
    const int column = std::min({gameColumn_->x(), musicBlock_->x(), editDelete_->x()});
    illustration_->placeDrawingIn(QRect(QPoint(question_->geometry().right() + gap, scaleHeightPx(kTitleBarDesignHeight)),
                                        QPoint(column - gap, speedRow_->y() - gap)));
    if (editor_ != nullptr) editor_->setGeometry(rect());
}

void GamePage::openGameKeyEditor(const model::GameModel& game, bool isEdit, int index) {
    if (editor_ != nullptr) return;
    editorIsEdit_ = isEdit;
    editorIndex_ = index;
    editor_ = new GameKeyDiyPage(context_, ops_.get(), game, isEdit, index, [this](bool saved) {
        // Leaves after the tap that asked for it has been handled.
        QTimer::singleShot(0, this, [this, saved] { closeEditor(saved); });
    }, this);
    editor_->openOverParent(this);
}

void GamePage::popRoute(bool hasResult, bool result) {
    QTimer::singleShot(0, this, [this, saved = hasResult && result] { closeEditor(saved); });
}

void GamePage::closeEditor(bool saved) {
    if (editor_ == nullptr) return;
    editor_->closePage();
    editor_->hide();
    editor_->deleteLater();
    editor_ = nullptr;
    if (gameState().isShown()) gameState().onGameEditorClosed(saved, editorIsEdit_, editorIndex_);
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
    if (!dialogs_.open(buildStandardDialog(language.translate("gameRestApp"), language.translate(key),
                                           {dialogButton(language.translate("cancel"), theme::kAccent,
                                                         dialogs_.closer())}))) {
        showToast(this, QString::fromStdString(language.translate(key)));
    }
}

}  // namespace luxa::pages
