// The real program on user files a careless tool or an unkind person leaves
// behind: a flood of records in every store, and stored numbers the pages never
// offer. The window still shows its pages soon, the memory stays bounded, and
// the lights show the defaults.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "DeviceSimulator.h"
#include "LuxaSession.h"
#include "SimulatedBars.h"

namespace luxa::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kFlood = 100'000;

// The most a process that never decodes the flood holds at its peak, in MB. An
// AddressSanitizer build keeps what was freed in quarantine (256 MB) and puts
// red zones around every block: 1 GB was seen there against 130 MB without it.
#ifdef __SANITIZE_ADDRESS__
constexpr long kPeakBound = 1600;
#else
constexpr long kPeakBound = 600;
#endif

// Writes `{"<key>":[record(0),record(1),...]}` as a stream: the test holds no
// copy of the file.
void writeFlood(const fs::path& path, const std::string& key, const std::function<std::string(int)>& record) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "{\"" << key << "\":[";
    for (int i = 0; i < kFlood; ++i) out << (i > 0 ? "," : "") << record(i);
    out << "]}";
}

const std::string kColour = R"({"r":255,"g":0,"b":0})";

std::string preset(int i) {
    return R"({"id":)" + std::to_string(i + 1) + R"(,"name":"p)" + std::to_string(i) + R"(","rightBottomLightList":[)" +
           kColour + R"(],"rightLightList":[)" + kColour + R"(],"topLightList":[)" + kColour +
           R"(],"leftLightList":[)" + kColour + R"(],"leftBottomLightList":[)" + kColour +
           R"(],"subdeviceConfigFileModelList":[]})";
}

std::string effectEntry(int i) {
    return R"({"id":)" + std::to_string(i + 10) + R"(,"name":"e)" + std::to_string(i) + R"(","colors":[)" + kColour +
           R"(],"colorTransform":"DefaultTemplateName","effectTransform":"DefaultTemplateName","speed":50})";
}

std::string game(int i) {
    return R"({"id":)" + std::to_string(i + 10) + R"(,"name":"g)" + std::to_string(i) +
           R"(","gameKeyModelList":[{"keys":[65],"result":)" + std::to_string(i) +
           R"(,"isKeyboard":true,"KeyMouseEffect":{"colorRgbs":[)" + kColour +
           R"(],"colorTemplate":"DefaultTemplateName","effectTransform":"DefaultTemplateName","speed":50}}]})";
}

void floodEveryStore(const fs::path& user) {
    writeFlood(user / "colorConfig.json", "colors", preset);
    writeFlood(user / "builtInColorConfig.json", "colors", preset);
    writeFlood(user / "subdeviceConfig.json", "subdevice", [](int i) {
        return R"({"subdeviceId":"s)" + std::to_string(i) + R"(","nikeName":"n","colorRgbList":[]})";
    });
    writeFlood(user / "gameKeyConfig.json", "game", game);
    writeFlood(user / "musicConfig.json", "musics", effectEntry);
    writeFlood(user / "sceneConfig.json", "scenes", effectEntry);
    writeFlood(user / "gamePreferencesConfig.json", "gamePreferences", [](int i) {
        return R"({"exeName":"g)" + std::to_string(i) +
               R"(.exe","exeImgPath":"","isAutoGame":false,"speedRate":0.65,"gameModeId":0,"isMusicSync":false})";
    });
    writeFlood(user / "nimraZavelUserConfig.json", "NimraZavel", [](int i) {
        return R"({"id":"9-COM)" + std::to_string(i) + R"(-NIMRA Zavel","isReversal":false,"isLeftRightReversal":false})";
    });
    // A config.json of 200 000 keys, the shipped ones among them.
    std::ofstream out(user / "config.json", std::ios::binary | std::ios::trunc);
    out << R"({"languageKey":1,"isCloseAppToOffLightKey":false)";
    for (int i = 0; i < 2 * kFlood; ++i) out << ",\"k" << i << "\":" << i;
    out << "}";
}

// The most memory the process has held so far (its high-water mark), in MB.
long peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

