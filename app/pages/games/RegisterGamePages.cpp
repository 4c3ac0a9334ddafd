#include "pages/games/RegisterGamePages.h"

#include <memory>

#include "model/ModeEntry.h"
#include "pages/games/GameKeyDiyPage.h"
#include "pages/games/GamePage.h"
#include "pages/games/ProgramGameModeOps.h"
#include "shell/page/PagePartOwner.h"

namespace luxa::pages {

using namespace luxa::shell;

void registerGamePages() {
    auto& factory = PageFactory::forThisThread();
    factory.add("GamePage", [](PageContext& context, QWidget* parent) -> PageView* {
        return new GamePage(context, nullptr, parent);
    });
    // Built by name alone, the game key page edits a new game (the game page
    // opens it with the game itself).
    factory.add("GameKeyDiyPage", [](PageContext& context, QWidget* parent) -> PageView* {
        auto ops = std::make_shared<ProgramGameModeOps>(context);
        auto* page = new GameKeyDiyPage(context, ops.get(), model::newGameModel(), false, 0, {}, parent);
        keepWithPage(page, std::move(ops));
        return page;
    });
}

}  // namespace luxa::pages
