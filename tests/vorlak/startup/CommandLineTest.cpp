/*
 * Runs the command-line parser on lists of words and checks where each result goes: launch
 * options, startup switches, the shared variable database, the debug level or the process
 * environment. The outcome tells whether start-up continues or ends, and the messages are compared
 * word for word. They are gathered in one list that is emptied at the start of every run, so a
 * test must look at them before it parses again. Database entries outlive a run, so tests clear or
 * preset the variables whose change they want to see.
 */
#include "vorlak/startup/CommandLine.h"

#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"
#include "vorlak/startup/ClientSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vorlak {
namespace {

std::vector<std::string> messages;
// The view is copied into a string, because the text behind it need not live longer than the call.
void collect(std::string_view message) { messages.emplace_back(message); }

constexpr ProgramVersion kVersion{"1.2.3", "1910"};

/// Runs the parser on "vorlak <words>" with fresh options and switches.
struct Parse {
    LaunchOptions options;
    StartupSwitches switches;
    CommandLineOutcome outcome;

    // The words are taken by value, so adding the program name leaves the caller's table of cases
    // as it was.
    explicit Parse(std::vector<std::string> words) {
        messages.clear();
        // The program name takes the first place, as in argv; the rejection tests expect it again
        // in the usage text.
        words.insert(words.begin(), "vorlak");
        outcome = parseCommandLine(words, options, switches, kVersion, collect);
    }
};

VariableDatabase& settings() { return VariableDatabase::instance(); }

TEST(CommandLine, NoWordsChangeNothing) {
    const Parse parse({});
    EXPECT_EQ(parse.outcome, CommandLineOutcome::Continue);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(parse.options.autoConnect);
    EXPECT_EQ(parse.options.serverPort, kDefaultServerPort);
    EXPECT_EQ(parse.options.team, TeamId::AutomaticTeam);
    EXPECT_EQ(parse.options.email, "default");
    EXPECT_EQ(parse.options.listServerURL, "http://localhost/db/");
}

// The expected value is the text as stored, which can differ from the argument, and the variable
// from the option: "-zbuffer off" stores "disable", and "-time" goes to fixedTime.
struct SettingCase {
    std::vector<std::string> words;
    std::string variable;
    std::string value;
};

TEST(CommandLine, OptionsSetTheirSettingsForLaterRunsToo) {
    const std::vector<SettingCase> cases{
        {{"-d", "/data"}, "directory", "/data"},
        {{"-directory", "here"}, "directory", "here"},
        {{"-g", "800x600"}, "geometry", "800x600"},
        {{"-geometry", "800x600+10-20"}, "geometry", "800x600+10-20"},
        {{"-g", "default"}, "geometry", "default"},
        {{"-latitude", "90"}, "latitude", "90"},
        {{"-longitude", "-180"}, "longitude", "-180"},
        {{"-locale", "de"}, "locale", "de"},
        {{"-multisample"}, "_multisample", "1"},
        {{"-joystick", "1"}, "joystick", "1"},
        {{"-joystickname", "pad 2"}, "joystickname", "pad 2"},
        {{"-window"}, "_window", "1"},
        {{"-time", "12:30:00"}, "fixedTime", "12:30:00"},
        {{"-view", "stereo"}, "view", "stereo"},
        {{"-zoom", "8"}, "displayZoom", "8"},
        {{"-zbuffer", "on"}, "zbuffer", "1"},
        {{"-zbuffer", "off"}, "zbuffer", "disable"},
        {{"-eyesep", "0.3"}, "eyesep", "0.3"},
        {{"-focal", "40"}, "focal", "40"},
        {{"-badwords", "words.txt"}, "filterFilename", "words.txt"},
    };
    for (const SettingCase& test : cases) {
        SCOPED_TRACE(test.words[0] + " " + test.value);
        // Several cases share a variable, such as "directory" with "/data" and then "here".
        // Unsetting it first keeps a value left by an earlier case from passing the check.
        settings().unset(test.variable, AccessLevel::Program);
        const Parse parse(test.words);
        EXPECT_EQ(parse.outcome, CommandLineOutcome::Continue);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(settings().get(test.variable), test.value);
        EXPECT_TRUE(settings().isPersistent(test.variable));
    }
}

TEST(CommandLine, EmptyOrDefaultArgumentsUnsetTheirSettings) {
    // Both variables get a value first, since unsetting something that was never set would show
    // nothing.
    settings().set("directory", "old", AccessLevel::Program);
    settings().set("fixedTime", "1:2:3", AccessLevel::Program);
    const Parse clear({"-d", "", "-notime"});
    EXPECT_FALSE(settings().isSet("directory"));
    EXPECT_FALSE(settings().isSet("fixedTime"));

    const Parse chosen({"-list", "http://127.0.0.1/list"});
    EXPECT_EQ(chosen.options.listServerURL, "http://127.0.0.1/list");
    EXPECT_EQ(settings().get("list"), "http://127.0.0.1/list");

    // Words take effect in order, so the later "default" undoes the address before it, both in the
    // options and in the database.
    Parse reset({"-list", "http://127.0.0.1/list", "-list", "default"});
    EXPECT_FALSE(settings().isSet("list"));
    EXPECT_EQ(reset.options.listServerURL, kDefaultListServerURL);

    // No list server is a choice of its own: the setting is present but empty, whereas "default"
    // removes it.
    const Parse none({"-nolist"});
    EXPECT_TRUE(none.options.listServerURL.empty());
    EXPECT_TRUE(settings().isSet("list"));
    EXPECT_EQ(settings().get("list"), "");
}

TEST(CommandLine, SwitchesAndTeams) {
    // The debug level is a global rather than one of the switches. Each -debug adds one, so the
    // test compares with the earlier level and then restores it.
    const int debugBefore = debugLevel;
    const Parse parse({"-a", "-debug", "-debug", "-e", "-m", "-solo", "100"});
    EXPECT_TRUE(parse.switches.anonymousMode);
    EXPECT_EQ(debugLevel, debugBefore + 2);
    debugLevel = debugBefore;
    EXPECT_TRUE(parse.switches.echoToConsole);
    EXPECT_FALSE(parse.switches.echoAnsi);
    EXPECT_TRUE(parse.switches.muteSound);
    EXPECT_EQ(parse.switches.requestedRobotCount, 100);

    // -echoAnsi turns on the console echo as well, without a separate -e. The robot count is read
    // from the leading digits, so "7robots" gives 7.
    const Parse ansi({"-anonymous", "-echoAnsi", "-mute", "-solo", "7robots"});
    EXPECT_TRUE(ansi.switches.anonymousMode && ansi.switches.echoToConsole && ansi.switches.echoAnsi);
    EXPECT_EQ(ansi.switches.requestedRobotCount, 7);

    const std::vector<std::pair<std::string, TeamId>> teams{
        {"a", TeamId::AutomaticTeam}, {"auto", TeamId::AutomaticTeam}, {"automatic", TeamId::AutomaticTeam},
        {"r", TeamId::RedTeam},       {"red", TeamId::RedTeam},        {"g", TeamId::GreenTeam},
        {"green", TeamId::GreenTeam}, {"b", TeamId::BlueTeam},         {"blue", TeamId::BlueTeam},
        {"p", TeamId::PurpleTeam},    {"purple", TeamId::PurpleTeam},  {"z", TeamId::RogueTeam},
        {"rogue", TeamId::RogueTeam}, {"o", TeamId::ObserverTeam},     {"observer", TeamId::ObserverTeam},
    };
    for (const auto& [word, team] : teams) {
        // Red is chosen first because the automatic team is also the starting value; without it
        // the "a", "auto" and "automatic" cases would pass even if the second word did nothing. It
        // shows too that the last -team wins.
        Parse chosen({"-team", "r", "-team", word});
        EXPECT_EQ(chosen.options.team, team) << word;
    }
}

TEST(CommandLine, DateSetsTheClockStartDay) {
    struct DateCase {
        std::string text;
        // These follow the fields of std::tm, where months count from 0 and years from 1900:
        // "2/29/04" gives day 29, month 1 and year 104.
        int day, month, yearsSince1900;
    };
    // The year may be short or full: 04 means 2004, 99 means 1999 and 1976 is taken as written.
    // Both 0 and 100 stand for 2000, stored as 100.
    const std::vector<DateCase> cases{
        {"2/29/04", 29, 1, 104}, {"12/31/99", 31, 11, 99}, {"1/1/2100", 1, 0, 200},
        {"7/4/1976", 4, 6, 76},  {"3/15/0", 15, 2, 100},   {"3/15/100", 15, 2, 100},
    };
    for (const DateCase& test : cases) {
        const Parse parse({"-date", test.text});
        ASSERT_EQ(parse.outcome, CommandLineOutcome::Continue) << test.text;
        EXPECT_EQ(parse.switches.clockStartTime.tm_mday, test.day) << test.text;
        EXPECT_EQ(parse.switches.clockStartTime.tm_mon, test.month) << test.text;
        EXPECT_EQ(parse.switches.clockStartTime.tm_year, test.yearsSince1900) << test.text;
    }
}

TEST(CommandLine, RejectedOptionsShowTheirMessageThenTheUsage) {
    const std::string geometryMessage =
        "Invalid argument for -g.\nCorrect format is <width>x<height>[+|-]<x>[+|-]<y>.";
    // Many cases lie just past a limit: 101 robots where 100 is accepted, latitude 90.5 where 90
    // is. "nan" needs a case of its own because it compares false with both limits. Team words and
    // option names depend on letter case, and "disable" is what -zbuffer off stores, not an
    // argument it takes.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"-solo", "0"}, "Invalid argument for -solo."},
        {{"-solo", "101"}, "Invalid argument for -solo."},
        {{"-solo", "many"}, "Invalid argument for -solo."},
        {{"-zoom", "9"}, "Invalid argument for -zoom."},
        {{"-zoom", "0"}, "Invalid argument for -zoom."},
        {{"-latitude", "90.5"}, "Invalid argument for -latitude."},
        {{"-latitude", "nan"}, "Invalid argument for -latitude."},
        {{"-longitude", "180.1"}, "Invalid argument for -longitude."},
        {{"-team", "Red"}, "Invalid argument for -team."},
        {{"-joystick", "yes"}, "Invalid argument for -joystick."},
        {{"-zbuffer", "disable"}, "Invalid argument for -zbuffer."},
        {{"-date", "1/1/1969"}, "Invalid argument for -date."},
        {{"-date", "13/1/2000"}, "Invalid argument for -date."},
        {{"-date", "1/32/2000"}, "Invalid argument for -date."},
        {{"-date", "1/1/2101"}, "Invalid argument for -date."},
        {{"-date", "1/1"}, "Invalid argument for -date."},
        {{"-g", "800x600x5"}, geometryMessage},
        {{"-g", "800x600+10*5"}, geometryMessage},
        {{"-g", "big"}, geometryMessage},
        {{"-team"}, "Missing argument for -team."},
        {{"host", "-directory"}, "Missing argument for -directory."},
        {{"-badwords"}, "Missing bad word filter filename argument for -badwords."},
        {{"-frob"}, "Unknown option -frob."},
        {{"-Window"}, "Unknown option -Window."},
    };
    for (const auto& [words, message] : cases) {
        SCOPED_TRACE(words[0]);
        const Parse parse(words);
        EXPECT_EQ(parse.outcome, CommandLineOutcome::ExitUsage);
        // The test must stop here if fewer than two messages came, because the unsigned size() - 2
        // below would wrap around. Counting from the end leaves room for earlier messages, such as
        // the one for a server word placed before an option.
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2], message);
        EXPECT_EQ(messages.back(), usageText("vorlak"));
    }
}

