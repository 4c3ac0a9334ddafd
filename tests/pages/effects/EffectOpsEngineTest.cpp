// The music and scene pages over the real engine, stores and effects, with a
// recording colour output: what a page does reaches the lights, the mode keys,
// the audio worker and musicConfig.json / sceneConfig.json.

#include <gtest/gtest.h>

#include "EngineFakes.h"
#include "model/PreferencesService.h"
#include "model/store/JsonFileStore.h"
#include "pages/effects/EffectEditorPageState.h"
#include "pages/effects/EffectListPageState.h"
#include "pages/effects/ProgramEffectModeOps.h"

namespace luxa::pages {
namespace {

using namespace std::chrono_literals;

// Every side a flat run of the frame's colours, recorded as sent.
class RecordingColourOutput final : public engine::EffectColorOutput {
public:
    // The identity is ignored: whatever device is asked for has 2 + 3 + 6 + 3 + 2 = 16 zones, so
    // lit counts from different frames can be compared directly.
    engine::ZoneCounts zoneCounts(const std::string&) const override { return {2, 3, 6, 3, 2}; }
    model::SideColorSet buildSideColorSet(const std::string& identity, const std::vector<model::RgbColor>& flat,
                                          const engine::ZoneCounts& lengths) const override {
        return engine::test::cutIntoSides(identity, flat, lengths);
    }
    void sendEffectFrame(const model::SideColorSet& frame) override { sent.push_back(frame); }

    // Counts the zones that are not pure black, over all five sides; one channel above zero is
    // enough. An index past the recorded frames throws from at() instead of reading stray memory.
    int litZones(std::size_t frame) const {
        int lit = 0;
        const auto& s = sent.at(frame);
        for (const auto* side : {&s.rightBottom, &s.right, &s.top, &s.left, &s.leftBottom}) {
            for (const auto& c : *side) lit += (c.r + c.g + c.b) > 0 ? 1 : 0;
        }
        return lit;
    }

    std::vector<model::SideColorSet> sent;
};

// Builds the config file form: an object whose one key holds the array of entries. The entries
// share one red colour, speed 100 and the given light template, so within a list only id and name
// tell them apart.
model::Json entryList(const char* key, std::vector<std::pair<int, std::string>> entries, const std::string& light) {
    model::Json list = model::Json::array();
    for (const auto& [id, name] : entries) {
        list.push_back({{"id", id},
                        {"name", name},
                        {"colors", model::Json::parse(R"([{"r":255,"g":0,"b":0}])")},
                        {"colorTransform", "SymmetryColorTemplate"},
                        {"effectTransform", light},
                        {"speed", 100}});
    }
    model::Json map = model::Json::object();
    map[key] = list;
    return map;
}

class EffectOpsEngineTest : public engine::test::EngineFixture {
protected:
    // The files have to be on disk before a test loads its entries. Music then has two built-in
    // entries and one user entry, while scene has one built-in entry and no user file until a test
    // saves one.
    EffectOpsEngineTest() {
        model::writeJsonFile(dir / "assets" / "musicConfig.json",
                             entryList("musics", {{1, "musicMode"}, {2, "Rock"}}, "TwoSidesUpAudioTemplate"));
        model::writeJsonFile(dir / "user" / "musicConfig.json",
                             entryList("musics", {{300, "Mine"}}, "TwoSidesUpAudioTemplate"));
        model::writeJsonFile(dir / "assets" / "sceneConfig.json",
                             entryList("scenes", {{1, "Scrolling"}}, "MarqueeSceneTemplate"));
        bar = addProduct("/dev/ttyUSB0", "NULL");
        select(bar);
        // The bridge gets the same shared recorder that the tests read, so a frame sent by a
        // running effect shows up in output->sent.
        bridge.setEffectServices(engine::EffectServices{&clock, output, nullptr});
        services.effects = &bridge;
        context.services.stores = &stores;
        context.services.products = &products;
        context.services.preferences = &stores.preferences();
    }

    // The ops work on the same registry() that the tests inspect, so a controller swapped or
    // filled through a page can be checked there. Call it only after the fixture constructor has
    // put the services into the context.
    std::unique_ptr<ProgramEffectModeOps> makeOps(const EffectTwin& twin) {
        return std::make_unique<ProgramEffectModeOps>(twin, context, &registry());
    }

