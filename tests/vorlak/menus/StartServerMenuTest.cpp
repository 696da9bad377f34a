// The start-server menu without a window: the server's arguments for the choices, the settings
// code, the world files offered, and starting the server through a stand-in program, which ends
// at once or runs a while.

#include "vorlak/menus/StartServerMenu.h"

#include "config/VariableDatabase.h"
#include "support/Environment.h"
#include "vorlak/menus/HUDuiCaption.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/ServerProcess.h"
#include "vorlak/play/PlayingState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlak {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

ServerChoiceIndexes defaults() { return {1, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}; }

// Changes a copy of defaults(), pair by pair, so the later of two pairs for one choice wins. An
// enumerator's value is used directly as the index, so the order of ServerChoice has to match the
// order of the numbers in defaults().
ServerChoiceIndexes with(std::initializer_list<std::pair<ServerChoice, int>> changes) {
    ServerChoiceIndexes choices = defaults();
    for (const auto& [which, index] : changes) choices[static_cast<std::size_t>(which)] = index;
    return choices;
}

// Finds run only as neighbouring words in the same order: {"-ms", "5"} is not found when another
// word stands between the option and its value.
bool contains(const Words& words, const Words& run) {
    return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

TEST(ServerArguments, DefaultChoices) {
    // Style 1 gives "-h", entry 5 of the player list gives "40" and entry 0 of the shot list gives
    // "1". ServerReset at 0 adds "-g", and the empty map name adds no "-world".
    EXPECT_EQ(serverArguments(defaults(), ""), (Words{"vlks", "-pf", "-h", "-mp", "40", "-ms", "1", "-g"}));
}

TEST(ServerArguments, EachChoiceAddsItsOptions) {
    struct Case {
        ServerChoiceIndexes choices;
        std::vector<Words> present; ///< runs of words that must stand together
        Words absent;
    };
    // GameOver is one list that holds three kinds of limit: entry 4 becomes "-time", entry 6
    // "-mps" and entry 11 "-mts". The superflag count appears only once Superflags is on: the
    // default words have no "+s", while Superflags 1 brings "+s" "20" with the count left at its
    // default.
    const std::vector<Case> cases{
        {with({{ServerChoice::Style, 0}, {ServerChoice::Superflags, 2}, {ServerChoice::MaxSuperflags, 2}}),
         {{"-c", "-b"}, {"+s", "30"}},
         {"-f", "-h"}},
        {with({{ServerChoice::Superflags, 1}}), {{"-f", "bad", "+s", "20"}}, {}},
        {with({{ServerChoice::Style, 2}, {ServerChoice::MaxPlayers, 0}, {ServerChoice::MaxShots, 4}}),
         {{"-rabbit", "-mp", "2", "-ms", "5"}},
         {"-h"}},
        {with({{ServerChoice::Teleporters, 1}, {ServerChoice::Ricochet, 1}, {ServerChoice::Jumping, 1}}),
         {{"-t", "+r", "-j"}},
         {}},
        {with({{ServerChoice::Antidote, 1}, {ServerChoice::BadFlagTime, 4}, {ServerChoice::BadFlagWins, 2}}),
         {{"-sa", "-st", "180", "-sw", "2"}},
         {}},
        {with({{ServerChoice::GameOver, 11}}), {{"-mts", "100"}}, {}},
        {with({{ServerChoice::GameOver, 4}}), {{"-time", "10800"}}, {}},
        {with({{ServerChoice::GameOver, 6}}), {{"-mps", "10"}}, {}},
        {with({{ServerChoice::ServerReset, 1}}), {}, {"-g"}},
    };
    for (const Case& c : cases) {
        const Words words = serverArguments(c.choices, "");
        // Whole words are compared, so an absent "-h" is not confused with a longer option that
        // begins the same way.
        for (const std::string& word : c.absent)
            EXPECT_EQ(std::find(words.begin(), words.end(), word), words.end()) << word;
        for (const Words& run : c.present)
            EXPECT_TRUE(contains(words, run)) << ::testing::PrintToString(words);
    }
    // A world file, with blanks in its path, is one word after "-world".
    const Words world = serverArguments(with({{ServerChoice::WorldMap, 1}}), "my maps/a b.vkw");
    // The path comes from the second argument, not from the index. Comparing the last two words
    // also fixes that the world closes the list.
    EXPECT_EQ(Words(world.end() - 2, world.end()), (Words{"-world", "my maps/a b.vkw"}));
}

// The last separator of either kind ends the folder, and all that follows it is replaced:
// "a/b\vorlak" keeps "a/b\", and "a\b/vorlak" keeps "a\b/". A bare client name gives a bare server
// name, and ".exe" is not carried over.
TEST(ServerArguments, ProgramStandsBesideTheClient) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/opt/game/vorlak", "/opt/game/vlks"},
        {"vorlak", "vlks"},
        {"./vorlak", "./vlks"},
        {"C:\\Games\\Vorlak\\vorlak.exe", "C:\\Games\\Vorlak\\vlks"},
        {"a/b\\vorlak", "a/b\\vlks"},
        {"a\\b/vorlak", "a\\b/vlks"},
    };
    for (const auto& [client, server] : cases) EXPECT_EQ(serverProgramPath(client), server);
}