TEST(CommandLine, HelpShowsOnlyTheUsageAndVersionEndsWell) {
    for (const std::string help : {"-h", "-help", "--help"}) {
        // "-zoom 9" would be rejected with a message of its own; its absence shows that parsing
        // stops at the help option.
        const Parse parse({help, "-zoom", "9"});
        EXPECT_EQ(parse.outcome, CommandLineOutcome::ExitUsage);
        EXPECT_EQ(messages, std::vector<std::string>{usageText("vorlak")});
    }
    EXPECT_TRUE(
        usageText("vk").starts_with("usage: vk [-3dfx] [-no3dfx] [-anonymous] [-badwords <filterfile>]"));
    EXPECT_TRUE(usageText("vk").ends_with("[-zoom <zoom-factor>] [callsign@]server[:port]\n\nExiting."));

    for (const std::string version : {"-v", "-version", "--version"}) {
        // The version option also ends parsing at once, so the server word after it is not taken
        // up, but the outcome is ExitOk rather than ExitUsage.
        const Parse parse({version, "host"});
        EXPECT_EQ(parse.outcome, CommandLineOutcome::ExitOk);
        EXPECT_EQ(messages, std::vector<std::string>{"Vorlak client, version 1.2.3\n  protocol 1910"});
        EXPECT_FALSE(parse.options.autoConnect);
    }
}

