// The command line as the start-server menu writes it, and the one-line errors.

#include "ServerOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlak::vlks::test {
namespace {

std::variant<ServerOptions, std::string> parse(std::vector<std::string_view> words) {
    return parseServerOptions(words);
}

TEST(ServerOptionsTest, EveryMenuChoiceReachesTheOptions) {
    const auto plain = parse({"-pf", "-h", "-mp", "40", "-ms", "1", "-g"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(plain));
    const auto& p = std::get<ServerOptions>(plain);
    EXPECT_EQ(p.style, PlayStyle::FreeForAll);
    EXPECT_EQ(p.maxPlayers, 40);
    EXPECT_EQ(p.maxShots, 1);
    EXPECT_TRUE(p.quitAfterGame);
    EXPECT_EQ(p.superFlags, SuperFlagChoice::None);
    EXPECT_EQ(p.port, 5154);
    EXPECT_TRUE(p.address.empty());

    const auto full = parse({"-pf", "-c",   "-b",  "-mp",    "8",          "-ms", "3",    "-t", "+r",
                             "-j",  "-f",   "bad", "+s",     "30",         "-sa", "-st",  "60", "-sw",
                             "2",   "-mts", "100", "-world", "maps/a.vkw", "-p",  "6000", "-i", "127.0.0.1"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(full));
    const auto& f = std::get<ServerOptions>(full);
    EXPECT_EQ(f.style, PlayStyle::CaptureTheFlag);
    EXPECT_EQ(f.maxPlayers, 8);
    EXPECT_EQ(f.maxShots, 3);
    EXPECT_TRUE(f.teleporters && f.ricochet && f.jumping && f.antidote);
    EXPECT_EQ(f.superFlags, SuperFlagChoice::GoodOnly);
    EXPECT_EQ(f.superFlagCount, 30);
    EXPECT_EQ(f.badFlagTime, 60);
    EXPECT_EQ(f.badFlagWins, 2);
    EXPECT_EQ(f.maxTeamScore, 100);
    EXPECT_FALSE(f.quitAfterGame);
    EXPECT_EQ(f.worldFile, "maps/a.vkw");
    EXPECT_EQ(f.port, 6000);
    EXPECT_EQ(f.address, "127.0.0.1");

    const auto rabbit = parse({"-rabbit", "+s", "10", "-time", "300", "-mps", "25"});
    const auto& r = std::get<ServerOptions>(rabbit);
    EXPECT_EQ(r.style, PlayStyle::RabbitChase);
    EXPECT_EQ(r.superFlags, SuperFlagChoice::All);
    EXPECT_EQ(r.timeLimit, 300);
    EXPECT_EQ(r.maxPlayerScore, 25);

    // Every flag kind brings super flags, and keeps to good ones after -f bad.
    const auto every = std::get<ServerOptions>(parse({"-allflags"}));
    EXPECT_TRUE(every.everyFlagKind);
    EXPECT_EQ(every.superFlags, SuperFlagChoice::All);
    EXPECT_EQ(std::get<ServerOptions>(parse({"-f", "bad", "-allflags"})).superFlags,
              SuperFlagChoice::GoodOnly);
}

TEST(ServerOptionsTest, AWrongCommandLineGivesOneLine) {
    struct Case {
        std::vector<std::string_view> words;
        std::string_view error;
    };
    const std::vector<Case> cases{
        {{"-x"}, "unknown option -x"},
        {{"-mp"}, "option -mp needs a value"},
        {{"-mp", "0"}, "option -mp takes a whole number from 1 to 244"},
        {{"-mp", "12x"}, "option -mp takes a whole number from 1 to 244"},
        {{"-p", "70000"}, "option -p takes a whole number from 1 to 65535"},
        {{"-f", "good"}, "option -f takes \"bad\""},
        {{"-c", "-mp", "1"}, "capture the flag needs room for two players (-mp 2 or more)"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.error;
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }
}

} // namespace
} // namespace vorlak::vlks::test
