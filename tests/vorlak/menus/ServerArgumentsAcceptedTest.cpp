// The start-server menu's arguments as the game server reads them: every entry of every list,
// one list at a time, is accepted and asks for what the entry says.

#include "ServerOptions.h"
#include "vorlak/menus/HUDuiChoice.h"
#include "vorlak/menus/StartServerMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace vorlak {
namespace {

using vlks::ServerOptions;

// Turns a set of choices into command line words and reads them back with the server's own parser.
// The first word is the program's name and is skipped, so there must be at least one. The views
// point into the words, which have to stay alive until parsing is done.
ServerOptions parse(const ServerChoiceIndexes& choices, const std::string& world = "") {
    const std::vector<std::string> words = serverArguments(choices, world);
    const std::vector<std::string_view> options(words.begin() + 1, words.end());
    auto parsed = vlks::parseServerOptions(options);
    // The parser returns either a message or the options. A refusal is recorded as a failure
    // together with the words, and default options are returned so that the remaining entries are
    // still tried.
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << *error << " in " << ::testing::PrintToString(words);
        return {};
    }
    return std::get<ServerOptions>(parsed);
}

TEST(ServerArgumentsAccepted, EveryEntryOfEveryListMeansWhatItSays) {
    const StartServerMenu menu;
    const ServerChoiceIndexes defaults = menu.selectedChoices();
    // The list's number serves both as the ServerChoice value and as the position in the choices,
    // so the two must keep the same order.
    for (std::size_t list = 0; list < kRememberedChoices; ++list) {
        const auto& entries = menu.choice(static_cast<ServerChoice>(list)).getList();
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            // Starts from the defaults for each entry, so that a failure comes from this one list.
            ServerChoiceIndexes choices = defaults;
            choices[list] = static_cast<int>(entry);
            // The count of super flags is passed only while super flags are on.
            if (static_cast<ServerChoice>(list) == ServerChoice::MaxSuperflags)
                choices[static_cast<std::size_t>(ServerChoice::Superflags)] = 2;
            const ServerOptions options = parse(choices);
            const std::string& text = entries[entry];
            // Names the entry in each failure reported below, as the same checks run for many
            // entries.
            SCOPED_TRACE(text);
            switch (static_cast<ServerChoice>(list)) {
            case ServerChoice::Style: {
                // The elements follow the order of the list's entries. Indexing is unchecked, so
                // an entry added to the list needs an element here too.
                constexpr std::array styles{vlks::PlayStyle::CaptureTheFlag, vlks::PlayStyle::FreeForAll,
                                            vlks::PlayStyle::RabbitChase};
                EXPECT_EQ(options.style, styles[entry]);
                break;
            }
            case ServerChoice::MaxPlayers:
                EXPECT_EQ(std::to_string(options.maxPlayers), text);
                break;
            case ServerChoice::MaxShots:
                EXPECT_EQ(std::to_string(options.maxShots), text);
                break;
            case ServerChoice::Teleporters:
                EXPECT_EQ(options.teleporters, entry == 1);
                break;
            case ServerChoice::Ricochet:
                EXPECT_EQ(options.ricochet, entry == 1);
                break;
            case ServerChoice::Jumping:
                EXPECT_EQ(options.jumping, entry == 1);
                break;
            case ServerChoice::Superflags:
                EXPECT_EQ(static_cast<int>(options.superFlags), static_cast<int>(entry));
                // The count list stays at its default here, and 20 is expected for it as soon as
                // super flags are on.
                EXPECT_EQ(options.superFlagCount, entry == 0 ? 0 : 20);
                break;
            case ServerChoice::MaxSuperflags:
                // Entry 2 of the super flag list, chosen above for this case, asks for all of
                // them.
                EXPECT_EQ(options.superFlags, vlks::SuperFlagChoice::All);
                EXPECT_EQ(std::to_string(options.superFlagCount), text);
                break;
            case ServerChoice::Antidote:
                EXPECT_EQ(options.antidote, entry == 1);
                break;
            case ServerChoice::BadFlagTime: {
                constexpr std::array seconds{0, 15, 30, 60, 180};
                EXPECT_EQ(options.badFlagTime, seconds[entry]);
                break;
            }
            case ServerChoice::BadFlagWins:
                EXPECT_EQ(options.badFlagWins, static_cast<int>(entry));
                break;
            case ServerChoice::GameOver: {
                // Three parallel tables, one element for each entry: entry 0 sets no limit, 1 to 4
                // a time, 5 to 7 a player score and 8 to 11 a team score. Entry 6, for example,
                // expects time 0, player score 10 and team score 0, so an entry that set a second
                // limit would fail.
                constexpr std::array time{0, 300, 900, 3600, 10800, 0, 0, 0, 0, 0, 0, 0};
                constexpr std::array player{0, 0, 0, 0, 0, 3, 10, 25, 0, 0, 0, 0};
                constexpr std::array team{0, 0, 0, 0, 0, 0, 0, 0, 3, 10, 25, 100};
                EXPECT_EQ(options.timeLimit, time[entry]);
                EXPECT_EQ(options.maxPlayerScore, player[entry]);
                EXPECT_EQ(options.maxTeamScore, team[entry]);
                break;
            }
            case ServerChoice::ServerReset:
                // The order is the reverse of the on and off lists above: the first entry is the
                // one that quits.
                EXPECT_EQ(options.quitAfterGame, entry == 0);
                break;
            // No world path is passed inside the loop, so only acceptance of the arguments is
            // tested here; the path is checked after it.
            case ServerChoice::WorldMap:
                break;
            }
        }
    }
    ServerChoiceIndexes withWorld = defaults;
    // Entry 1 asks for the world that is passed in. Its path contains a space and has to arrive as
    // a single word.
    withWorld[static_cast<std::size_t>(ServerChoice::WorldMap)] = 1;
    EXPECT_EQ(parse(withWorld, "my maps/town.vkw").worldFile, "my maps/town.vkw");
}

} // namespace
} // namespace vorlak
