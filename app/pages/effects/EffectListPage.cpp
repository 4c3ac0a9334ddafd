/*
 * Shows one twin's entries as a grid of cards, with a row of edit and delete buttons and an editor
 * laid over both. The state makes the decisions and calls back through the view hooks; a rebuild
 * reads the state again and replaces the cards only if their signature has changed. Placing is
 * kept apart from content, so a resize just moves the parts.
 */
#include "pages/effects/EffectListPage.h"

#include <QPushButton>

#include "pages/effects/EffectCards.h"
#include "pages/effects/EffectEditorPage.h"
#include "shell/controls/Buttons.h"
#include "pages/effects/ProgramEffectModeOps.h"
#include "pages/special/SpecialPageWiring.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/ui/Assets.h"
#include "shell/ui/Theme.h"
#include "shell/ui/UiScale.h"

namespace luxa::pages {

using namespace luxa::shell;

namespace {

constexpr int kTopGap = 105;
constexpr int kIconSize = 40;
constexpr int kIconGap = 35;
constexpr int kRightGap = 180;
constexpr int kAreaGap = 30;

QPushButton* iconButton(const QString& image, const QString& fallback, const char* name, std::function<void()> onTap,
                        QWidget* parent) {
    return shell::imageButton(image, fallback, QSize(scaleWidthPx(kIconSize), scaleHeightPx(kIconSize)), name,
                              std::move(onTap), parent);
}

// Fills the constructor's own `ops` parameter when it is empty, because the base class, and with
// it the state, is initialised before ops_. Moving the unique_ptr into ops_ afterwards leaves the
// object at the same address, so the state's raw pointer stays good.
EffectModeOps* ensureOps(const EffectTwin& twin, PageContext& context, std::unique_ptr<EffectModeOps>& ops) {
    if (ops == nullptr) ops = std::make_unique<ProgramEffectModeOps>(twin, context);
    return ops.get();
}

}  // namespace

model::KeyedThrottle& effectEditorsThrottle(Scheduler& scheduler) { return specialPagesThrottle(scheduler); }

EffectListPage::EffectListPage(const EffectTwin& twin, PageContext& context, std::unique_ptr<EffectModeOps> ops,
                               model::KeyedThrottle* throttle, QWidget* parent)
    : PageView(std::make_unique<EffectListPageState>(twin, context.language, context.scheduler,
                                                     ensureOps(twin, context, ops)),
               parent),
      twin_(twin),
      context_(context),
      ops_(std::move(ops)),
      throttle_(throttle != nullptr ? throttle : &effectEditorsThrottle(context.scheduler)) {
    setObjectName(twin.listPageName);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(theme::kBackground));
    setPalette(palette);
    // The hooks are matched by position: open the editor, play the removal, reload, replay. Reload
    // only empties shownCards_; a signature is never empty, as it starts with + or -, so the next
    // rebuild replaces the cards.
    listState().setViewHooks({[this](const model::ModeEntry& entry, bool isEdit, int index) {
                                  openEditorFor(entry, isEdit, index);
                              },
                              [this](int index) {
                                  const auto& entries = listState().entries();
                                  if (list_ == nullptr || index < 0 || index >= static_cast<int>(entries.size())) {
                                      return;
                                  }
                                  // The key is the entry's id as text, the same one rebuildCards
                                  // gives the item. The callback is empty because the state ends
                                  // the delete on its own timer.
                                  list_->animateRemoveItem(std::to_string(entries[static_cast<std::size_t>(index)].id),
                                                           {});
                              },
                              [this] { shownCards_.clear(); },
                              [this] {
                                  if (list_ != nullptr) list_->replayEntranceAnimation();
                              }});
    rebuildView();
}

EffectListPage::~EffectListPage() = default;

// Covers id, name and colours in list order, and whether the add card shows; a change elsewhere in
// an entry does not replace the cards. With the add card, an entry 12 named Calm with one pure red
// gives "+12:Calm;255,0,0;".
std::string EffectListPage::cardsSignature() const {
    auto& state = const_cast<EffectListPage*>(this)->listState();
    std::string signature = state.showsAddCard() ? "+" : "-";
    for (const auto& entry : state.entries()) {
        signature += std::to_string(entry.id) + ":" + entry.name + ";";
        for (const auto& c : entry.colors) signature += std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                                         std::to_string(c.b) + ";";
    }
    return signature;
}

// Entries are loaded first because the cards and the button row both depend on them, and placing
// needs both widgets. The row is a new child each time and would lie above an open editor, hence
// the raise.
void EffectListPage::rebuildView() {
    auto& state = listState();
    // The merged list is read afresh at every build (a language change renames
    // the built-in entries).
    if (state.isMounted()) state.rebuildModeCards();
    rebuildCards();
    rebuildEditAndDelete();
    placeParts();
    editor_.raise();
}