// A word is quoted only if it is empty or holds a blank or a quote; backslashes alone do not call
// for quotes. Within quotes, backslashes are doubled only before a quote, the closing one
// included. So two backslashes and a quote become five backslashes and a quote, and the single one
// that ends "dir x\" becomes two.
TEST(ServerArguments, WindowsCommandLineKeepsEachWordWhole) {
    const std::vector<std::pair<Words, std::string>> cases{
        {{"vlks", "-pf", "-h"}, "vlks -pf -h"},
        {{"vlks", "-world", "C:\\My Maps\\a.vkw"}, "vlks -world \"C:\\My Maps\\a.vkw\""},
        {{"vlks", "-world", "C:\\maps\\a.vkw"}, "vlks -world C:\\maps\\a.vkw"},
        {{"a\"b"}, "\"a\\\"b\""},
        {{"dir x\\"}, "\"dir x\\\\\""},
        {{"x\\\\\"y"}, "\"x\\\\\\\\\\\"y\""},
        {{"vlks", ""}, "vlks \"\""},
    };
    for (const auto& [words, line] : cases) EXPECT_EQ(windowsCommandLine(words), line);
}

/// Keeps the process-wide settings code as the test found it.
class StartServerMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCode = getStartServerCode();
        // These thirteen letters spell defaults() with a as 0: b is Style 1, f is player entry 5.
        // The list has fourteen entries, but the world map gets no letter.
        StartServerMenu::applySavedChoices("bfaaaaabaaaaa");
        // The name holds blanks on purpose of the later checks: a world path below it reaches the
        // server as one word only if nothing splits it.
        folder = fs::temp_directory_path() /
                 ("start server test " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // An interrupted run may have left a folder of the same name, and its world files would
        // show up as extra rows.
        fs::remove_all(folder);
        fs::create_directories(folder);
        VariableDatabase::instance().set("directory", folder.string(), AccessLevel::Program);
    }
    void TearDown() override {
        StartServerMenu::applySavedChoices(savedCode);
        VariableDatabase::instance().unset("directory", AccessLevel::Program);
        fs::remove_all(folder);
    }
    static void touch(const fs::path& file) { std::ofstream(file) << "world\nend\n"; }

    std::string savedCode;
    fs::path folder;
};

// Thirteen letters are taken as they are. Of fourteen, the thirteenth, which stands for the world
// map, is dropped, so "abcdefghijklcb" becomes "abcdefghijklb". Twelve letters or none leave the
// present code alone.
TEST_F(StartServerMenuTest, SavedCodesOfTheRightLengthsOnly) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"cbaaaaabaaaab", "cbaaaaabaaaab"},
        {"abcdefghijklcb", "abcdefghijklb"},
        {"abcdefghijkl", "bfaaaaabaaaaa"},
        {"", "bfaaaaabaaaaa"},
    };
    for (const auto& [saved, code] : cases) {
        // Starting from the default code again makes a refused code visible as the default, not as
        // the result of the case before.
        StartServerMenu::applySavedChoices("bfaaaaabaaaaa");
        StartServerMenu::applySavedChoices(saved);
        EXPECT_EQ(getStartServerCode(), code) << saved;
    }
}

