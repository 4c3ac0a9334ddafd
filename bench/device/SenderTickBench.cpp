// One colour sender tick (colour chain plus frame building) for 1, 8 and 32 light
// bars of 32 LEDs, each on its own port. Every iteration posts a new request per
// device first, so every tick builds and queues a frame for every device.
//
// BM_ChainAndFrame and BM_ChainAndFrameReference run only the colour chain and the
// light-bar frame building on the same colours, the first with the device
// thread's code, the second with the plain HSV implementation it must match
// (tests/device/ReferenceColourChain): the two side by side in one run.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "device/colour/ColorFrameSender.h"
#include "device/colour/PortWriteQueue.h"
#include "ReferenceColourChain.h"

namespace {

using namespace luxa;
using namespace luxa::device;

// Stands still until step is called, so time read from it depends on the number of iterations and
// not on how fast the machine runs them.
class StepClock : public Clock {
public:
    MonotonicTime now() const override { return now_; }
    void step(Millis by) { now_ += by; }

private:
    MonotonicTime now_{};
};

// A port that always reports itself open and keeps its frames in memory. The queue is public so
// that the benchmark can empty it, as no writer drains it here.
class QueueSink : public FrameSink {
public:
    explicit QueueSink(std::string name) : name_(std::move(name)) {}
    const std::string& portName() const override { return name_; }
    bool isOpened() const override { return true; }
    bool enqueue(Bytes bytes, bool mustSend) override { return queue.enqueue(std::move(bytes), mustSend); }
    PortWriteQueue queue;

private:
    std::string name_;
};

// Holds the products and one sink per port name. connectionsOf hands out plain pointers while the
// map keeps ownership, so an entry must stay in place as long as the sender may use its sink.
class BenchLink : public SenderLink {
public:
    const model::ProductList* productList() const override { return &products; }
    std::vector<FrameSink*> connectionsOf(const std::string& portName) override {
        const auto it = sinks.find(portName);
        // A port without a sink gives an empty list, not a list with a null in it.
        if (it == sinks.end()) return {};
        return {it->second.get()};
    }
    void setPageCode(int) override {}
    void executeExtraCommand(const model::ProductModel&, const ExtraSendCommand&) override {}

    model::ProductList products;
    std::map<std::string, std::unique_ptr<QueueSink>> sinks;
};

void BM_SenderTick(benchmark::State& state) {
    const int devices = static_cast<int>(state.range(0));
    // Declared before the throttle and the sender built on it, so it is destroyed after them.
    StepClock clock;
    model::KeyedThrottle throttle(clock);
    BenchLink link;
    ColorFrameSender sender(link, throttle);

    std::vector<ColorSendRequest> requests;
    for (int d = 0; d < devices; ++d) {
        auto bar = std::make_shared<model::LightBarModel>();
        bar->type = 1;
        bar->name = "bar";
        bar->port = "COM" + std::to_string(d + 1);
        link.products.push_back(bar);
        link.sinks[bar->port] = std::make_unique<QueueSink>(bar->port);

        ColorSendRequest request;
        request.sides = model::SideColorSet(bar->getIdentityID());
        // The five sides add up to the bar's 32 LEDs: 12 + 4 + 4 + 6 + 6.
        request.sides->top.assign(12, {});
        request.sides->leftBottom.assign(4, {});
        request.sides->rightBottom.assign(4, {});
        request.sides->left.assign(6, {});
        request.sides->right.assign(6, {});
        requests.push_back(std::move(request));
    }

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (auto& request : requests) {
            // Runs on across the five sides, so the LEDs of one bar are numbered 0 to 31 and a
            // side does not repeat the colours of the one before.
            int lamp = 0;
            for (auto* side : {&request.sides->rightBottom, &request.sides->right, &request.sides->top,
                               &request.sides->left, &request.sides->leftBottom}) {
                for (auto& color : *side) {
                    // Frame 1 gives lamp 0 the colour (7, 3, 11) and lamp 31 the colour (154, 134,
                    // 166). In frame 2 lamp 0 becomes (14, 6, 22), so no lamp keeps its colour
                    // from one frame to the next.
                    color = model::RgbColor{(frame * 7 + lamp * 13) % 256, (frame * 3 + lamp * 29) % 256,
                                            (frame * 11 + lamp * 5) % 256};
                    ++lamp;
                }
            }
            sender.onColorRequest(request);
        }
        sender.senderTick(false);
        // Moves the clock on by one send interval per iteration, so the next tick finds the time
        // it would find in a regular run.
        clock.step(ColorFrameSender::kSendTick);
        // Empties the queues so that frames do not pile up over the iterations. This happens
        // inside the timed loop and is part of the measured time.
        for (auto& [name, sink] : link.sinks) sink->queue.clear();
    }
    // One item is one device in one tick, which makes the rates for different device counts
    // comparable.
    state.SetItemsProcessed(state.iterations() * devices);
}

