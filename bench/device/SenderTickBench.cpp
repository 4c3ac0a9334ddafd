// One colour sender tick (colour chain plus frame building) for 1, 8 and 32 light
// bars of 32 LEDs, each on its own port. Every iteration posts a new request per
// device first, so every tick builds and queues a frame for every device.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "device/colour/ColorFrameSender.h"
#include "device/colour/PortWriteQueue.h"

namespace {

using namespace luxa;
using namespace luxa::device;

class StepClock : public Clock {
public:
    MonotonicTime now() const override { return now_; }
    void step(Millis by) { now_ += by; }

private:
    MonotonicTime now_{};
};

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

class BenchLink : public SenderLink {
public:
    const model::ProductList* productList() const override { return &products; }
    std::vector<FrameSink*> connectionsOf(const std::string& portName) override {
        const auto it = sinks.find(portName);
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
            int lamp = 0;
            for (auto* side : {&request.sides->rightBottom, &request.sides->right, &request.sides->top,
                               &request.sides->left, &request.sides->leftBottom}) {
                for (auto& color : *side) {
                    color = model::RgbColor{(frame * 7 + lamp * 13) % 256, (frame * 3 + lamp * 29) % 256,
                                            (frame * 11 + lamp * 5) % 256};
                    ++lamp;
                }
            }
            sender.onColorRequest(request);
        }
        sender.senderTick(false);
        clock.step(ColorFrameSender::kSendTick);
        for (auto& [name, sink] : link.sinks) sink->queue.clear();
    }
    state.SetItemsProcessed(state.iterations() * devices);
}

BENCHMARK(BM_SenderTick)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
