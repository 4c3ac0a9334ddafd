/*
 * Draws the music and scene effect lists and their editors over made-up entries. One page builder
 * for each kind is registered with the thread's PageFactory, and both read a shared slot that may
 * hold an adjustment. For each screen the slot is filled first, then frameScreen is called, and
 * the builder applies the adjustment to fresh ops before handing them to the new list page. The
 * frame callback opens the tab, drives the page and ends its animations; afterwards the slot is
 * emptied, so no screen inherits the changes of an earlier one.
 */
#include "EffectScreens.h"

#include <memory>

#include "FrameScreen.h"
#include "ScreenKit.h"
#include "model/KeyedThrottle.h"
#include "pages/effects/EffectEditorPage.h"
#include "pages/effects/EffectListPage.h"
#include "shell/controls/AnimatedItemList.h"
#include "shell/frame/PageFactory.h"
#include "shell/frame/ShellFrame.h"
#include "shell/titlebar/TitleBar.h"

namespace luxa::screens {

using namespace luxa::shell;
using namespace luxa::pages;

namespace {

// The stored indexes of the scene and music mode tabs.
constexpr int kSceneTab = 5;
constexpr int kMusicTab = 6;

// Takes the colours by value and moves them in; the speed is 60 unless the caller gives one, and
// fields not set here keep the model's defaults.
model::ModeEntry entry(int id, const char* name, std::vector<model::RgbColor> colors, int speed = 60) {
    model::ModeEntry e;
    e.id = id;
    e.name = name;
    e.colors = std::move(colors);
    e.speed = speed;
    return e;
}

// The shipped built-in entries and a few of the user's own.
class FixtureEffectOps final : public EffectModeOps {
public:
    // Ids do not repeat within a list: built-in ones run from 1 to 7 for music and 1 to 4 for
    // scenes, the user's start at 100, and newEntry uses 900. `list_` stays empty until
    // loadEntries.
    explicit FixtureEffectOps(EffectKind kind) {
        if (kind == EffectKind::music) {
            builtIn_ = {entry(1, "Party", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}),
                        entry(2, "Pop", {{255, 0, 128}, {0, 200, 255}}),
                        entry(3, "Rock", {{255, 40, 0}, {255, 200, 0}}),
                        entry(4, "Folk", {{255, 140, 20}, {120, 220, 60}}),
                        entry(5, "Electronic", {{0, 255, 255}, {255, 0, 255}, {0, 0, 255}}),
                        entry(6, "Jazz", {{255, 170, 0}, {120, 0, 255}}),
                        entry(7, "Absolute Music", {{255, 255, 255}, {0, 120, 255}})};
            user = {entry(100, "Evening", {{255, 90, 40}, {120, 40, 200}}, 40)};
        } else {
            builtIn_ = {entry(1, "Scrolling", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}),
                        entry(2, "Dazzling", {{255, 0, 255}, {0, 255, 255}, {255, 255, 0}}),
                        entry(3, "Colorful", {{255, 0, 0}, {255, 160, 0}, {0, 255, 0}, {0, 0, 255}}),
                        entry(4, "Slowly Flash", {{0, 120, 255}, {255, 0, 120}})};
            user = {entry(100, "Aurora", {{0, 255, 160}, {40, 80, 255}, {160, 0, 255}}, 30)};
        }
    }
    bool hasModeController() const override { return true; }
    void loadEntries() override {
        // Rebuilds the list from both groups, so a repeated call adds no duplicates and entries
        // pushed into `user` beforehand are included.
        list_ = builtIn_;
        list_.insert(list_.end(), user.begin(), user.end());
    }
    const std::vector<model::ModeEntry>& entries() const override { return list_; }
    // With the built-in entries in front, this count is also the index of the user's first entry:
    // 7 for music, 4 for scenes.
    int builtInCount() const override { return static_cast<int>(builtIn_.size()); }
    model::ModeEntry newEntry() override { return entry(900, "", {{71, 93, 213}}, 50); }
    void setModeKey() override {}
    void enterMode() override {}
    void applyEntry(const model::ModeEntry&) override {}
    // Reports success but stores nothing; a later loadEntries still yields just `builtIn_` and
    // `user`.
    bool saveEntry(const model::ModeEntry&) override { return true; }
    void deleteEntry(int) override {}
    int savedIndex() const override { return saved; }
    void saveIndex(int index) override { saved = index; }
    void installEditorController() override {}
    void restoreEditorController() override {}

    std::vector<model::ModeEntry> user;
    int saved = 0;

private:
    std::vector<model::ModeEntry> builtIn_;
    std::vector<model::ModeEntry> list_;
};

}  // namespace

