#pragma once
// The music and scene pages' operations over the running program: the engine's
// music or scene mode controller and its source, the running effects, the
// stores and the preferences of the page context.

#include <memory>

#include "pages/effects/EffectModeOps.h"
#include "pages/effects/EffectTwins.h"
#include "shell/frame/PageFactory.h"

namespace luxa::engine {
class ModeController;
class ModeControllerRegistry;
}  // namespace luxa::engine

namespace luxa::pages {

class ProgramEffectModeOps final : public EffectModeOps {
public:
    // `registry`: the main thread's when null (and none when the program's
    // engine is not installed).
    ProgramEffectModeOps(const EffectTwin& twin, shell::PageContext& context,
                         engine::ModeControllerRegistry* registry = nullptr);
    ~ProgramEffectModeOps() override;

    bool hasModeController() const override;
    void loadEntries() override;
    const std::vector<model::ModeEntry>& entries() const override { return entries_; }
    int builtInCount() const override { return builtInCount_; }
    model::ModeEntry newEntry() override;
    void setModeKey() override;
    void enterMode() override;
    void applyEntry(const model::ModeEntry& entry) override;
    bool saveEntry(const model::ModeEntry& entry) override;
    void deleteEntry(int id) override;
    int savedIndex() const override;
    void saveIndex(int index) override;
    void installEditorController() override;
    void restoreEditorController() override;

private:
    const EffectTwin& twin_;
    shell::PageContext& context_;
    engine::ModeControllerRegistry* registry_ = nullptr;
    std::vector<model::ModeEntry> entries_;
    int builtInCount_ = 0;
    std::shared_ptr<engine::ModeController> previousController_;
    bool editorControllerIn_ = false;
};

}  // namespace luxa::pages
