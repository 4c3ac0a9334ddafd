#pragma once
// A capture library that records how it is called and answers with colours the
// test chooses. Its result holds exactly (n / 4) * 3 values, in a block of that
// size, so a caller that reads one value too many trips AddressSanitizer.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/sampling/CaptureLibrary.h"

namespace luxa::engine::test {

class FakeCaptureLibrary final : public CaptureLibrary {
public:
    struct State {
        int width = 1920;
        int height = 1080;
        bool failCapture = false;  // the colour call returns null
        // The colour of area i; by default (i, 2 * i, 3 * i) capped to 255.
        std::function<std::vector<std::int32_t>(const std::vector<std::int32_t>& area, int index)> colorOf;
        int mallocCalls = 0;
        int freeCalls = 0;
        int gpuCalls = 0;
        int cpuCalls = 0;
        int releaseCalls = 0;
        int dxgiProbes = 0;
        float lastScale = 0.0f;
        std::vector<std::int32_t> lastAreas;
        std::unique_ptr<std::int32_t[]> result;
    };

    explicit FakeCaptureLibrary(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::int32_t getScreenImgW() override { return state_->width; }
    std::int32_t getScreenImgH() override { return state_->height; }
    bool isDxgiSupported() override {
        ++state_->dxgiProbes;
        return false;
    }
    std::int32_t* mallocInt32Array(std::int32_t n) override {
        ++state_->mallocCalls;
        return new std::int32_t[static_cast<std::size_t>(n > 0 ? n : 1)];
    }
    void freeInt32(std::int32_t* p) override {
        ++state_->freeCalls;
        delete[] p;
    }
    std::int32_t* getThemColorToScaleRate(float scale, std::int32_t* areas, std::int32_t n) override {
        ++state_->gpuCalls;
        return colours(scale, areas, n);
    }
    std::int32_t* getThemColorToScaleRateCpu(float scale, std::int32_t* areas, std::int32_t n) override {
        ++state_->cpuCalls;
        return colours(scale, areas, n);
    }
    void releaseImg() override {
        ++state_->releaseCalls;
        state_->result.reset();
    }

private:
    std::int32_t* colours(float scale, std::int32_t* areas, std::int32_t n) {
        state_->lastScale = scale;
        state_->lastAreas.assign(areas, areas + n);
        if (state_->failCapture) return state_->result.get();
        const int count = n / 4 * 3;
        state_->result.reset(new std::int32_t[static_cast<std::size_t>(count > 0 ? count : 1)]);
        for (int a = 0; a < n / 4; ++a) {
            std::vector<std::int32_t> area(areas + 4 * a, areas + 4 * a + 4);
            std::vector<std::int32_t> rgb = state_->colorOf ? state_->colorOf(area, a)
                                                             : std::vector<std::int32_t>{a % 256, (2 * a) % 256, (3 * a) % 256};
            for (int c = 0; c < 3; ++c) state_->result[static_cast<std::size_t>(3 * a + c)] = rgb[static_cast<std::size_t>(c)];
        }
        return state_->result.get();
    }

    std::shared_ptr<State> state_;
};

// An opener for CaptureLibraryBinding over a shared fake state.
inline std::function<std::unique_ptr<CaptureLibrary>()> fakeOpener(std::shared_ptr<FakeCaptureLibrary::State> state) {
    return [state] { return std::make_unique<FakeCaptureLibrary>(state); };
}

}  // namespace luxa::engine::test
