// Building and showing the colour page over a user colour file whose preset name
// is 10 MB long (the store cuts it on load, the label elides it) beside one with
// an ordinary name: the page must cost about the same.

#include <benchmark/benchmark.h>

// Before any Qt header: the engine fakes name a variable "slots".
#include "ModesFixture.h"
#include "OffscreenApp.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "model/store/FileWriter.h"
#include "pages/modes/ModePages.h"

namespace luxa::pages::test {
namespace {

using namespace std::chrono_literals;

// The widget test's fixture outside a test: stores over a fresh folder.
class ColourPageScene final : public ModesFixture {
public:
    explicit ColourPageScene(std::size_t nameLength) {
        std::ofstream(dir / "user" / "colorConfig.json")
            << R"({"colors":[{"id":7,"name":")" << std::string(nameLength, 'n')
            << R"(","rightBottomLightList":[],"rightLightList":[],"topLightList":[],"leftLightList":[],)"
            << R"("leftBottomLightList":[],"subdeviceConfigFileModelList":[]}]})";
        addBar("A", 2, 3, 6, 3, 2);
        context_.services.products = &products;
        context_.services.stores = &stores;
        context_.services.colorOutput = &output;
        context_.services.modeControllers = &registry();
    }
    void TestBody() override {}

    std::unique_ptr<ColorPage> showColourPage() {
        auto page = std::make_unique<ColorPage>(context_, nullptr);
        page->resize(1280, 720);
        page->ensureCreated();
        clock.advance(10ms);
        page->showPage();
        clock.advance(600ms);
        page->show();
        QApplication::processEvents();
        return page;
    }

private:
    shell::PageContext context_{language, clock};
};

void colourPageBuild(benchmark::State& state) {
    luxa::test::offscreenApp();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<ColourPageScene>(static_cast<std::size_t>(state.range(0)));
        state.ResumeTiming();
        auto page = scene->showColourPage();
        benchmark::DoNotOptimize(page.get());
        state.PauseTiming();
        page.reset();
        // The page's own saves end before their folder goes.
        model::FileWriter::shared().flush();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(colourPageBuild)->Arg(20)->Arg(10 * 1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace luxa::pages::test

BENCHMARK_MAIN();
