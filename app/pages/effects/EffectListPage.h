#pragma once
// The music and scene lists: the cards of the entries with the add card below
// the limit, the edit and delete buttons of a selected user entry, and the
// editor, which opens over the list and hands back whether it saved.

#include <memory>

#include "model/KeyedThrottle.h"
#include "pages/effects/EffectListPageState.h"
#include "shell/frame/PageFactory.h"
#include "shell/page/PageOverlay.h"

namespace luxa::shell {
class AnimatedItemList;
}

namespace luxa::pages {

class EffectEditorPage;

class EffectListPage final : public shell::PageView {
public:
    // `ops`: the program's operations for the twin when null. `throttle`: the
    // editors' preview throttle; the thread's when null.
    EffectListPage(const EffectTwin& twin, shell::PageContext& context, std::unique_ptr<EffectModeOps> ops = {},
                   model::KeyedThrottle* throttle = nullptr, QWidget* parent = nullptr);
    ~EffectListPage() override;

    EffectListPageState& listState() { return static_cast<EffectListPageState&>(state()); }
    // Leaving the tab also leaves an open editor, so no preview of it runs on.
    void closePage() override;
    EffectEditorPage* openEditor() const;
    shell::AnimatedItemList* cardList() const { return list_; }

protected:
    void rebuildView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openEditorFor(const model::ModeEntry& entry, bool isEdit, int index);
    void rebuildCards();
    void rebuildEditAndDelete();
    void placeParts();
    std::string cardsSignature() const;

    const EffectTwin& twin_;
    shell::PageContext& context_;
    std::unique_ptr<EffectModeOps> ops_;
    model::KeyedThrottle* throttle_;
    shell::AnimatedItemList* list_ = nullptr;
    QWidget* editDelete_ = nullptr;
    std::string shownCards_;
    // After the operations: the open editor's state refers to them.
    shell::PageOverlay editor_{*this};
};

// The preview throttle of this thread's editors; its scene key is the light-bar
// page's too.
model::KeyedThrottle& effectEditorsThrottle(Scheduler& scheduler);

}  // namespace luxa::pages
