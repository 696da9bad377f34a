/*
 * Turns the words of the command line into settings, launch option fields and start-up switches.
 * parseCommandLine looks a word up in kOptions, passes it with its argument to the row's handler,
 * and lets the returned Verdict decide whether to go on, complain or stop. Handlers write their
 * results at once, so a later option overrides an earlier one, and a failure further on does not
 * undo what was already stored. A last word that is no option goes to takeServerArgument, which
 * splits it into callsign, server and port.
 */
#include "vorlak/startup/CommandLine.h"

#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"
#include "vorlak/startup/Environment.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vorlak {
namespace {

// The message can contain words the player typed, so it is passed as the argument of "%s" and a
// percent sign in it stays plain text. The copy supplies the terminating null that a string_view
// does not promise.
void reportInBox(std::string_view message) {
    const std::string text(message);
    reportFatalError("%s", text.c_str());
}

/// One run of the parser: where results go and how problems are told.
struct ParseState {
    // These refer to the caller's own records, so the handlers fill them directly and there is no
    // result to copy back at the end.
    LaunchOptions& options;
    StartupSwitches& switches;
    const ProgramVersion& version;
    CommandLineReporter* report;

    void tell(std::string_view message) const { report(message); }
    void tell(std::string_view format, std::string_view word) const {
        // The word is substituted, never used as a format.
        const auto at = format.find("%s");
        // A format without "%s" is reported unchanged and the word is dropped. Otherwise the first
        // "%s" is replaced: "Unknown option %s." with "-foo" becomes "Unknown option -foo.".
        if (at == std::string_view::npos) return report(format);
        std::string text(format.substr(0, at));
        text.append(word);
        text.append(format.substr(at + 2));
        report(text);
    }
};

// A handler's answer to parseCommandLine, which alone turns it into a message and an outcome.
// Accepted moves on to the next word; the other three end the parse.
enum class Verdict {
    Accepted,
    Rejected, ///< "Invalid argument for %s."
    Usage,    ///< the handler has said what is wrong; show the usage text
    Version,
};

using OptionHandler = Verdict(ParseState& state, std::string_view option, std::string_view argument);

// One option with its spellings. Slots of names that a row leaves out are empty views, which
// findOption has to skip. With takesArgument the following word is consumed whatever it looks
// like, so "-longitude -71.5" works although the argument starts with a dash.
struct OptionRow {
    std::array<std::string_view, 3> names;
    bool takesArgument;
    OptionHandler* handle;
};

VariableDatabase& settings() { return VariableDatabase::instance(); }
// Settings from the command line are written with Program access, not with the User level that
// ClientDefault gives a setting by default.
void setSetting(std::string_view name, std::string_view value) {
    settings().set(name, value, AccessLevel::Program);
}
void unsetSetting(std::string_view name) { settings().unset(name, AccessLevel::Program); }

/// The leading decimal number of a text, 0 when there is none; saturated instead of overflowing.
long leadingInteger(std::string_view text) {
    // strtol needs a terminated text, hence the copy. It stops at the first character that is no
    // digit, so "12abc" gives 12, and an enormous number saturates and then fails the callers'
    // range checks.
    const std::string copy(text);
    return std::strtol(copy.c_str(), nullptr, 10);
}

/// The text read as a decimal fraction; none when it is not a finite number.
std::optional<double> leadingFraction(std::string_view text) {
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), nullptr);
    // Infinity and NaN are refused here because NaN compares false with both bounds, so the range
    // tests in onLatitude and onLongitude would let it through.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Stores the argument as typed and returns Accepted, so a handler can check its argument first and
// then end with this call.
Verdict acceptSetting(std::string_view name, std::string_view argument) {
    setSetting(name, argument);
    return Verdict::Accepted;
}

Verdict onAnonymous(ParseState& state, std::string_view, std::string_view) {
    state.switches.anonymousMode = true;
    return Verdict::Accepted;
}

Verdict onDirectory(ParseState&, std::string_view, std::string_view argument) {
    // An empty argument removes the setting instead of storing an empty text as the directory.
    if (argument.empty())
        unsetSetting("directory");
    else
        setSetting("directory", argument);
    return Verdict::Accepted;
}

Verdict onDebug(ParseState&, std::string_view, std::string_view) {
    // The option adds up: giving -debug twice raises the level by two.
    ++debugLevel;
    return Verdict::Accepted;
}