BENCHMARK(BM_SenderTick)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Fills the 32 side colours of `request` with the colours of `frame`.
void paint(ColorSendRequest& request, int frame) {
    // Uses the same side order and formula as the loop in BM_SenderTick; a change to one must be
    // made in the other to keep the colours equal.
    int lamp = 0;
    for (auto* side : {&request.sides->rightBottom, &request.sides->right, &request.sides->top, &request.sides->left,
                       &request.sides->leftBottom}) {
        for (auto& color : *side) {
            color = model::RgbColor{(frame * 7 + lamp * 13) % 256, (frame * 3 + lamp * 29) % 256,
                                    (frame * 11 + lamp * 5) % 256};
            ++lamp;
        }
    }
}

// Shared body of the two chain benchmarks. The template argument picks the implementation at
// compile time, so setup, painting and loop are the same for both and the difference in time comes
// from the chain and frame code.
template <bool kReference>
void chainAndFrame(benchmark::State& state) {
    const int devices = static_cast<int>(state.range(0));
    // Sized once and never grown; bars[d] and requests[d] belong to the same device throughout.
    std::vector<model::LightBarModel> bars(static_cast<std::size_t>(devices));
    std::vector<ColorSendRequest> requests;
    for (int d = 0; d < devices; ++d) {
        auto& bar = bars[static_cast<std::size_t>(d)];
        bar.type = 1;
        bar.name = "bar";
        bar.port = "COM" + std::to_string(d + 1);
        ColorSendRequest request;
        request.sides = model::SideColorSet(bar.getIdentityID());
        request.sides->top.assign(12, {});
        request.sides->leftBottom.assign(4, {});
        request.sides->rightBottom.assign(4, {});
        request.sides->left.assign(6, {});
        request.sides->right.assign(6, {});
        requests.push_back(std::move(request));
    }
    FrameProcessorChain chain;
    reference::ColourChain referenceChain;
    // Kept outside the loop so that one object receives the result for every device and iteration.
    ColorSendRequest processed;
    std::size_t bytes = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t d = 0; d < requests.size(); ++d) {
            // Painting is timed too, at the same cost in both variants.
            paint(requests[d], frame);
            const std::string& id = requests[d].sides->bindProductId;
            if constexpr (kReference) {
                // The request must be put in before the result is asked for by its id, since the
                // result is dereferenced without a test.
                referenceChain.putLatest(requests[d]);
                bytes += reference::lightBarFrame(bars[d], *referenceChain.latestProcessed(id))->size();
            } else {
                chain.putLatest(requests[d]);
                chain.processLatestInto(id, processed);
                bytes += lightBarFrame(bars[d], processed)->size();
            }
        }
    }
    // Using the sum of the frame sizes after the loop keeps the compiler from dropping the frame
    // building as unused work.
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * devices);
}

void BM_ChainAndFrame(benchmark::State& state) { chainAndFrame<false>(state); }
void BM_ChainAndFrameReference(benchmark::State& state) { chainAndFrame<true>(state); }

BENCHMARK(BM_ChainAndFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainAndFrameReference)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