TEST(HostileRecordsEndToEnd, AUserFolderFloodedWithRecordsShowsItsPagesSoonWithBoundedMemory) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaStart start({bar.portPath()});
    start.prepareUserFolder = floodEveryStore;
    const auto began = std::chrono::steady_clock::now();
    LuxaSession luxa(std::move(start));
    ASSERT_TRUE(luxa.started()) << luxa.error();
    // Generous for a loaded machine running a sanitizer build; the flood froze
    // the window for good before.
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 60s)) << luxa.errorLog();
    ASSERT_NE(luxa.waitFor("HomePage", 30s), nullptr) << luxa.errorLog();
    for (const auto& [tab, page] : {std::pair{"ModeTab-colorMode", "ColorPage"},
                                    std::pair{"ModeTab-sceneMode", "ScenePageNavigation"},
                                    std::pair{"ModeTab-musicMode", "MusicPageNavigation"},
                                    std::pair{"ModeTab-gameMode", "GamePageNavigation"}}) {
        ASSERT_TRUE(luxa.clickWhenShown(tab, 30s)) << tab;
        EXPECT_NE(luxa.waitFor(page, 30s), nullptr) << page;
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    EXPECT_LT(took.count(), 120) << "every page shown";
    // Before, the flood took 0.7 to 1.6 GB without a sanitizer; the files are
    // never decoded now.
    const long peak = peakMegabytes();
    RecordProperty("peakMegabytes", static_cast<int>(peak));
    EXPECT_LT(peak, kPeakBound) << "MB at the peak";

    const std::string log = luxa.errorLog();
    // The sub-device names are read only once a wireless manager is there.
    for (const char* file : {"/colorConfig.json", "/builtInColorConfig.json", "/gameKeyConfig.json", "/musicConfig.json", "/sceneConfig.json",
                             "/gamePreferencesConfig.json", "/nimraZavelUserConfig.json", "/config.json"}) {
        EXPECT_NE(log.find(std::string(file) + ": "), std::string::npos) << file << " reported\n" << log;
        EXPECT_TRUE(fs::exists(luxa.userFile(std::string(file).substr(1) + ".bak"))) << file << " kept aside";
    }
    luxa.close();
}

// Stored numbers no page offers read as the defaults, and the bar shows them.
TEST(HostileRecordsEndToEnd, AStoredSceneIndexPastTheListRunsTheFirstScene) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa(LuxaStart({bar.portPath()}, {{"sceneIndex", 99}}));
    ASSERT_TRUE(luxa.started()) << luxa.error();
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_NE(luxa.waitFor("HomePage", 30s), nullptr) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-sceneMode", 10s));
    // The first built-in scene runs red, green and blue around the bar.
    const auto lit = [&] {
        const std::string letters = lastLampLetters(bar);
        return letters.find_first_of("RGB") != std::string::npos;
    };
    EXPECT_TRUE(luxa.waitUntil(lit, 30s)) << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    EXPECT_NE(luxa.errorLog().find("\"sceneIndex\" holds integer 99"), std::string::npos) << luxa.errorLog();
    luxa.close();
}

class StoredWhiteBrightness : public ::testing::TestWithParam<double> {};

TEST_P(StoredWhiteBrightness, OutsideTheSliderShowsFullWhite) {
    devsim::DeviceSimulator bar(devsim::DeviceProfile::lightBar());
    bar.runInBackground();
    LuxaSession luxa(LuxaStart({bar.portPath()}, {{"whiteValueKey", GetParam()}, {"coolWarmIndexKey", 0}}));
    ASSERT_TRUE(luxa.started()) << luxa.error();
    ASSERT_TRUE(luxa.clickWhenShown("productTile", 30s)) << luxa.errorLog();
    ASSERT_NE(luxa.waitFor("HomePage", 30s), nullptr) << luxa.errorLog();
    ASSERT_TRUE(luxa.clickWhenShown("ModeTab-whiteMode", 10s));
    // Cool white (230, 200, 255) at full brightness; the lowest brightness
    // the slider offers would leave red below 30.
    const auto fullCoolWhite = [&] {
        const auto frame = lastColourFrame(bar);
        if (!frame || lampLetters(*frame) != std::string(32, 'W')) return false;
        return (*frame)[device::kPayloadOffset + 1] >= 180;
    };
    EXPECT_TRUE(luxa.waitUntil(fullCoolWhite, 30s)) << "last frame: " << lastLampLetters(bar) << "\n" << luxa.errorLog();
    EXPECT_NE(luxa.errorLog().find("\"whiteValueKey\" holds real"), std::string::npos) << luxa.errorLog();
    luxa.close();
}

INSTANTIATE_TEST_SUITE_P(, StoredWhiteBrightness, ::testing::Values(1e308, -5.0),
                         [](const auto& info) { return info.param > 0 ? std::string("Huge") : std::string("Negative"); });

}  // namespace
}  // namespace luxa::test