Verdict onEcho(ParseState& state, std::string_view, std::string_view) {
    state.switches.echoToConsole = true;
    return Verdict::Accepted;
}

Verdict onEchoAnsi(ParseState& state, std::string_view, std::string_view) {
    // Coloured echo implies echo, so -ea works without -e beside it.
    state.switches.echoToConsole = true;
    state.switches.echoAnsi = true;
    return Verdict::Accepted;
}

Verdict onHelp(ParseState&, std::string_view, std::string_view) { return Verdict::Usage; }

// Accepts "default", a size such as "800x600", or a size with both offsets such as
// "800x600+10-20". The number of fields that sscanf converts tells these forms apart.
bool isGeometry(std::string_view argument) {
    if (argument == "default") return true;
    const std::string copy(argument);
    int width = 0, height = 0, x = 0, y = 0;
    char xSign = 0, ySign = 0;
    const int fields = std::sscanf(copy.c_str(), "%dx%d%c%d%c%d", &width, &height, &xSign, &x, &ySign, &y);
    // Two fields mean the text ended after the height, since %c would have taken any further
    // character. "800x600+10" converts four fields and is refused.
    if (fields == 2) return true;
    // %c matches any character, so the two signs have to be checked separately.
    return fields == 6 && (xSign == '+' || xSign == '-') && (ySign == '+' || ySign == '-');
}

Verdict onGeometry(ParseState& state, std::string_view option, std::string_view argument) {
    if (!isGeometry(argument)) {
        // This handler gives its own message with the correct format and returns Usage; Rejected
        // would make parseCommandLine add a second, general message.
        state.tell("Invalid argument for %s.\nCorrect format is <width>x<height>[+|-]<x>[+|-]<y>.", option);
        return Verdict::Usage;
    }
    return acceptSetting("geometry", argument);
}

Verdict onLatitude(ParseState&, std::string_view, std::string_view argument) {
    const auto degrees = leadingFraction(argument);
    // The bounds themselves are valid: 90 and -90 pass, 90.5 is rejected.
    if (!degrees || *degrees < -90.0 || *degrees > 90.0) return Verdict::Rejected;
    return acceptSetting("latitude", argument);
}

Verdict onLongitude(ParseState&, std::string_view, std::string_view argument) {
    const auto degrees = leadingFraction(argument);
    if (!degrees || *degrees < -180.0 || *degrees > 180.0) return Verdict::Rejected;
    return acceptSetting("longitude", argument);
}

Verdict onList(ParseState& state, std::string_view, std::string_view argument) {
    if (argument == "default") {
        // Back to the built-in address for this run too, not only for the saved setting.
        state.options.listServerURL = kDefaultListServerURL;
        unsetSetting("list");
        return Verdict::Accepted;
    }
    // The launch options carry the address for this run and the "list" setting carries it for
    // later ones, so both are written together.
    state.options.listServerURL = argument;
    return acceptSetting("list", argument);
}

Verdict onLocale(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("locale", argument);
}

Verdict onNoList(ParseState& state, std::string_view, std::string_view) {
    // The address already in the launch options is cleared as well, because changing the setting
    // alone would leave this run with the old one.
    state.options.listServerURL.clear();
    return acceptSetting("list", "");
}

Verdict onMute(ParseState& state, std::string_view, std::string_view) {
    state.switches.muteSound = true;
    return Verdict::Accepted;
}

Verdict onMultisample(ParseState&, std::string_view, std::string_view) {
    // The name with the underscore is the one-run form. wantsMultisampling looks at it beside the
    // saved "multisample", which this option leaves alone.
    return acceptSetting("_multisample", "1");
}

Verdict onSolo(ParseState& state, std::string_view, std::string_view argument) {
    // Text without a leading number reads as 0 and so fails the lower bound together with "0"
    // itself. Checking the range on the long keeps the cast to int below from losing anything.
    const long count = leadingInteger(argument);
    if (count < 1 || count > 100) return Verdict::Rejected;
    state.switches.requestedRobotCount = static_cast<int>(count);
    return Verdict::Accepted;
}

struct TeamWord {
    std::string_view word;
    TeamId team;
};

