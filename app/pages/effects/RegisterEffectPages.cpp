/*
 * Adds builders for the list and the editor of both twins to the calling thread's page factory;
 * each builder captures its twin by pointer and makes a fresh page when called.
 */
#include "pages/effects/RegisterEffectPages.h"

#include <memory>

#include "pages/effects/EffectEditorPage.h"
#include "pages/effects/EffectListPage.h"
#include "pages/effects/ProgramEffectModeOps.h"
#include "shell/page/PagePartOwner.h"

namespace luxa::pages {

using namespace luxa::shell;

void registerEffectPages() {
    auto& factory = PageFactory::forThisThread();
    for (const EffectTwin* twin : {&musicTwin(), &sceneTwin()}) {
        factory.add(twin->listPageName, [twin](PageContext& context, QWidget* parent) -> PageView* {
            return new EffectListPage(*twin, context, nullptr, nullptr, parent);
        });
        // Built by name alone, an editor edits a new entry (the list opens it
        // with the entry itself).
        factory.add(twin->editorPageName, [twin](PageContext& context, QWidget* parent) -> PageView* {
            auto ops = std::make_shared<ProgramEffectModeOps>(*twin, context);
            // Loading comes first: newEntry avoids the loaded ids, and the entry count becomes the
            // new index, so five entries at 0 to 4 give 5.
            ops->loadEntries();
            model::ModeEntry entry = ops->newEntry();
            entry.name = context.language.translate(twin->newEntryNameKey);
            const int index = static_cast<int>(ops->entries().size());
            auto* page = new EffectEditorPage(*twin, context, ops.get(), effectEditorsThrottle(context.scheduler),
                                              entry, false, index, {}, parent);
            // The page was given only a raw pointer to ops, so the shared owner is tied to the
            // page before this scope drops it.
            keepWithPage(page, std::move(ops));
            return page;
        });
    }
}

}  // namespace luxa::pages