void renderEffectScreens(const FrameScreen& frameScreen) {
    // Kept by the builders, which stay registered after this returns.
    struct Throttle {
        Throttle() : keyed(screensScheduler()) {}
        model::KeyedThrottle keyed;
    };
    auto throttle = std::make_shared<Throttle>();
    // The home page's music and scene tabs build the fixture lists, with the ops
    // the next screen asks for.
    OneLightBar device;
    // The slot is shared rather than captured by reference because the builders outlive this
    // function. It starts empty, and calling an empty std::function throws, hence the builder's
    // test.
    auto adjustNext = std::make_shared<std::function<void(FixtureEffectOps&)>>();
    for (const EffectKind kind : {EffectKind::music, EffectKind::scene}) {
        PageFactory::forThisThread().add(
            kind == EffectKind::music ? "MusicPageNavigation" : "ScenePageNavigation",
            [adjustNext, kind, throttle](PageContext& context, QWidget* parent) -> PageView* {
                auto ops = std::make_unique<FixtureEffectOps>(kind);
                if (*adjustNext) (*adjustNext)(*ops);
                // The page gets a bare pointer to the throttle; the builder's captured shared_ptr
                // keeps the throttle alive while the builder stays registered.
                return new EffectListPage(twinOf(kind), context, std::move(ops), &throttle->keyed, parent);
            });
    }
    const auto listScreen = [&](const QString& name, EffectKind kind, std::function<void(FixtureEffectOps&)> adjust,
                                std::function<void(EffectListPage&)> act) {
        *adjustNext = std::move(adjust);
        // The callback borrows `kind` and `act` by reference, so it has to run before frameScreen
        // returns.
        frameScreen(
            name,
            [&](ShellFrame& frame) {
                // A page of another type casts to null just as a missing one does, and then `act`
                // is skipped.
                auto* page = required(dynamic_cast<EffectListPage*>(
                                          showModeTab(frame, kind == EffectKind::music ? kMusicTab : kSceneTab)),
                                      "effect list page");
                if (page == nullptr) return;
                runEvents(200);
                act(*page);
                runEvents(450);
                // Ends whatever is still moving after the 450 ms, so the picture does not catch
                // the cards halfway.
                if (auto* list = required(page->cardList(), "card list")) list->finishAnimations();
            },
            device.setup());
        *adjustNext = {};
    };

    // Seven built-in entries take indexes 0 to 6, so 7 is "Evening", the user's own.
    listScreen("effects-music-list", EffectKind::music, [](FixtureEffectOps& ops) { ops.saved = 7; },
               [](EffectListPage&) {});
    // Three more make four user entries and 7 + 4 = 11 in all; index 2 is the built-in "Rock".
    listScreen("effects-music-list-full", EffectKind::music, [](FixtureEffectOps& ops) {
        ops.user.push_back(entry(101, "Night Drive", {{20, 40, 255}, {255, 0, 90}}));
        ops.user.push_back(entry(102, "Sunrise", {{255, 200, 0}, {255, 80, 0}}));
        ops.user.push_back(entry(103, "Forest", {{0, 200, 80}, {160, 255, 0}}));
        ops.saved = 2;
    }, [](EffectListPage&) {});
    // Index 4 follows the four built-in scenes and is therefore "Aurora".
    listScreen("effects-scene-list", EffectKind::scene, [](FixtureEffectOps& ops) { ops.saved = 4; },
               [](EffectListPage&) {});
    // Five more make six user entries and 4 + 6 = 10 in all; index 1 is the built-in "Dazzling".
    listScreen("effects-scene-list-full", EffectKind::scene, [](FixtureEffectOps& ops) {
        ops.user.push_back(entry(101, "Ocean", {{0, 90, 255}, {0, 220, 220}}));
        ops.user.push_back(entry(102, "Fire", {{255, 40, 0}, {255, 200, 0}}));
        ops.user.push_back(entry(103, "Candy", {{255, 100, 200}, {120, 200, 255}}));
        ops.user.push_back(entry(104, "Lime", {{160, 255, 0}, {0, 160, 80}}));
        ops.user.push_back(entry(105, "Dusk", {{120, 0, 200}, {255, 100, 0}}));
        ops.saved = 1;
    }, [](EffectListPage&) {});
    listScreen("effects-music-editor", EffectKind::music, [](FixtureEffectOps& ops) { ops.saved = 7; },
               [](EffectListPage& page) {
                   // The saved index 7 makes a user entry the one to edit, not a built-in one.
                   page.listState().editSelected();
                   runEvents(100);
                   if (auto* editor = required(page.openEditor(), "effect editor")) editor->editorState().tapChip(1);
               });
    listScreen("effects-scene-editor", EffectKind::scene, [](FixtureEffectOps&) {}, [](EffectListPage& page) {
        page.listState().addEntry();
        runEvents(100);
    });
}

}  // namespace luxa::screens