// The words -team accepts, compared exactly and with regard to case: "red" is found, "Red" is
// rejected. Several words may lead to the same team.
constexpr std::array kTeamWords{
    TeamWord{"a", TeamId::AutomaticTeam},
    TeamWord{"auto", TeamId::AutomaticTeam},
    TeamWord{"automatic", TeamId::AutomaticTeam},
    TeamWord{"r", TeamId::RedTeam},
    TeamWord{"red", TeamId::RedTeam},
    TeamWord{"g", TeamId::GreenTeam},
    TeamWord{"green", TeamId::GreenTeam},
    TeamWord{"b", TeamId::BlueTeam},
    TeamWord{"blue", TeamId::BlueTeam},
    TeamWord{"p", TeamId::PurpleTeam},
    TeamWord{"purple", TeamId::PurpleTeam},
    TeamWord{"z", TeamId::RogueTeam},
    TeamWord{"rogue", TeamId::RogueTeam},
    TeamWord{"o", TeamId::ObserverTeam},
    TeamWord{"observer", TeamId::ObserverTeam},
};

Verdict onTeam(ParseState& state, std::string_view, std::string_view argument) {
    for (const TeamWord& entry : kTeamWords) {
        if (entry.word == argument) {
            state.options.team = entry.team;
            return Verdict::Accepted;
        }
    }
    return Verdict::Rejected;
}

Verdict onJoystick(ParseState&, std::string_view, std::string_view argument) {
    // The text is compared, not its number, so "01" and "yes" are both rejected.
    if (argument != "0" && argument != "1") return Verdict::Rejected;
    return acceptSetting("joystick", argument);
}

Verdict onJoystickName(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("joystickname", argument);
}

Verdict onVersion(ParseState&, std::string_view, std::string_view) { return Verdict::Version; }

// Like -multisample, this sets an underscore setting that saveLaunchChoices makes last for this
// run only.
Verdict onWindow(ParseState&, std::string_view, std::string_view) { return acceptSetting("_window", "1"); }

// The choice reaches the OpenGL library through the environment, so it takes effect only if the
// library reads the variable after this point. The result of setting it is not looked at.
Verdict on3dfx(ParseState&, std::string_view, std::string_view) {
    setEnvironmentVariable("MESA_GLX_FX", "fullscreen");
    return Verdict::Accepted;
}

Verdict onNo3dfx(ParseState&, std::string_view, std::string_view) {
    setEnvironmentVariable("MESA_GLX_FX", "");
    return Verdict::Accepted;
}

/// Years since 1900 from a year as typed: two digits below 70 are this century, 70 to 100 the last.
int yearsSince1900(int year) {
    // Full years are handled first: 2024 gives 124. Of the short ones, 5 gives 105, which is 2005,
    // while 99 stays 99, which is 1999.
    if (year > 100) return year - 1900;
    if (year < 70) return year + 100;
    return year;
}

// The month comes first: "7/4/98" sets day 4, month 6 and year 98 in the tm record. The time of
// day in clockStartTime is left as the caller had it.
Verdict onDate(ParseState& state, std::string_view, std::string_view argument) {
    const std::string copy(argument);
    int month = 0, day = 0, year = 0;
    // All three numbers must be there; a date such as "7/4" converts two and is rejected before
    // any field is written.
    if (std::sscanf(copy.c_str(), "%d/%d/%d", &month, &day, &year) != 3) return Verdict::Rejected;
    if (day < 1 || day > 31 || month < 1 || month > 12) return Verdict::Rejected;
    // Short years 0 to 100 and full years 1970 to 2100 pass. Everything between, such as 150 or
    // 1969, is rejected.
    if (year < 0 || (year > 100 && year < 1970) || year > 2100) return Verdict::Rejected;
    state.switches.clockStartTime.tm_mday = day;
    // tm_mon counts from 0, so January is stored as 0 and December as 11.
    state.switches.clockStartTime.tm_mon = month - 1;
    state.switches.clockStartTime.tm_year = yearsSince1900(year);
    return Verdict::Accepted;
}

Verdict onTime(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("fixedTime", argument);
}

Verdict onNoTime(ParseState&, std::string_view, std::string_view) {
    // The setting is removed, not given another time, which undoes an earlier -time on the same
    // command line as well as a saved one.
    unsetSetting("fixedTime");
    return Verdict::Accepted;
}

Verdict onView(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("view", argument);
}

Verdict onZoom(ParseState&, std::string_view, std::string_view argument) {
    const long factor = leadingInteger(argument);
    // Factors 1 to 8 are accepted; text without a leading number reads as 0 and is rejected.
    if (factor < 1 || factor > 8) return Verdict::Rejected;
    return acceptSetting("displayZoom", argument);
}

