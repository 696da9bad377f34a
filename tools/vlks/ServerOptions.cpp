/*
 * Turns the command line into a ServerOptions or a line of error text, and writes the usage text
 * from the same table. parseServerOptions goes through the words from left to right, looks each up
 * in kOptions and runs its handler, so a later option overrides an earlier one that sets the same
 * field. A handler returns nullopt for success, a full error text, or an empty string, which sends
 * the parser to kRanges for the limits to name. Those limits stand in both tables and must be
 * changed together.
 */
#include "ServerOptions.h"

#include "JoinText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vorlak::vlks {

namespace {

/// One option: its word, the name of its value (empty when it takes none), what it does in the
/// usage text, and what it does to the options. A handler gives an error text, or nothing when the
/// value was good.
struct OptionRule {
    std::string_view word;
    std::string_view value;
    std::string_view help;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::optional<std::string> (*apply)(ServerOptions&, std::string_view);

    bool takesValue() const { return !value.empty(); }
};

/// The words that ask for the usage text in place of a game.
constexpr std::array<std::string_view, 3> kUsageWords{"-help", "--help", "-?"};

// The whole text has to be the number: "12x" stops from_chars before the end and is refused, as
// are an empty text, a leading plus and a value too large for int. Both bounds are allowed values.
std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Returns a text in every case, which is why the parser may dereference the result unchecked.
std::optional<std::string> rangeError(std::string_view option, int low, int high) {
    return joinText({"option ", option, " takes a whole number from ", std::to_string(low), " to ",
                     std::to_string(high)});
}

// Limits and target field are template arguments, so each use is a function of its own that fits
// the apply pointer. On a bad value the field keeps what it had, and the empty string asks the
// parser for the range message.
template <int Low, int High, int ServerOptions::*Field>
std::optional<std::string> setNumber(ServerOptions& options, std::string_view value) {
    const auto number = parseInt(value, Low, High);
    if (!number) return std::string();
    options.*Field = *number;
    return std::nullopt;
}

template <bool ServerOptions::*Field>
std::optional<std::string> setFlag(ServerOptions& options, std::string_view) {
    options.*Field = true;
    return std::nullopt;
}

std::optional<std::string> setStyle(ServerOptions& options, PlayStyle style) {
    options.style = style;
    return std::nullopt;
}

// The usage text lists the options in the order of this table, and the parser takes the first
// entry whose word matches exactly.
const std::array kOptions{
    OptionRule{"-h", "", "free-for-all (the default)",
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::FreeForAll); }},
    OptionRule{"-c", "", "capture the flag: team bases, team flags, spawning on the team's base",
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::CaptureTheFlag); }},
    OptionRule{"-rabbit", "", "rabbit chase: the best score drives the white tank, everyone else hunts it",
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::RabbitChase); }},
    // Puts the team flags on their bases, where this server always starts them.
    OptionRule{"-b", "", "team flags start on their bases (they always do)",
               [](ServerOptions&, std::string_view) -> std::optional<std::string> { return {}; }},
    // Keeps the game off public server lists; this server never publishes itself anyway.
    OptionRule{"-pf", "", "keep the game off public server lists (it never goes on one)",
               [](ServerOptions&, std::string_view) -> std::optional<std::string> { return {}; }},
    OptionRule{"-mp", "<n>", "most players, robots included, and 2 or more for capture the flag",
               setNumber<1, ServerOptions::kMostPlayers, &ServerOptions::maxPlayers>},
    OptionRule{"-ms", "<n>", "most shots in flight per tank", setNumber<1, 20, &ServerOptions::maxShots>},
    OptionRule{"-t", "", "teleporters on the random map", setFlag<&ServerOptions::teleporters>},
    OptionRule{"+r", "", "every shot ricochets", setFlag<&ServerOptions::ricochet>},
    OptionRule{"-j", "", "every tank may jump", setFlag<&ServerOptions::jumping>},
    OptionRule{"+s", "<n>", "that many super flags, good and bad ones",
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   const auto count = parseInt(value, 1, 200);
                   if (!count) return std::string();
                   o.superFlagCount = *count;
                   // Moves the choice only away from None, so "-f bad" holds in either order:
                   // before +s it is left alone here, and after +s it replaces All with GoodOnly.
                   if (o.superFlags == SuperFlagChoice::None) o.superFlags = SuperFlagChoice::All;
                   return std::nullopt;
               }},
    OptionRule{"-allflags", "",
               "one super flag of every kind besides the +s ones, each coming back as its own kind",
               [](ServerOptions& o, std::string_view) -> std::optional<std::string> {
                   o.everyFlagKind = true;
                   // Lets -allflags work without +s, while a GoodOnly choice made earlier stays.
                   if (o.superFlags == SuperFlagChoice::None) o.superFlags = SuperFlagChoice::All;
                   return std::nullopt;
               }},
    OptionRule{"-f", "bad", "super flags are good ones only",
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   if (value != "bad") return std::string("option -f takes \"bad\"");
                   o.superFlags = SuperFlagChoice::GoodOnly;
                   return std::nullopt;
               }},
    OptionRule{"-sa", "", "antidote flags for tanks stuck with a bad flag",
               setFlag<&ServerOptions::antidote>},
    OptionRule{"-st", "<s>", "a bad flag drops after that many seconds",
               setNumber<1, 6500, &ServerOptions::badFlagTime>},
    OptionRule{"-sw", "<n>", "a bad flag drops after that many wins",
               setNumber<1, 65535, &ServerOptions::badFlagWins>},
    OptionRule{"-time", "<s>", "the game ends after that many seconds",
               setNumber<1, 65535, &ServerOptions::timeLimit>},
    OptionRule{"-mps", "<n>", "the game ends when a player's score reaches it",
               setNumber<1, 32767, &ServerOptions::maxPlayerScore>},
    OptionRule{"-mts", "<n>", "the game ends when a team's score reaches it",
               setNumber<1, 32767, &ServerOptions::maxTeamScore>},
    OptionRule{"-g", "",
               "one game only: no new game after the end, and the server quits once everybody has left",
               setFlag<&ServerOptions::quitAfterGame>},
    OptionRule{"-world", "<file>", "play on a saved world file instead of a random map",
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   if (value.empty()) return std::string("option -world takes a file name");
                   // Copied because the value is only a view of the caller's text.
                   o.worldFile = std::string(value);
                   return std::nullopt;
               }},
    OptionRule{"-p", "<port>", "the game port, 5154 when none is given",
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   const auto port = parseInt(value, 1, 65535);
                   if (!port) return std::string();
                   // The range check makes the cast lossless. It also refuses port 0, though
                   // GameServer::open can handle a port chosen by the system.
                   o.port = static_cast<std::uint16_t>(*port);
                   return std::nullopt;
               }},
    OptionRule{"-i", "<address>", "the address to listen on, every interface when none is given",
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   if (value.empty()) return std::string("option -i takes an address");
                   o.address = std::string(value);
                   return std::nullopt;
               }},
};

