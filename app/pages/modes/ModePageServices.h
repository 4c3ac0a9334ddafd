#pragma once
// What the mode pages reach outside themselves: a view over the services of
// their build context (shell::PageServices), so the two never list the same
// service twice. Every pointer may be null (a screen drawn from fixtures, a test
// of one page); each operation skips what needs a missing service, as the pages
// do without a controller.

#include <memory>

#include "model/PreferencesService.h"
#include "shell/frame/PageFactory.h"

namespace luxa::engine {
class ColorModeController;
class SyncMovieGameModeController;
}  // namespace luxa::engine

namespace luxa::pages {

class ModePageServices {
public:
    // No service at all.
    ModePageServices() = default;
    // A copy of `services`: the page keeps it past its build context.
    explicit ModePageServices(const shell::PageServices& services);

    model::ProductManager* products() const;
    model::ConfigStores* stores() const;
    device::ColorOutput* colorOutput() const;
    // The controllers of the context's registry; null without one.
    engine::ColorModeController* colorMode() const;
    engine::SyncMovieGameModeController* syncMovieGame() const;
    // The preferences of the stores: the mode pages keep them with the rest of
    // their configuration.
    model::PreferencesService* preferences() const;

    // The services a page's build context carries.
    static ModePageServices from(const shell::PageServices& services) { return ModePageServices(services); }

private:
    std::shared_ptr<const shell::PageServices> services_;
};

}  // namespace luxa::pages