Verdict onZBuffer(ParseState&, std::string_view, std::string_view argument) {
    if (argument == "on") return acceptSetting("zbuffer", "1");
    // "off" is stored as "disable", a different text from the "0" that onZBufferChanged writes
    // when the context has no depth buffer.
    if (argument == "off") return acceptSetting("zbuffer", "disable");
    return Verdict::Rejected;
}

Verdict onEyeSeparation(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("eyesep", argument);
}

Verdict onFocal(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("focal", argument);
}

Verdict onBadWords(ParseState&, std::string_view, std::string_view argument) {
    return acceptSetting("filterFilename", argument);
}

// The option table. Spellings are matched whole and with regard to case, which is why "-3dfx" and
// "-3Dfx" are both listed. The order of rows does not matter while no spelling appears twice.
// usageText does not read this table, so a new row does not show up there by itself.
constexpr std::array kOptions{
    OptionRow{{"-a", "-anonymous"}, false, onAnonymous},
    OptionRow{{"-d", "-directory"}, true, onDirectory},
    OptionRow{{"-debug"}, false, onDebug},
    OptionRow{{"-e", "-echo"}, false, onEcho},
    OptionRow{{"-ea", "-echoAnsi"}, false, onEchoAnsi},
    OptionRow{{"-h", "-help", "--help"}, false, onHelp},
    OptionRow{{"-g", "-geometry"}, true, onGeometry},
    OptionRow{{"-latitude"}, true, onLatitude},
    OptionRow{{"-longitude"}, true, onLongitude},
    OptionRow{{"-list"}, true, onList},
    OptionRow{{"-locale"}, true, onLocale},
    OptionRow{{"-nolist"}, false, onNoList},
    OptionRow{{"-m", "-mute"}, false, onMute},
    OptionRow{{"-multisample"}, false, onMultisample},
    OptionRow{{"-solo"}, true, onSolo},
    OptionRow{{"-team"}, true, onTeam},
    OptionRow{{"-joystick"}, true, onJoystick},
    OptionRow{{"-joystickname"}, true, onJoystickName},
    OptionRow{{"-v", "-version", "--version"}, false, onVersion},
    OptionRow{{"-window"}, false, onWindow},
    OptionRow{{"-3dfx", "-3Dfx"}, false, on3dfx},
    OptionRow{{"-no3dfx", "-no3Dfx"}, false, onNo3dfx},
    OptionRow{{"-date"}, true, onDate},
    OptionRow{{"-time"}, true, onTime},
    OptionRow{{"-notime"}, false, onNoTime},
    OptionRow{{"-view"}, true, onView},
    OptionRow{{"-zoom"}, true, onZoom},
    OptionRow{{"-zbuffer"}, true, onZBuffer},
    OptionRow{{"-eyesep"}, true, onEyeSeparation},
    OptionRow{{"-focal"}, true, onFocal},
    OptionRow{{"-badwords"}, true, onBadWords},
};

const OptionRow* findOption(std::string_view word) {
    for (const OptionRow& row : kOptions) {
        for (std::string_view name : row.names) {
            // Without the test for an empty name, an empty word on the command line would equal
            // the unused third slot of the first row and switch on anonymous mode.
            if (!name.empty() && name == word) return &row;
        }
    }
    return nullptr;
}

/// The last word: "[callsign@]server[:port]".
void takeServerArgument(ParseState& state, std::string_view word) {
    // For "joe@host:5155" the callsign becomes "joe", the port 5155 and the server "host". The
    // callsign is split off first, so a colon inside it is not taken for the start of a port.
    std::string_view server = word;
    if (const auto at = word.find('@'); at != std::string_view::npos) {
        const std::string_view callsign = word.substr(0, at);
        // This only tells the player; setCallsign does the cutting, to 31 characters.
        if (callsign.size() > kMaxCallsignLength) state.tell("Callsign truncated.");
        state.options.setCallsign(callsign);
        server = word.substr(at + 1);
    }
    if (const auto colon = server.find(':'); colon != std::string_view::npos) {
        const long port = leadingInteger(server.substr(colon + 1));
        // A bad port does not stop the start. "host:abc" reads as 0 and "host:70000" is too large,
        // so both fall back to 5154 with a message. Without a colon the port already in the
        // options stays.
        if (port < 1 || port > 65535) {
            state.options.serverPort = kDefaultServerPort;
            state.tell("Bad port, using default " + std::to_string(kDefaultServerPort) + ".");
        } else {
            state.options.serverPort = static_cast<int>(port);
        }
        server = server.substr(0, colon);
    }
    // Checked after the port is taken off, so the limit applies to the name alone. A name that is
    // too long is dropped whole instead of cut, as a cut name would mean another host. autoConnect
    // is then not set here, but a callsign or port from the same word is kept.
    if (server.size() > kMaxServerNameLength) {
        state.tell("Server name too long.  Ignoring.");
        return;
    }
    state.options.setServerName(server);
    state.options.autoConnect = true;
}