/// The limits of the numeric options, for their error lines.
struct Range {
    std::string_view word;
    int low, high;
};
// Looked up by the option's exact word. A numeric option left out here would show no limits in the
// usage text, and its bad values would get the general "bad value" line.
constexpr std::array kRanges{
    Range{"-mp", 1, ServerOptions::kMostPlayers},
    Range{"-ms", 1, 20},
    Range{"+s", 1, 200},
    Range{"-st", 1, 6500},
    Range{"-sw", 1, 65535},
    Range{"-time", 1, 65535},
    Range{"-mps", 1, 32767},
    Range{"-mts", 1, 32767},
    Range{"-p", 1, 65535},
};

} // namespace

std::variant<ServerOptions, std::string> parseServerOptions(std::span<const std::string_view> arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        // Asking for the usage text ends the parsing with success, so words after it go unchecked:
        // "-help -x" gives the usage, while "-x -help" fails on -x first. After an option that
        // takes a value, "-help" is read as that value.
        if (std::find(kUsageWords.begin(), kUsageWords.end(), word) != kUsageWords.end()) {
            options.usageWanted = true;
            return options;
        }
        const auto rule = std::find_if(kOptions.begin(), kOptions.end(),
                                       [&](const OptionRule& r) { return r.word == word; });
        if (rule == kOptions.end()) return joinText({"unknown option ", word});
        std::string_view value;
        if (rule->takesValue()) {
            if (i + 1 >= arguments.size()) return joinText({"option ", word, " needs a value"});
            // The next word is taken whatever it looks like: in "-mp -t" the "-t" goes to
            // parseInt, which refuses it, and teleporters stay as they were.
            value = arguments[++i];
        }
        if (auto error = rule->apply(options, value)) {
            if (!error->empty()) return *error;
            // For "-ms 25", parseInt refuses 25 as above 20, setNumber returns the empty string,
            // and the entry found here gives "option -ms takes a whole number from 1 to 20".
            for (const auto& range : kRanges)
                if (range.word == word) return *rangeError(word, range.low, range.high);
            return joinText({"bad value for option ", word});
        }
    }
    // Checked after the loop because -c and -mp may come in either order.
    if (options.style == PlayStyle::CaptureTheFlag && options.maxPlayers < 2)
        return std::string("capture the flag needs room for two players (-mp 2 or more)");
    return options;
}

std::string serverUsage() {
    // The option and its value in a column as wide as the widest of them.
    constexpr std::size_t kColumn = 19;
    std::string text = "usage: vlks [option...]\n";
    const auto addLine = [&](std::string_view option, std::string_view help, std::string_view limits) {
        // Taking the smaller of 18 and the option's length leaves at least one space and keeps the
        // subtraction from wrapping below zero. "-h" gets 17 spaces and the 17 characters of the
        // usage words get 2, so both help texts start in the same column.
        text += joinText({"  ", option, std::string(kColumn - std::min(kColumn - 1, option.size()), ' '),
                          help, limits, "\n"});
    };
    for (const OptionRule& rule : kOptions) {
        const std::string option =
            rule.takesValue() ? joinText({rule.word, " ", rule.value}) : std::string(rule.word);
        const auto range =
            std::find_if(kRanges.begin(), kRanges.end(), [&](const Range& r) { return r.word == rule.word; });
        const std::string limits =
            range == kRanges.end()
                ? std::string()
                : joinText({" (", std::to_string(range->low), " to ", std::to_string(range->high), ")"});
        addLine(option, rule.help, limits);
    }
    // The usage words are not in kOptions, so they need a line of their own; a fourth word would
    // have to be added here by hand.
    addLine(joinText({kUsageWords[0], ", ", kUsageWords[1], ", ", kUsageWords[2]}), "this text", "");
    return text;
}

} // namespace vorlak::vlks
