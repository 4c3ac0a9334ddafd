#pragma once
// The sync, movie and game mode controller: routes the screen colours (and, in
// game mode, the frames of running key effects) to the devices, and holds the
// operations with which the sync, movie and game pages change their modes.
//
// One screen message carries the four layout lists. For the linked group, or for
// every connected product in list order, the controller picks the list of the
// layout its mode uses, cuts it into the five sides for that product, applies the
// music beat (with music sync), the brightness and the give-light rule, and
// queues one colour request. A key-effect frame reaches only the product it was
// made for, and only while its key effect runs; in game mode the screen colours
// light the devices the rest of the time.

#include <memory>
#include <string>

#include "engine/controllers/ModeControllers.h"
#include "engine/controllers/Sources.h"
#include "engine/sampling/CaptureLayouts.h"

namespace luxa::engine {

class SyncMovieGameModeController final : public ModeController {
public:
    // Listens to the screen worker under "SynController"; the registry then puts
    // the controller into the three sources' maps.
    SyncMovieGameModeController(EngineServices& services, SynController& syn, MusicController& music,
                                GameController& game);

    SynController& synController() { return syn_; }
    MusicController& musicController() { return music_; }
    GameController& gameController() { return game_; }

    // --- data from the sources ---
    // "MusicController": the level starts (or ends) a beat. "SynController" with
    // the layout lists, or "GameController" with a key-effect frame: routed.
    void callBackColorRgbList(const std::string& keyName, const SourceItem& message) override;

    // --- operations of the mode pages ---
    // The three mode predicates, in the order sync, music, game.
    void restartSources();
    // When the sync, movie or game page closes: clears the mode keys, runs the
    // predicates, stops the current key effect.
    void stopFeatures();
    // Linked: the group's effects stop and every product takes the key too.
    // Not linked: the current product's effects stop.
    void setModeKey(const std::string& modeKey) override;
    void setCaptureLayout(const std::string& modeName, model::ScreenCaptureColorModeEmun layout);
    // The mode key := modeName and that mode's music sync := flag; then the
    // audio worker follows.
    void setMusicSync(const std::string& modeName, bool flag);
    void setSyncBrightness(double x);

    // --- routing steps ---
    void productSyncModeHandle(const std::string& id, const SourceItem& message, const std::string& keyName,
                               model::ModeAttribute& modeAttribute);
    void sendModeFrame(const std::string& id, const std::string& keyName, model::SideColorSet& sides,
                       model::ModeAttribute& modeAttribute);
    model::SideColorSet& postProcessFrame(const std::string& keyName, model::SideColorSet& sides,
                                          model::ModeAttribute& modeAttribute);
    // True unless the key effect of that product (or of the linked group) runs.
    bool isStopLoop(const std::string& id) const;

    // The layouts of every screen setting (sync, movie and game, whatever the
    // mode key) of the products and the linked group, bit k for list k of the
    // screen message: what the screen worker has to colour. A product reads the
    // list of its mode's setting, so always one of these; taking all three
    // settings keeps the set as it is when a product changes mode.
    unsigned layoutsInUse() const;

private:
    // Tells the screen worker the layouts in use when they changed since it was
    // last told (it starts with all four).
    void postLayoutsInUse();
    void clearModeKeys();
    void stopCurrentKeyEffect();
    void routeToTargets(const std::string& keyName, const SourceItem& message);

    SynController& syn_;
    MusicController& music_;
    GameController& game_;
    bool beatAppliedThisFrame_ = false;
    unsigned postedLayoutBits_ = (1u << kLayoutCount) - 1;
};

// The index of the layout's list in the screen message (0 to 3).
std::size_t captureLayoutIndex(model::ScreenCaptureColorModeEmun layout);

// The list of the layout the attribute's mode uses: multiGrid 0, movie_16_9 1,
// movie_21_9 2, movie_4_3 3; modes without a screen take multiGrid. Null when the
// message has no such list.
const std::vector<model::RgbColor>* pickCaptureLayoutColors(const ScreenLayoutLists& lists,
                                                            const model::ModeAttribute& modeAttribute);

// The settings of the attribute's screen mode, or null for another mode.
model::ScreenModeSettings* screenModeSettings(model::ModeAttribute& attribute);

}  // namespace luxa::engine