// Returns the outcome as well, so that each error path can report its own message and then end
// with one return statement.
CommandLineOutcome showUsage(const ParseState& state, std::string_view programName) {
    state.tell(usageText(programName));
    return CommandLineOutcome::ExitUsage;
}

} // namespace

std::string usageText(std::string_view programName) {
    std::string text = "usage: ";
    text += programName;
    // The closing "Exiting." fits both uses: ExitUsage tells the caller to end the process, and
    // printUsage ends it itself.
    text +=
        " [-3dfx] [-no3dfx] [-anonymous] [-badwords <filterfile>] [-directory <data-directory>] [-echo] "
        "[-echoAnsi] [-geometry <geometry-spec>] [-joystick {1|0}] [-joystickname <name>] [-latitude "
        "<latitude>] [-longitude <longitude>] [-list <server-list-url>] [-nolist] [-locale <locale>] "
        "[-multisample] [-mute] [-solo <num-robots>] [-team {red|green|blue|purple|rogue|observer}] [-time "
        "hh:mm:ss] [-notime] [-version] [-view {normal|stereo|stacked|three|anaglyph}] [-window] [-zoom "
        "<zoom-factor>] [callsign@]server[:port]\n\nExiting.";
    return text;
}

CommandLineOutcome parseCommandLine(std::span<const std::string> words, LaunchOptions& options,
                                    StartupSwitches& switches, const ProgramVersion& version,
                                    CommandLineReporter* report) {
    ParseState state{options, switches, version, report != nullptr ? report : reportInBox};
    // An empty list is allowed: the program name is then empty, the loop does not run and the
    // outcome is Continue.
    const std::string_view programName = words.empty() ? std::string_view{} : std::string_view{words[0]};
    for (std::size_t index = 1; index < words.size(); ++index) {
        const std::string_view word = words[index];
        const bool isLast = index + 1 == words.size();
        // The table is asked before the tests on the first characters, so a word starting with a
        // dash reaches those only when it is no known option.
        if (const OptionRow* row = findOption(word)) {
            std::string_view argument;
            if (row->takesArgument) {
                if (isLast) {
                    state.tell(word == "-badwords" ? "Missing bad word filter filename argument for %s."
                                                   : "Missing argument for %s.",
                               word);
                    return showUsage(state, programName);
                }
                // Advancing the index here makes the loop step over the argument. word still names
                // the option, because it is a view into the caller's strings.
                argument = words[++index];
            }
            switch (row->handle(state, word, argument)) {
            case Verdict::Accepted:
                break;
            case Verdict::Rejected:
                state.tell("Invalid argument for %s.", word);
                return showUsage(state, programName);
            case Verdict::Usage:
                return showUsage(state, programName);
            case Verdict::Version:
                // Version ends the parse at once: later words are not looked at, though earlier
                // options have already taken effect.
                state.tell("Vorlak client, version " + std::string(version.application) + "\n  protocol " +
                           std::string(version.protocol));
                return CommandLineOutcome::ExitOk;
            }
        } else if (word.starts_with("-psn")) {
            // Added by the desktop when the program is opened from it; nothing to do with us.
            reportError("Ignoring Finder argument \"{1}\"", {std::string(word)});
        } else if (word.starts_with('-')) {
            // The "-psn" test has to come before this branch, since such words also start with a
            // dash and would otherwise end the start with the usage text.
            state.tell("Unknown option %s.", word);
            return showUsage(state, programName);
        } else if (!isLast) {
            // A misplaced word is reported and skipped, and parsing goes on: "host -echo" ignores
            // "host" but still turns on the echo.
            state.tell("Unexpected: %s. Server must go after all options.", word);
        } else {
            takeServerArgument(state, word);
        }
    }
    return CommandLineOutcome::Continue;
}

// For callers that cannot pass an outcome back. std::exit runs the exit handlers and destroys
// static objects, but not the local objects of the calling functions.
void printUsage(std::string_view programName) {
    reportInBox(usageText(programName));
    std::exit(1);
}

} // namespace vorlak
