// The game preferences on temporary files: the file shapes an add, a second
// add, the switches, the dropdown and a delete leave, adds that fail, and the
// entry names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "FakeScheduler.h"
#include "TempDir.h"
#include "model/ConfigStores.h"
#include "model/store/Json.h"
#include "pages/settings/GamePreferencesState.h"

namespace luxa::pages {
namespace {

using luxa::test::FakeScheduler;

// procwatch as the page sees it: the answer given for the next icon.
struct FakeIconLibrary final : IconLibrary {
    // Shared between the test and the library, so a test can change the answer and read the calls
    // after the library itself has been handed over to the icon saver.
    struct Script {
        std::vector<std::string> calls;
        const char* answer = "/user/activeExe/game.png";  // null: no answer
    };
    explicit FakeIconLibrary(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    char* saveExeFileIcon(const char* exePath, const char* folder) override {
        script_->calls.push_back(std::string(exePath) + " -> " + folder);
        if (script_->answer == nullptr) return nullptr;
        // The caller gets a heap block of its own and no pointer into the script. The extra byte
        // is for the terminating zero that strcpy writes.
        char* copy = static_cast<char*>(std::malloc(std::strlen(script_->answer) + 1));
        std::strcpy(copy, script_->answer);
        return copy;
    }
    std::shared_ptr<Script> script_;
};

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // An ofstream does not create missing folders, so they are made first. The unnamed stream on
    // the next line closes at the end of its statement, which leaves the text on disk when the
    // function returns.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class GamePreferencesTest : public testing::Test {
protected:
    GamePreferencesTest() {
        // Two sources of games: ids 1 and 2 come from the assets folder, the others from the user
        // folder. Two user games share the name Game, and one has a negative id, for the dropdown
        // test.
        writeFile(dir / "assets" / "gameKeyConfig.json",
                  R"({"game":[{"id":1,"name":"MOBA","gameKeyModelList":[]},{"id":2,"name":"FPS","gameKeyModelList":[]}]})");
        writeFile(dir / "user" / "gameKeyConfig.json",
                  R"({"game":[{"id":501,"name":"Game","gameKeyModelList":[]},{"id":502,"name":"Game","gameKeyModelList":[]},)"
                  R"({"id":-4,"name":"Odd","gameKeyModelList":[]}]})");
    }

    // Builds the stores, the icon saver and the page in the order in which they depend on each
    // other. Without a library of the test's own, the saver gets a fake that works from the shared
    // script.
    GamePreferencesState& open(std::unique_ptr<IconLibrary> library = {}) {
        stores = std::make_unique<model::ConfigStores>(model::ConfigFolders{dir / "user", dir / "assets"});
        // Has to be noted before the next line moves the library away, since the moved-from
        // pointer is null in either case.
        const bool missing = library == nullptr;
        // A lambda that holds a unique_ptr cannot be copied, as a std::function requires of its
        // target. The shared_ptr around it keeps the lambda copyable.
        auto held = std::make_shared<std::unique_ptr<IconLibrary>>(std::move(library));
        icons = std::make_unique<ExecutableIconSaver>(dir / "user", [this, held, missing]() -> std::unique_ptr<IconLibrary> {
            if (missing) return std::make_unique<FakeIconLibrary>(script);
            // Hands the library out by moving it, so a second call would return null.
            return std::move(*held);
        });
        // The callbacks read chosen and write notices through the fixture when they run. That is
        // why choose() takes effect after open(), right up to the next add.
        GamePreferencesParts parts{
            .stores = *stores,
            .icons = *icons,
            .chooseExecutable = [this] { return chosen; },
            .notify = [this](const std::string& message) { notices.push_back(message); },
            .replayListAnimation = {},
        };
        state = std::make_unique<GamePreferencesState>(context, std::move(parts));
        state->rebuildGamePreferenceList();
        return *state;
    }
    model::Json saved() {
        // Flushing first brings waiting changes to the disk. The file is then parsed afresh, so
        // the tests compare what was written and not what the store holds in memory.
        stores->gamePreferencesStore().flush();
        std::ifstream in(dir / "user" / "gamePreferencesConfig.json");
        return model::Json::parse(in);
    }
    void choose(const std::string& path) {
        // The name is the last part of the path: /games/Quake/quake.exe gives quake.exe.
        chosen = ChosenFile{path, std::filesystem::path(path).filename().string()};
    }