    std::shared_ptr<model::ProductModel> bar;
    std::shared_ptr<RecordingColourOutput> output = std::make_shared<RecordingColourOutput>();
    engine::EffectsBridge bridge{products};
    // Declared before context, which takes it in its initialiser; members are initialised in
    // declaration order, so swapping the two would hand over an object that does not exist yet.
    shell::LanguageState language{1};
    shell::PageContext context{language, clock, {}};
    model::KeyedThrottle throttle{clock};
};

TEST_F(EffectOpsEngineTest, TheMusicListRunsTheSavedEntryAndItsFramesFollowTheLevel) {
    // Saved before the page is created, because create() is what loads the list and picks the
    // entry. Index 2 is the last of the three entries.
    stores.preferences().saveMusicIndex(2);
    auto ops = makeOps(musicTwin());
    EffectListPageState page(musicTwin(), language, clock, ops.get());
    page.create();
    ASSERT_EQ(page.entries().size(), 3u);
    EXPECT_EQ(page.entries()[0].name, "Music");  // a built-in name is translated
    EXPECT_EQ(page.builtInCount(), 2);
    // The engine's controller has to hold the same list and the same built-in split as the page,
    // since both sides refer to an entry by its index.
    EXPECT_EQ(registry().musicController().musicModes.size(), 3u);
    EXPECT_EQ(registry().musicController().builtInCount, 2);

    // Time moves only when the test advances the clock, so delayed work such as applying the entry
    // has not run before this line.
    clock.advance(100ms);
    EXPECT_EQ(bar->modeAttribute.modeKey, model::kModeMusic);
    EXPECT_EQ(workers.stateOf(engine::kAudioWorkerName), "resume");

    // Silence, then a loud level from the audio worker.
    clock.advance(200ms);
    // Stops the test here when nothing was sent; otherwise size() - 1 would wrap around to a huge
    // index.
    ASSERT_FALSE(output->sent.empty());
    const auto quiet = output->sent.size() - 1;
    workers.deliver(engine::kAudioWorkerName, 5000);
    clock.advance(100ms);
    const auto loud = output->sent.size() - 1;
    // A new frame must have arrived after the level, or the last check would compare the quiet
    // frame with itself.
    ASSERT_GT(loud, quiet);
    EXPECT_GT(output->litZones(loud), output->litZones(quiet));
}

TEST_F(EffectOpsEngineTest, TheMusicEditorsControllerIsRemovedWhenItCloses) {
    auto ops = makeOps(musicTwin());
    auto& source = registry().musicController();
    // Looks up the controller that holds the music mode name at the moment of the call, and gives
    // an empty pointer when there is none. Returning a shared_ptr keeps the first controller alive
    // in before, so a later one cannot reuse its address and pass for it.
    const auto registered = [&source] {
        for (const auto& [name, controller] : source.controllers()) {
            if (name == engine::kMusicModeControllerName) return controller;
        }
        return std::shared_ptr<engine::ModeController>();
    };
    const auto before = registered();
    ASSERT_EQ(before.get(), &registry().musicMode());
    {
        // The inner block ends the editor's life before the last checks, which separates what
        // closePage() does from what the destructor does.
        EffectEditorPageState editor(musicTwin(), language, clock, ops.get(), throttle, ops->newEntry(), false, 3);
        editor.create();
        EXPECT_NE(registered(), before);
        // Still two controllers: the editor's own one takes the place of the registered one under
        // the same name and is not added beside it.
        EXPECT_EQ(source.controllers().size(), 2u);
        clock.advance(60ms);
        EXPECT_EQ(bar->modeAttribute.modeKey, model::kModeMusic);  // the preview runs
        editor.closePage();
        EXPECT_EQ(registered(), before);
    }
    // Destroying an editor that is already closed must leave the restored controller alone.
    EXPECT_EQ(registered(), before);
    EXPECT_EQ(source.controllers().size(), 2u);
}

TEST_F(EffectOpsEngineTest, SavedAndDeletedEntriesReachTheUserFileByIdAndAFailedWriteIsTold) {
    auto ops = makeOps(sceneTwin());
    ops->loadEntries();
    model::ModeEntry entry = ops->newEntry();
    EXPECT_EQ(entry.name, "Scene");
    // 1 is the id of the built-in scene. Saving and deleting find an entry by id, so a new entry
    // must not share one with a loaded entry.
    EXPECT_NE(entry.id, 1);
    entry.name = "Dynamic Theme";
    ASSERT_TRUE(ops->saveEntry(entry));
    model::ModeEntry other = ops->newEntry();
    // With an equal id the second save would replace the first entry, and the file would hold one
    // entry instead of two.
    EXPECT_NE(other.id, entry.id);
    ASSERT_TRUE(ops->saveEntry(other));
    // Reads the file from disk again on each call, so the checks see what was written and not what
    // the stores hold in memory. The auto return type makes a copy, which outlives the temporary
    // document it is taken from.
    const auto file = [this] { return model::readJsonFile(dir / "user" / "sceneConfig.json").at("scenes"); };
    // Checked without a flush: a save is already in the file when saveEntry returns. The deletions
    // below are flushed before the file is read.
    ASSERT_EQ(file().size(), 2u);
    EXPECT_EQ(file().at(0).at("name"), "Dynamic Theme");

    ops->deleteEntry(entry.id);
    stores.flush();
    ASSERT_EQ(file().size(), 1u);
    EXPECT_EQ(file().at(0).at("id"), other.id);
    ops->deleteEntry(424242);  // no such entry: nothing changes
    stores.flush();
    EXPECT_EQ(file().size(), 1u);

    // With a plain file named "user" in place of the folder, no path below it can be created. This
    // makes the write fail whatever rights the test runs with.
    std::filesystem::remove_all(dir / "user");
    model::writeJsonFile(dir / "user", model::Json::object());  // a file where the folder was
    EXPECT_FALSE(ops->saveEntry(entry));
}

TEST_F(EffectOpsEngineTest, TheScenePageEntersSceneModeAndRunsItsEntry) {
    auto ops = makeOps(sceneTwin());
    EffectListPageState page(sceneTwin(), language, clock, ops.get());
    page.create();
    // Checked before the clock moves, so the mode is entered by create() itself and not by the
    // delayed apply.
    EXPECT_EQ(bar->modeAttribute.modeKey, model::kModeScene);
    // Applied 100 ms after the show; a scene effect ticks 100 ms after its start.
    clock.advance(300ms);
    EXPECT_FALSE(output->sent.empty());
    // One scene is loaded, so 0 is the only index that fits the list.
    EXPECT_EQ(stores.preferences().getSceneIndex(static_cast<int>(page.entries().size())), 0);
}

}  // namespace
}  // namespace luxa::pages
