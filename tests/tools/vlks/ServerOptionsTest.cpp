// The command line as the start-server menu writes it, the one-line errors, and the usage text.

#include "ServerOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlak::vlks::test {
namespace {

// Checks that a list of words becomes either a filled ServerOptions or one error string, and that
// the parser, the usage text and the README name the same options. The tests go through parse,
// which passes its words to parseServerOptions and returns the variant as it is. The last test
// collects option names from the two texts, sorts and compares them, then gives each documented
// name back to the parser. The words are string views, so the strings behind them must live
// through the call.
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
    // No flag, port or address option was given, so this and the next two checks pin the defaults.
    EXPECT_EQ(p.superFlags, SuperFlagChoice::None);
    EXPECT_EQ(p.port, 5154);
    EXPECT_TRUE(p.address.empty());

    // -f bad stands before +s 30 here and the choice still ends as GoodOnly: +s sets the count
    // without widening the choice again. In the -rabbit line +s has no -f bad before it and gives
    // All.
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
    // std::get throws when the words gave an error, so a refused line fails the test here too.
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
    // "12x" shows that the whole word has to be a number, not just its start. In the last case 1
    // is within -mp's own range of 1 to 244, so the refusal comes from combining it with -c.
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

/// The options in the first column of the README's table, each with its first word alone.
std::vector<std::string> readmeOptions() {
    // If the README does not open, the loop reads nothing and the list stays empty, which the size
    // check in the test catches.
    std::ifstream readme(VORLAK_VLKS_README);
    std::vector<std::string> options;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        // The bar that opens the row has no blank before it, so the first " | " is the end of the
        // first column.
        const std::string column = line.substr(0, line.find(" | "));
        // Walks the backquotes in pairs, so they must be balanced. In "| `-mp 8`, `-i`" at is 2
        // and end is 8, the quoted text "-mp 8" is cut to "-mp", and at = end makes the next
        // search begin after the closing quote.
        for (std::size_t at = column.find('`'); at != std::string::npos; at = column.find('`', at + 1)) {
            const std::size_t end = column.find('`', at + 1);
            const std::string quoted = column.substr(at + 1, end - at - 1);
            options.push_back(quoted.substr(0, quoted.find(' ')));
            at = end;
        }
    }
    return options;
}

/// The first word of each of the usage text's option lines, and the other spellings on that line.
std::vector<std::string> usageOptions() {
    std::istringstream usage(serverUsage());
    std::vector<std::string> options;
    std::string line;
    // Reads the first line away unused, so options must start on the second line of the usage
    // text.
    std::getline(usage, line);
    while (std::getline(usage, line)) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // A trailing comma means another spelling follows: "-a, -b text" gives -a and -b and
            // stops before text.
            const bool more = word.back() == ',';
            if (more) word.pop_back();
            options.push_back(word);
            if (!more) break;
        }
    }
    return options;
}

TEST(ServerOptionsTest, TheUsageTextNamesEveryOptionAndNothingElse) {
    for (std::string_view word : {"-help", "--help", "-?"}) {
        // The unknown word after the help word brings no error, because a request for the usage
        // text wins over what follows it.
        const auto asked = parse({"-c", word, "-no-such-option"});
        ASSERT_TRUE(std::holds_alternative<ServerOptions>(asked)) << word;
        EXPECT_TRUE(std::get<ServerOptions>(asked).usageWanted) << word;
    }
    EXPECT_FALSE(std::get<ServerOptions>(parse({"-c"})).usageWanted);

    // The README, the usage text and the parser agree on the options.
    std::vector<std::string> documented = readmeOptions();
    std::vector<std::string> listed = usageOptions();
    // Keeps the comparison below from passing on two empty lists.
    ASSERT_GT(documented.size(), 20u);
    // Sorting removes the difference in order but keeps duplicates, so a name listed twice in one
    // text must be listed twice in the other.
    std::sort(documented.begin(), documented.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, documented);
    for (const std::string& option : documented) {
        // The option stands without its value, so an error such as "needs a value" is fine; only
        // "unknown option" fails.
        const auto result = parse({option});
        if (const auto* error = std::get_if<std::string>(&result)) {
            EXPECT_EQ(error->find("unknown option"), std::string::npos) << *error;
        }
    }
}

} // namespace
} // namespace vorlak::vlks::test