    // The folder comes first and is removed last, and the page state comes last, so it is gone
    // before the stores and the icon saver it was built on.
    luxa::test::TempDir dir;
    FakeScheduler clock;
    shell::LanguageState language{1};
    shell::PageContext context{language, clock};
    std::shared_ptr<FakeIconLibrary::Script> script = std::make_shared<FakeIconLibrary::Script>();
    // Empty stands for a dialog the user cancelled.
    std::optional<ChosenFile> chosen;
    std::vector<std::string> notices;
    std::unique_ptr<model::ConfigStores> stores;
    std::unique_ptr<ExecutableIconSaver> icons;
    std::unique_ptr<GamePreferencesState> state;
};

TEST_F(GamePreferencesTest, AnAddWritesANewEntryWithTheSavedIcon) {
    auto& page = open();
    EXPECT_TRUE(page.entries().empty()) << "a file without the key shows an empty list";
    choose("/games/Quake/quake.exe");
    page.addGameExecutable();
    // The whole document is compared, so an extra key would fail as well as a missing one. The
    // name has lost its .exe, and the other values are those of a fresh entry.
    EXPECT_EQ(saved(), model::Json::parse(R"({"gamePreferences":[{"exeName":"quake",
        "exeImgPath":"/user/activeExe/game.png","isAutoGame":false,"speedRate":0.65,"gameModeId":0,
        "isMusicSync":false}]})"));
    ASSERT_EQ(script->calls.size(), 1u);
    // The saver was given the user folder and adds activeExe itself; the next check shows that
    // this folder really exists.
    EXPECT_EQ(script->calls[0], "/games/Quake/quake.exe -> " + (dir / "user" / "activeExe").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "user" / "activeExe"));
    ASSERT_EQ(page.entries().size(), 1u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(GamePreferencesTest, AddingAgainReplacesTheEntryInPlaceWithNewValues) {
    auto& page = open();
    choose("/games/a.exe");
    page.addGameExecutable();
    choose("/games/b");
    page.addGameExecutable();
    // Moves entry 0 away from its starting values. Without this the checks after the second add
    // could not tell a reset entry from an untouched one.
    page.setAutoGame(0, true);
    page.setMusicSync(0, true);
    page.chooseGame(0, 2);
    EXPECT_EQ(saved()["gamePreferences"][0]["isAutoGame"], true);
    EXPECT_EQ(saved()["gamePreferences"][0]["gameModeId"], 2);

    choose("/elsewhere/a.exe");  // the same name in another folder
    page.addGameExecutable();
    const auto list = saved()["gamePreferences"];
    // Entries are matched by name and not by path: /elsewhere/a.exe takes the place of
    // /games/a.exe at index 0, its switches and game start over, and b stays behind it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["exeName"], "a");
    EXPECT_EQ(list[0]["isAutoGame"], false);
    EXPECT_EQ(list[0]["isMusicSync"], false);
    EXPECT_EQ(list[0]["gameModeId"], 0);
    EXPECT_EQ(list[1]["exeName"], "b");
}

TEST_F(GamePreferencesTest, AnEmptyIconPathIsStoredAndAFailedSaveAddsNothing) {
    script->answer = "";
    auto& page = open();
    choose("/games/noicon.exe");
    page.addGameExecutable();
    EXPECT_EQ(saved()["gamePreferences"][0]["exeImgPath"], "");
    EXPECT_TRUE(notices.empty());

    // A null answer means that the save failed, unlike an answer with text in it: no entry is
    // added and the user gets a notice.
    script->answer = nullptr;
    choose("/games/broken.exe");
    page.addGameExecutable();
    EXPECT_EQ(saved()["gamePreferences"].size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], language.translate("addGameFailed"));

    // The byte 0xff never occurs in UTF-8, so this path cannot go into a JSON file. The chosen
    // file is still broken.exe, whose second attempt brings the second notice.
    script->answer = "/user/activeExe/\xff.png";
    page.addGameExecutable();
    EXPECT_EQ(saved()["gamePreferences"].size(), 1u) << "an answer that is not UTF-8";
    EXPECT_EQ(notices.size(), 2u);

    chosen.reset();
    page.addGameExecutable();
    EXPECT_EQ(notices.size(), 2u) << "a cancelled dialog changes nothing";
}

TEST_F(GamePreferencesTest, AMissingLibraryShowsANotice) {
    // Called for the stores alone. The page under test is the second one below, whose icon saver
    // has a factory that throws.
    open();
    ExecutableIconSaver missing(dir / "user", []() -> std::unique_ptr<IconLibrary> {
        throw std::runtime_error("libprocwatch.so missing");
    });
    GamePreferencesParts parts{*stores, missing, [this] { return chosen; },
                               [this](const std::string& message) { notices.push_back(message); }, {}};
    GamePreferencesState other(context, std::move(parts));
    choose("/games/x.exe");
    other.addGameExecutable();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_TRUE(stores->gamePreferencesStore().parseGamePreferences().empty());
}

