#pragma once
// Where the frames of timed effects go, and what the effects need of the colour
// output: the zone counts of an identity, the cutting of a flat list into a side
// set, and the posting of a frame to the device thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/templates/ZoneCounts.h"
#include "model/RgbColor.h"
#include "model/SideColorSet.h"

namespace luxa::device {
class ColorOutput;
}

namespace luxa::engine {

class EffectColorOutput : public ZoneCountSource {
public:
    // Cuts `flat` (rightBottom, right, top, left, leftBottom) into segments of the
    // given lengths, each sampled to the side's zone count of `identity`.
    virtual model::SideColorSet buildSideColorSet(const std::string& identity,
                                                  const std::vector<model::RgbColor>& flat,
                                                  const ZoneCounts& lengths) const = 0;
    // Queues the frame to the device thread as a colour request with the default
    // values (send type COMMON, smoothing 0.65, gains and saturation adjustment on).
    virtual void sendEffectFrame(const model::SideColorSet& frame) = 0;
};

// The real colour output of the main thread; `output` must outlive this object.
class DeviceEffectOutput final : public EffectColorOutput {
public:
    explicit DeviceEffectOutput(device::ColorOutput& output) : output_(output) {}

    ZoneCounts zoneCounts(const std::string& identity) const override;
    model::SideColorSet buildSideColorSet(const std::string& identity, const std::vector<model::RgbColor>& flat,
                                          const ZoneCounts& lengths) const override;
    void sendEffectFrame(const model::SideColorSet& frame) override;

private:
    device::ColorOutput& output_;
};

// Receives every frame an effect builds.
class EffectFrameListener {
public:
    virtual ~EffectFrameListener() = default;
    virtual void onEffectFrame(const model::SideColorSet& frame) = 0;
};

// The listener of music and scene effects: every frame goes straight to the
// device thread.
class SendingFrameListener final : public EffectFrameListener {
public:
    explicit SendingFrameListener(std::shared_ptr<EffectColorOutput> output) : output_(std::move(output)) {}
    void onEffectFrame(const model::SideColorSet& frame) override;

private:
    std::shared_ptr<EffectColorOutput> output_;
};

// The listener of key effects: hands every frame to the game source's fan-out,
// from where the sync/movie/game router sends it.
class KeyEffectFrameListener final : public EffectFrameListener {
public:
    using FanOut = std::function<void(const model::SideColorSet&)>;
    explicit KeyEffectFrameListener(FanOut fanOut) : fanOut_(std::move(fanOut)) {}
    void onEffectFrame(const model::SideColorSet& frame) override;

private:
    FanOut fanOut_;
};

}  // namespace luxa::engine