TEST_F(StartServerMenuTest, ChoicesComeFromTheCodeAndGoBackWhenHidden) {
    // Letters past a list's end select its last entry; the world map always starts random.
    StartServerMenu::applySavedChoices("czbaaaabaaaab");
    // The menu takes its indexes from the code when it is built, so the code has to be applied
    // first.
    StartServerMenu menu;
    // The letters c, z and b mean 2, 25 and 1; 25 lies past the player list and becomes its last
    // entry, 5. The final b belongs to ServerReset, as the world map has no letter.
    EXPECT_EQ(menu.choice(ServerChoice::Style).getIndex(), 2);
    EXPECT_EQ(menu.choice(ServerChoice::MaxPlayers).getIndex(), 5);
    EXPECT_EQ(menu.choice(ServerChoice::MaxShots).getIndex(), 1);
    EXPECT_EQ(menu.choice(ServerChoice::ServerReset).getIndex(), 1);
    EXPECT_EQ(menu.choice(ServerChoice::WorldMap).getIndex(), 0);
    EXPECT_EQ(menu.choice(ServerChoice::WorldMap).getList().front(), StartServerMenu::kRandomMap);
    menu.choice(ServerChoice::GameOver).setIndex(11);
    // Hiding writes the indexes back as letters. The clamped player entry returns as f, not z, and
    // GameOver 11 becomes l.
    menu.onHide();
    EXPECT_EQ(getStartServerCode(), "cfbaaaabaaalb");
}

TEST_F(StartServerMenuTest, WorldFilesOfTheDataDirectoryAreOffered) {
    touch(folder / "b.vkw");
    touch(folder / "a.vkw");
    touch(folder / "notes.txt");
    // A folder with the right ending shows that the name alone does not make a world file.
    fs::create_directories(folder / "c.vkw");
    StartServerMenu menu;
    const auto& list = menu.choice(ServerChoice::WorldMap).getList();
    ASSERT_GE(list.size(), 3u);
    // Only the first three rows are compared, because this fixture leaves the player's own
    // documents folder as it is, and files there may add rows behind these.
    EXPECT_EQ(Words(list.begin(), list.begin() + 3), (Words{"random map", "a.vkw", "b.vkw"}));
    EXPECT_EQ(fs::path(menu.getWorldFiles().at("a.vkw")), folder / "a.vkw");
    EXPECT_EQ(std::count(list.begin(), list.end(), "c.vkw"), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), "notes.txt"), 0);
}

/// Runs the menu's Start with the client placed in a folder, and reads what the stand-in server
/// noted of its start.
class ServerStartTest : public StartServerMenuTest {
protected:
    void SetUp() override {
        StartServerMenuTest::SetUp();
        // A log left by an earlier start would satisfy serverLog() before the new process has
        // written anything.
        fs::remove(log);
        savedProgramPath = playingState().programPath;
    }
    void TearDown() override {
        playingState().programPath = savedProgramPath;
        fs::remove(log);
        StartServerMenuTest::TearDown();
    }
    // Presses Start as a player would: onEnter() acts on the control that has the focus, so the
    // focus is set first. No "vorlak" file has to exist, since its path only tells where to look
    // for the server.
    std::string start(StartServerMenu& menu, const fs::path& clientFolder) {
        playingState().programPath = (clientFolder / "vorlak").string();
        menu.start().setFocus();
        menu.onEnter();
        return menu.status().getString();
    }
    /// The stand-in's lines, once it has written them.
    Words serverLog() {
        // The server is another process, so its log appears some time after start() returns. The
        // wait ends after 100 rounds of 50 ms, about 5 seconds; without a file the result is an
        // empty list.
        for (int wait = 0; wait < 100 && !fs::exists(log); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Words lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Relative, so it is looked up in the test program's working directory and not in the
    // temporary folder.
    const fs::path log = "fake-server.log";
    std::string savedProgramPath;
};

TEST_F(ServerStartTest, StartRunsTheServerBesideTheClientWithTheChoices) {
    touch(folder / "big world.vkw");
    StartServerMenu menu;
    // Row 0 is the random map, so row 1 is the first file of the data directory.
    menu.choice(ServerChoice::WorldMap).setIndex(1);
    EXPECT_EQ(start(menu, VORLAK_FAKE_SERVER_DIRECTORY), "Server started.");
    Words expected = serverArguments(menu.selectedChoices(), (folder / "big world.vkw").string());
    const Words lines = serverLog();
    ASSERT_FALSE(lines.empty());
    // The name the server sees as its own may carry the folder; every other word is passed whole.
    EXPECT_EQ(Words(lines.begin() + 1, lines.end()), Words(expected.begin() + 1, expected.end()));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "socket"), 0);
}