TEST_F(GamePreferencesTest, TheDropdownCarriesIdsSoGamesOfOneNameStayApart) {
    auto& page = open();
    // The games of the assets come first and those of the user after them, so the index in this
    // list is what gameIndexOfId returns.
    EXPECT_EQ(page.gameNames(), (std::vector<std::string>{"MOBA", "FPS", "Game", "Game", "Odd"}));
    choose("/games/a.exe");
    page.addGameExecutable();
    // A new entry carries the id 0, which no game has; it is shown as the first game, at index 0.
    EXPECT_EQ(page.gameNameOfId(0), "MOBA") << "a new entry shows the first game";
    EXPECT_EQ(page.gameIndexOfId(0), 0);

    page.chooseGame(0, 502);
    EXPECT_EQ(saved()["gamePreferences"][0]["gameModeId"], 502);
    // Counting from 0: MOBA, FPS, the Game with id 501, then the one with id 502 at index 3. A
    // lookup by name would have stopped at index 2.
    EXPECT_EQ(page.gameIndexOfId(502), 3) << "the second of the two games named Game";

    // The game with id -4 does exist in the list, so it is refused for its sign and not because it
    // is unknown.
    page.chooseGame(0, -4);
    page.chooseGame(0, 0);
    EXPECT_EQ(saved()["gamePreferences"][0]["gameModeId"], 502) << "ids of 0 and below are not stored";
    page.chooseGame(7, 1);  // no such entry
}

// A folder that takes no writes (read-only or full): the rows keep what the
// file holds, and a later save does not carry the refused change along.
TEST_F(GamePreferencesTest, ASwitchWhoseSaveFailsShowsWhatIsStored) {
    auto& page = open();
    choose("/games/a.exe");
    page.addGameExecutable();
    choose("/games/b.exe");
    page.addGameExecutable();
    // A folder with something in it takes the name of the temporary file, so that file cannot be
    // opened for writing. Unlike read-only permissions, this also holds when the tests run as
    // root.
    const auto blocker = dir / "user" / "gamePreferencesConfig.json.tmp" / "in the way";
    std::filesystem::create_directories(blocker);
    page.setAutoGame(0, true);
    page.setMusicSync(1, true);
    ASSERT_EQ(page.entries().size(), 2u);
    EXPECT_FALSE(page.entries()[0].isAutoGame);
    EXPECT_FALSE(page.entries()[1].isMusicSync);

    std::filesystem::remove_all(blocker.parent_path());
    // This save succeeds and writes the whole list. If the page or the store had kept the refused
    // change of entry 0, it would reach the file here.
    page.setMusicSync(1, true);
    const auto list = saved()["gamePreferences"];
    EXPECT_EQ(list[0]["isAutoGame"], false) << "the refused switch stays off";
    EXPECT_EQ(list[1]["isMusicSync"], true);
}

TEST_F(GamePreferencesTest, DeleteRewritesTheFileAtOnce) {
    auto& page = open();
    choose("/games/a.exe");
    page.addGameExecutable();
    choose("/games/b.exe");
    page.addGameExecutable();
    page.deleteGamePreference(0);
    const auto list = saved()["gamePreferences"];
    ASSERT_EQ(list.size(), 1u);
    // The entries behind the deleted one move up, so b now has index 0. The later delete at index
    // 5 is out of range and must leave the list alone.
    EXPECT_EQ(list[0]["exeName"], "b");
    ASSERT_EQ(page.entries().size(), 1u);
    page.deleteGamePreference(5);
    EXPECT_EQ(saved()["gamePreferences"].size(), 1u);
}

TEST(ExeName, OneTrailingExeGoesWhateverItsCase) {
    // The comparison ignores case, but the rest of the name keeps its own. One ending goes:
    // a.exe.exe becomes a.exe. A name without the dot, or with .exe in the middle, stays whole.
    const std::vector<std::pair<std::string, std::string>> names{
        {"game.exe", "game"},       {"GAME.EXE", "GAME"},          {"Game.Exe", "Game"},
        {"a.exe.tool.exe", "a.exe.tool"}, {"a.exe.exe", "a.exe"}, {"native-game", "native-game"},
        {".exe", ""},               {"exe", "exe"},                {"game.exe.bak", "game.exe.bak"},
    };
    for (const auto& [file, name] : names) EXPECT_EQ(exeNameOf(file), name) << file;
}

TEST_F(GamePreferencesTest, AFileNamedOnlyExeIsRefused) {
    auto& page = open();
    choose("/games/.exe");
    page.addGameExecutable();
    // Taking the ending off .exe leaves no name at all, as the table above shows. Entries are
    // matched by name, so such a file is refused with a notice.
    EXPECT_TRUE(page.entries().empty());
    EXPECT_EQ(notices.size(), 1u);
}

}  // namespace
}  // namespace luxa::pages
