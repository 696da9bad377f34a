#include "ServerOptions.h"

#include "JoinText.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vorlak::vlks {

namespace {

/// One option: its word, whether it takes a value, and what it does to the options. A handler
/// gives an error text, or nothing when the value was good.
struct OptionRule {
    std::string_view word;
    bool takesValue;
    std::optional<std::string> (*apply)(ServerOptions&, std::string_view);
};

std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::string> rangeError(std::string_view option, int low, int high) {
    return joinText({"option ", option, " takes a whole number from ", std::to_string(low), " to ",
                     std::to_string(high)});
}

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

const std::array kOptions{
    // Keeps the game off public server lists; this server never publishes itself anyway.
    OptionRule{"-pf", false,
               [](ServerOptions&, std::string_view) -> std::optional<std::string> { return {}; }},
    OptionRule{"-c", false,
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::CaptureTheFlag); }},
    // Puts the team flags on their bases, where this server always starts them.
    OptionRule{"-b", false,
               [](ServerOptions&, std::string_view) -> std::optional<std::string> { return {}; }},
    OptionRule{"-h", false,
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::FreeForAll); }},
    OptionRule{"-rabbit", false,
               [](ServerOptions& o, std::string_view) { return setStyle(o, PlayStyle::RabbitChase); }},
    OptionRule{"-mp", true, setNumber<1, ServerOptions::kMostPlayers, &ServerOptions::maxPlayers>},
    OptionRule{"-ms", true, setNumber<1, 20, &ServerOptions::maxShots>},
    OptionRule{"-t", false, setFlag<&ServerOptions::teleporters>},
    OptionRule{"+r", false, setFlag<&ServerOptions::ricochet>},
    OptionRule{"-j", false, setFlag<&ServerOptions::jumping>},
    OptionRule{"-f", true,
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   if (value != "bad") return std::string("option -f takes \"bad\"");
                   o.superFlags = SuperFlagChoice::GoodOnly;
                   return std::nullopt;
               }},
    OptionRule{"+s", true,
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   const auto count = parseInt(value, 1, 200);
                   if (!count) return std::string();
                   o.superFlagCount = *count;
                   if (o.superFlags == SuperFlagChoice::None) o.superFlags = SuperFlagChoice::All;
                   return std::nullopt;
               }},
    OptionRule{"-allflags", false,
               [](ServerOptions& o, std::string_view) -> std::optional<std::string> {
                   o.everyFlagKind = true;
                   if (o.superFlags == SuperFlagChoice::None) o.superFlags = SuperFlagChoice::All;
                   return std::nullopt;
               }},
    OptionRule{"-sa", false, setFlag<&ServerOptions::antidote>},
    OptionRule{"-st", true, setNumber<1, 6500, &ServerOptions::badFlagTime>},
    OptionRule{"-sw", true, setNumber<1, 65535, &ServerOptions::badFlagWins>},
    OptionRule{"-time", true, setNumber<1, 65535, &ServerOptions::timeLimit>},
    OptionRule{"-mps", true, setNumber<1, 32767, &ServerOptions::maxPlayerScore>},
    OptionRule{"-mts", true, setNumber<1, 32767, &ServerOptions::maxTeamScore>},
    OptionRule{"-g", false, setFlag<&ServerOptions::quitAfterGame>},
    OptionRule{"-world", true,
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   if (value.empty()) return std::string("option -world takes a file name");
                   o.worldFile = std::string(value);
                   return std::nullopt;
               }},
    OptionRule{"-p", true,
               [](ServerOptions& o, std::string_view value) -> std::optional<std::string> {
                   const auto port = parseInt(value, 1, 65535);
                   if (!port) return std::string();
                   o.port = static_cast<std::uint16_t>(*port);
                   return std::nullopt;
               }},
    OptionRule{"-i", true,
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
        const auto rule = std::find_if(kOptions.begin(), kOptions.end(),
                                       [&](const OptionRule& r) { return r.word == word; });
        if (rule == kOptions.end()) return joinText({"unknown option ", word});
        std::string_view value;
        if (rule->takesValue) {
            if (i + 1 >= arguments.size()) return joinText({"option ", word, " needs a value"});
            value = arguments[++i];
        }
        if (auto error = rule->apply(options, value)) {
            if (!error->empty()) return *error;
            for (const auto& range : kRanges)
                if (range.word == word) return *rangeError(word, range.low, range.high);
            return joinText({"bad value for option ", word});
        }
    }
    if (options.style == PlayStyle::CaptureTheFlag && options.maxPlayers < 2)
        return std::string("capture the flag needs room for two players (-mp 2 or more)");
    return options;
}

} // namespace vorlak::vlks
