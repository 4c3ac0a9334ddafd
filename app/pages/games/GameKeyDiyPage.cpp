/*
 * Shows a game being edited and turns the user's input into calls on its page state, which holds
 * the data. The cover, name field and buttons are built once, while the binding rows are discarded
 * and made anew by rebuildView. What a row must remember between rebuilds lives in rows_, found by
 * the state's stable row keys and not by position. When a binding goes, its row state is handed to
 * the outgoing list and dies with it, after the running event has finished.
 */
#include "pages/games/GameKeyDiyPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "pages/editors/EffectEditorControls.h"
#include "pages/games/GameKeyItemEditor.h"
#include "shell/controls/Buttons.h"
#include "shell/dialogs/StandardDialogs.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

// Keeps the states of removed rows alive as long as the list that shows them.
class RetiredRowStates final : public QObject {
public:
    std::vector<std::unique_ptr<GameKeyItemEditorState>> rows;
};
}  // namespace

GameKeyDiyPage::GameKeyDiyPage(PageContext& context, GameModeOps* ops, model::GameModel game, bool isEdit, int index,
                               std::function<void(bool)> onPop, QWidget* parent)
    : PageView(std::make_unique<GameKeyDiyPageState>(context.language, context.scheduler, ops, std::move(game), isEdit,
                                                     index),
               parent),
      context_(context),
      dialogs_(context.services.dialogs) {
    setObjectName("GameKeyDiyPage");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBackground));
    setPalette(palette);
    // The hooks are in place before any part can be tapped: save skips a missing hook, so a fault
    // would otherwise pass without a word and a stored game would not leave the page.
    diyState().setViewHooks({[this](const std::string& key) {
                                 const auto& language = context_.language;
                                 dialogs_.open(buildStandardDialog(
                                     language.translate("game_model_error_tip"), language.translate(key),
                                     {dialogButton(language.translate("game_model_error_reset"), theme::kFaintButton,
                                                   dialogs_.closer())}));
                             },
                             std::move(onPop)});
    buildFixedParts();
    rebuildView();
}

void GameKeyDiyPage::buildFixedParts() {
    cover_ = buildCoverImage(QStringLiteral("assets/images/game_%1.png").arg(diyState().coverIndex()), this);
    name_ = buildNameInput(QString::fromStdString(context_.language.translate("gameName")), nameField_, this);
    // The text is set before the signal is connected, so filling in the stored name does not count
    // as an edit.
    nameField_->setText(QString::fromStdString(diyState().game().name));
    connect(nameField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { diyState().setName(text.toStdString()); });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("bindingList");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(theme::darkScrollBarStyle());
    listBox_ = scroll;

    auto* add = imageButton("assets/images/add_btn_2.png", QStringLiteral("+"),
                            QSize(scaleWidthPx(80), scaleHeightPx(80)), "addBinding",
                            [this] { diyState().addBinding(); }, this);
    add_ = add;

    auto* save = shell::editorSaveButton(QString::fromStdString(context_.language.translate("save")), "saveGame",
                                         [this] { diyState().save(); }, this);
    save_ = save;
    // Comes last, because placeParts uses all the parts and the heights of the two buttons.
    placeParts();
}

// Finds or creates the editor state of the binding at this position. With row keys 0, 1 and 2,
// removing the middle binding moves the last one from index 2 to 1, but it keeps key 2 and so its
// state.
GameKeyItemEditorState& GameKeyDiyPage::rowState(std::size_t index) {
    auto& state = diyState();
    const int key = state.rowKey(index);
    auto& binding = state.binding(index);
    auto it = rows_.find(key);
    if (it == rows_.end()) {
        // Removal captures the key and not the index, which may have shifted by the time of the
        // tap.
        GameKeyItemEditorState::Callbacks callbacks{
            [this] { diyState().bindingChanged(); },
            [this](int open) { diyState().setExpanded(open); },
            [this, key] { diyState().removeBinding(key); }};
        it = rows_.emplace(key, std::make_unique<GameKeyItemEditorState>(binding, std::move(callbacks))).first;
    }
    // Needed for known rows too: adding to or erasing from the list can move the bindings in
    // memory, and a reference kept from the last build would dangle.
    it->second->attach(binding);
    return *it->second;
}

void GameKeyDiyPage::rebuildBindings() {
    // buildFixedParts stored a QScrollArea here, which makes the unchecked cast valid.
    auto* scroll = static_cast<QScrollArea*>(listBox_);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(scaleHeightPx(10));
    auto& state = diyState();
    std::map<int, std::unique_ptr<GameKeyItemEditorState>> kept;
    for (std::size_t i = 0; i < state.bindingCount(); ++i) {
        // The row whose position equals expandedBinding is built open; -1 matches no position and
        // leaves all closed.
        auto& row = rowState(i);
        column->addWidget(new GameKeyItemEditor(row, state.expandedBinding() == static_cast<int>(i),
                                                static_cast<int>(i), context_.language, context_.scheduler,
                                                context_.services.dialogs, list));
    }
    // Rows whose binding went are forgotten, but not before the old list (whose
    // rows still refer to them) is gone: a row's own remove tap is still running.
    auto* retired = new RetiredRowStates;
    // erase returns the next iterator, so the loop advances by itself only past rows that stay.
    for (auto it = rows_.begin(); it != rows_.end();) {
        bool present = false;
        for (std::size_t i = 0; i < state.bindingCount(); ++i) present = present || state.rowKey(i) == it->first;
        if (present) {
            ++it;
            continue;
        }
        // Moved out before the erase, which would otherwise destroy the state while the old row
        // still uses it.
        retired->rows.push_back(std::move(it->second));
        it = rows_.erase(it);
    }
    column->addStretch(1);
    // The old list goes after the event that asked for the rebuild has finished.
    QWidget* old = scroll->takeWidget();
    if (old != nullptr) {
        old->hide();
        // As a child of the old list the holder keeps the removed states until that list is
        // destroyed.
        retired->setParent(old);
        old->deleteLater();
    } else {
        // On the first build there is no old list, so no row widget has to be waited for.
        retired->deleteLater();
    }
    // The scroll area takes ownership here. It would delete a widget still in place at once, which
    // is why the old list was taken out first.
    scroll->setWidget(list);
    list_ = list;
}

void GameKeyDiyPage::rebuildView() {
    if (listBox_ == nullptr) return;
    rebuildBindings();
}

void GameKeyDiyPage::placeParts() {
    // A resize that comes before the parts exist has nothing to place.
    if (cover_ == nullptr) return;
    cover_->move(scaleWidthPx(100), scaleHeightPx(135));
    name_->move(scaleWidthPx(280), scaleHeightPx(135));
    name_->adjustSize();
    listBox_->setGeometry(scaleWidthPx(280), scaleHeightPx(280), scaleWidthPx(1200), scaleHeightPx(620));
    // Both buttons are measured from the bottom edge. At scale 1 and a height of 1080 the 80 high
    // add button lands at 1080 - 90 - 80 = 910, just under the list box, which ends at 280 + 620 =
    // 900.
    add_->move(scaleWidthPx(740), height() - scaleHeightPx(90) - add_->height());
    save_->move(scaleWidthPx(660), height() - scaleHeightPx(15) - save_->height());
}

void GameKeyDiyPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    placeParts();
}

}  // namespace luxa::pages