TEST(CommandLine, ServerArgumentForms) {
    const Parse plain({"-m", "game.example"});
    EXPECT_TRUE(plain.options.autoConnect);
    EXPECT_EQ(plain.options.serverName, "game.example");
    EXPECT_EQ(plain.options.serverPort, kDefaultServerPort);
    EXPECT_TRUE(plain.options.callsign.empty());

    const Parse full({"tiger@127.0.0.1:5155"});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(full.options.callsign, "tiger");
    EXPECT_EQ(full.options.serverName, "127.0.0.1");
    EXPECT_EQ(full.options.serverPort, 5155);

    // Only the first '@' and the first ':' of the server part divide the word.
    const Parse odd({"a@b@host:70:80"});
    EXPECT_EQ(odd.options.callsign, "a");
    EXPECT_EQ(odd.options.serverName, "b@host");
    EXPECT_EQ(odd.options.serverPort, 70);
}

TEST(CommandLine, ServerArgumentFaultsAreToldAndParsingGoesOn) {
    // Two faults in one word are told in order, callsign first. The callsign is cut from 40 to 31
    // characters and port 0 gives way to the default, yet the client still connects to the host.
    const Parse longCallsign({std::string(40, 'c') + "@host:0"});
    EXPECT_EQ(longCallsign.outcome, CommandLineOutcome::Continue);
    EXPECT_EQ(messages, (std::vector<std::string>{"Callsign truncated.", "Bad port, using default 5154."}));
    EXPECT_EQ(longCallsign.options.callsign, std::string(31, 'c'));
    EXPECT_EQ(longCallsign.options.serverPort, 5154);
    EXPECT_EQ(longCallsign.options.serverName, "host");
    EXPECT_TRUE(longCallsign.options.autoConnect);

    // A callsign of exactly 31 characters fits and brings no message; 65536 is one more than a
    // 16-bit port can hold.
    const Parse exact({std::string(31, 'c') + "@host:65536"});
    EXPECT_EQ(messages, std::vector<std::string>{"Bad port, using default 5154."});
    EXPECT_EQ(exact.options.callsign.size(), 31u);

    // A server word is accepted only in the last place. The early one is reported and dropped, and
    // the options after it still count.
    const Parse stray({"first", "-mute", "second"});
    EXPECT_EQ(messages, std::vector<std::string>{"Unexpected: first. Server must go after all options."});
    EXPECT_TRUE(stray.switches.muteSound);
    EXPECT_EQ(stray.options.serverName, "second");

    const Parse longest({std::string(79, 's') + ":6000"});
    EXPECT_TRUE(longest.options.autoConnect);
    EXPECT_EQ(longest.options.serverName.size(), 79u);

    // One character over the limit of 79 drops the whole name instead of cutting it, and with it
    // the automatic connection. The port of the same word is kept.
    const Parse tooLong({std::string(80, 's') + ":6000"});
    EXPECT_EQ(messages, std::vector<std::string>{"Server name too long.  Ignoring."});
    EXPECT_FALSE(tooLong.options.autoConnect);
    EXPECT_TRUE(tooLong.options.serverName.empty());
    EXPECT_EQ(tooLong.options.serverPort, 6000);
}