void EffectListPage::rebuildCards() {
    auto& state = listState();
    const std::string signature = cardsSignature();
    if (list_ != nullptr && signature == shownCards_) {
        // Same cards: only the frames change, which each card paints itself.
        for (QWidget* widget : list_->findChildren<QWidget*>()) {
            if (auto* card = dynamic_cast<EffectCard*>(widget)) card->update();
        }
        return;
    }
    std::vector<ListItem> items;
    for (std::size_t i = 0; i < state.entries().size(); ++i) {
        items.push_back({std::to_string(state.entries()[i].id), new EffectCard(state, static_cast<int>(i))});
    }
    if (state.showsAddCard()) {
        auto* add = new EffectAddCard(twin_);
        connect(add, &QAbstractButton::clicked, this, [this] { listState().addEntry(); });
        items.push_back({"add", add});
    }
    if (list_ == nullptr) {
        AnimatedItemListOptions options;
        options.animation = ListViewAnimation::rightToCenter;
        options.grid = true;
        options.crossCount = twin_.cardsPerRow;
        options.gridItemGap = scaleWidth(twin_.cardGap);
        options.gridRowGap = scaleHeight(twin_.rowGap);
        list_ = new AnimatedItemList(std::move(items), options, this);
        list_->setObjectName(QStringLiteral("%1-cards").arg(twin_.listPageName));
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The rows scroll (11 music cards take four rows) on a thin dark bar.
        list_->setStyleSheet(theme::darkScrollBarStyle());
        list_->show();
    } else {
        list_->reloadAllItems(std::move(items));
    }
    shownCards_ = signature;
}

void EffectListPage::rebuildEditAndDelete() {
    if (editDelete_ != nullptr) {
        // Hidden at once because deleteLater keeps the old row alive until the event loop runs
        // again; deleting it directly could destroy a button whose click is still being handled.
        editDelete_->hide();
        editDelete_->deleteLater();
    }
    auto* row = new QWidget(this);
    row->setObjectName("editAndDelete");
    const int size = scaleHeightPx(kIconSize);
    // As wide as the second icon's right edge: rounded separately, the two
    // scaled lengths may differ by a pixel.
    row->setFixedSize(scaleWidthPx(kIconSize + kIconGap) + size, size);
    // Without a selected user entry the row stays, empty but at full size, so placeParts finds the
    // same height and the cards don't jump when the selection changes.
    if (listState().showsEditAndDelete()) {
        auto* edit = iconButton("assets/images/edit.png", QStringLiteral("\u270E"), "editEffect",
                                [this] { listState().editSelected(); }, row);
        auto* remove = iconButton("assets/images/delete.png", QStringLiteral("\u2716"), "deleteEffect",
                                  [this] { listState().deleteSelected(); }, row);
        edit->move(0, 0);
        remove->move(scaleWidthPx(kIconSize + kIconGap), 0);
    }
    editDelete_ = row;
    row->show();
}

// With scale factors of 1 on a 1920 by 1080 page, the music row is 115 wide and sits at 1920 - 180
// - 115 = 1625; the cards start at 105 + 40 + 30 = 175 and are 1250 by 880, 335 from the left. A
// page 800 high leaves them 625, and one under 175 leaves 0, not a negative height.
void EffectListPage::placeParts() {
    if (editDelete_ == nullptr || list_ == nullptr) return;
    const int w = width();
    const int top = scaleHeightPx(kTopGap);
    editDelete_->move(w - scaleWidthPx(kRightGap) - editDelete_->width(), top);
    const int areaWidth = std::min(w, scaleWidthPx(twin_.areaWidth));
    const int areaTop = top + editDelete_->height() + scaleHeightPx(kAreaGap);
    const int areaHeight = std::max(0, std::min(scaleHeightPx(twin_.areaHeight), height() - areaTop));
    list_->setGeometry((w - areaWidth) / 2, areaTop, areaWidth, areaHeight);
    editor_.fitToHost();
}

void EffectListPage::resizeEvent(QResizeEvent* event) {
    PageView::resizeEvent(event);
    placeParts();
}

EffectEditorPage* EffectListPage::openEditor() const { return static_cast<EffectEditorPage*>(editor_.page()); }

// A second request while an editor is open is dropped. The result reaches the state only while the
// list is shown, since onEditorClosed can run an entry on the lights; isEdit and index are kept
// from the opening.
void EffectListPage::openEditorFor(const model::ModeEntry& entry, bool isEdit, int index) {
    if (editor_.isOpen()) return;
    editor_.open(new EffectEditorPage(twin_, context_, ops_.get(), *throttle_, entry, isEdit, index, editor_.closer(),
                                      this),
                 [this, isEdit, index](bool saved) {
                     if (listState().isShown()) listState().onEditorClosed(saved, isEdit, index);
                 });
}

void EffectListPage::closePage() {
    editor_.dismiss();
    PageView::closePage();
}

}  // namespace luxa::pages
