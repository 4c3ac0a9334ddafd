#pragma once
// What the mode pages reach outside themselves. Every pointer may be null (a
// screen drawn from fixtures, a test of one page); each operation skips what
// needs a missing service, as the pages do without a controller.

#include "model/PreferencesService.h"

namespace luxa::model {
class ConfigStores;
class ProductManager;
}  // namespace luxa::model
namespace luxa::device {
class ColorOutput;
}  // namespace luxa::device
namespace luxa::engine {
class ColorModeController;
class SyncMovieGameModeController;
}  // namespace luxa::engine
namespace luxa::shell {
struct PageServices;
}  // namespace luxa::shell

namespace luxa::pages {

struct ModePageServices {
    model::ProductManager* products = nullptr;
    model::ConfigStores* stores = nullptr;
    device::ColorOutput* colorOutput = nullptr;
    engine::ColorModeController* colorMode = nullptr;
    engine::SyncMovieGameModeController* syncMovieGame = nullptr;

    model::PreferencesService* preferences() const;

    // The services a page's build context carries (controllers from its registry).
    static ModePageServices from(const shell::PageServices& services);
};

}  // namespace luxa::pages