TEST(CommandLine, MultisampleOptionReachesTheVisual) {
    // Either variable alone is enough to ask for multisampling, so both are cleared before the
    // first check.
    settings().unset("multisample", AccessLevel::Program);
    settings().unset("_multisample", AccessLevel::Program);
    EXPECT_FALSE(wantsMultisampling());
    const Parse parse({"-multisample"});
    EXPECT_TRUE(wantsMultisampling());
    // The variable written by the option is removed, so the next check rests on "multisample"
    // alone.
    settings().unset("_multisample", AccessLevel::Program);
    settings().set("multisample", "1", AccessLevel::User);
    EXPECT_TRUE(wantsMultisampling());
    settings().unset("multisample", AccessLevel::Program);
}

TEST(CommandLine, FinderWordsAreSkipped) {
    // The macOS Finder can pass a process serial number of this form. It must be skipped silently,
    // not reported as an unknown option, and the server word after it still counts.
    const Parse parse({"-psn_0_12345", "host"});
    EXPECT_EQ(parse.outcome, CommandLineOutcome::Continue);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(parse.options.serverName, "host");
}

TEST(CommandLine, GraphicsLibraryVariableReachesTheEnvironment) {
    const Parse on({"-3dfx"});
    const char* value = std::getenv("MESA_GLX_FX");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "fullscreen");

    const Parse off({"-no3Dfx"});
    // The variable is looked up again because changing the environment can make the earlier
    // pointer invalid. Both a missing and an empty variable count as cleared; had the spelling
    // with a capital D not been accepted, "fullscreen" would still be there.
    value = std::getenv("MESA_GLX_FX");
    EXPECT_TRUE(value == nullptr || *value == '\0');
}

} // namespace
} // namespace vorlak