/// Runs the frame callbacks as the frame loop does, until the menu stops watching its server or
/// the time is up, and gives the status then.
std::string statusOnceWatched(StartServerMenu& menu, std::size_t callbacksBefore) {
    // The time limit keeps the test from hanging if the callback never goes away.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A size above callbacksBefore means that the menu's callback is still registered, so the
    // caller has to take that number before start().
    while (playingState().frameCallbacks.size() > callbacksBefore &&
           std::chrono::steady_clock::now() < deadline) {
        runFrameCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return menu.status().getString();
}

TEST_F(ServerStartTest, AServerThatEndsAtOnceFailedToStart) {
    const std::size_t callbacks = playingState().frameCallbacks.size();
    {
        StartServerMenu menu;
        // The stand-in ends at once, as a server does whose port is taken.
        EXPECT_EQ(start(menu, VORLAK_FAKE_SERVER_DIRECTORY), "Server started.");
        EXPECT_EQ(statusOnceWatched(menu, callbacks), "Failed... unknown error.");
        EXPECT_EQ(playingState().frameCallbacks.size(), callbacks);

        // A menu that goes while it watches leaves no callback behind.
        fs::remove(log);
        EXPECT_EQ(start(menu, VORLAK_FAKE_SERVER_DIRECTORY), "Server started.");
        EXPECT_EQ(playingState().frameCallbacks.size(), callbacks + 1);
        // Waits until the second process has written its log; otherwise the file could appear
        // after TearDown has removed it.
        serverLog();
    }
    EXPECT_EQ(playingState().frameCallbacks.size(), callbacks);
    // A callback left registered would reach into the destroyed menu here.
    runFrameCallbacks();
}

TEST_F(ServerStartTest, AServerThatRunsPastItsFirstSecondsStarted) {
    const std::size_t callbacks = playingState().frameCallbacks.size();
    StartServerMenu menu;
    // Longer than the menu watches, and then it ends.
    test::setEnvironment("VORLAK_FAKE_SERVER_SECONDS",
                         std::to_string(static_cast<int>(StartServerMenu::kStartWatchSeconds) + 3));
    // A child process gets its environment when it starts, so the variable can be cleared right
    // after this call and does not reach later tests.
    const std::string status = start(menu, VORLAK_FAKE_SERVER_DIRECTORY);
    test::clearEnvironment("VORLAK_FAKE_SERVER_SECONDS");
    EXPECT_EQ(status, "Server started.");
    EXPECT_FALSE(serverLog().empty());
    // The status has to survive the end of the watch. The 30 seconds of the loop must stay longer
    // than kStartWatchSeconds, or this would compare the status before the watch is over.
    EXPECT_EQ(statusOnceWatched(menu, callbacks), "Server started.");
}

TEST_F(ServerStartTest, AProgramThatCannotRunIsReported) {
    StartServerMenu menu;
    const fs::path empty = folder / "empty";
    fs::create_directories(empty);
    EXPECT_EQ(start(menu, empty), "Failed... can't find server program.");

    const fs::path broken = folder / "broken";
    fs::create_directories(broken);
    // Neither executable where execute rights count nor a program where a file's format does.
    std::ofstream(broken / "vlks") << "not a program\n";
    // Both names are written because the server's file name differs between platforms.
    std::ofstream(broken / "vlks.exe") << "not a program\n";
    fs::permissions(broken / "vlks", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(start(menu, broken), "Failed... server program is not executable.");
    EXPECT_FALSE(fs::exists(log));
}

} // namespace
} // namespace vorlak
