/*
 * Maps a mode number to a prompt, to whether text is typed, and to the server command to send.
 * Modes 10 and up are read from one constant table; the lower ones go through switches, because
 * their wording depends on whether a player is chosen. Nothing is remembered between calls: the
 * caller keeps the mode and passes the callsign or null each time, and must pass the same pair to
 * the prompt and command functions for the two to agree.
 */
#include "vorlak/chat/ServerCommandModes.h"

#include <algorithm>
#include <vector>

namespace vorlak {

namespace {

/// The modes that need no chosen player and send a fixed command or the command and the text.
struct FixedMode {
    std::string_view prompt;
    bool typing;
    std::string_view command;
    /// The command ends in a blank and the text follows it, even an empty one.
    bool appendsText;
};

/// Modes 10 to 33.
constexpr std::array<FixedMode, 24> kFixedModes{
    FixedMode{"Show ban list", false, "/banlist", false},
    FixedMode{"Show player list", false, "/playerlist", false},
    FixedMode{"Reset Flags", false, "/flag reset", false},
    FixedMode{"Reset Unused Flags", false, "/flag reset unused", false},
    FixedMode{"Remove Flags", false, "/flag up", false},
    FixedMode{"Show Flag Info", false, "/flag show", false},
    FixedMode{"Flag History", false, "/flaghistory", false},
    FixedMode{"Idle Stats", false, "/idlestats", false},
    FixedMode{"Lag / Ping Stats", false, "/lagstats", false},
    FixedMode{"Send Report to Server:", true, "/report ", true},
    FixedMode{"Lag Warning threshold:", true, "/lagwarn ", true},
    FixedMode{"End Game", false, "/gameover", false},
    FixedMode{"Restart Countdown:", true, "/countdown ", true},
    FixedMode{"Disconnect all Players", false, "/superkill", false},
    FixedMode{"Shut Down Server", false, "/shutdownserver", false},
    FixedMode{"Register your nick [enter pass]:", true, "/register ", true},
    FixedMode{"Login [enter pass]:", true, "/identify ", true},
    FixedMode{"Set your password [enter pass]:", true, "/setpass ", true},
    FixedMode{"List Groups", false, "/grouplist", false},
    FixedMode{"List Permissions", false, "/groupperms", false},
    FixedMode{"Vote:", true, "/vote ", true},
    FixedMode{"Call a Poll:", true, "/poll ", true},
    FixedMode{"Cancel a Poll", false, "/veto ", true},
    FixedMode{"Admin Password:", true, "/password ", true},
};
// A mode's place in the table is its number minus 10, so mode 26 is entry 16, "/identify ".
// Inserting or moving an entry renumbers the modes after it, and kPlayerServerCommandModes and
// serverCommandTakesPassword name modes by number.
constexpr int kFirstFixedMode = 10;

const FixedMode* fixedMode(int mode) {
    // The upper bound fits the table only while kServerCommandModes equals 10 plus its 24 entries.
    if (mode < kFirstFixedMode || mode >= kServerCommandModes) return nullptr;
    return &kFixedModes[static_cast<std::size_t>(mode - kFirstFixedMode)];
}

/// " text" when there is a text.
std::string optionalText(std::string_view text) {
    std::string blankAndText;
    // Without a text no blank is added either, so the command is sent as "/kick" and not as "/kick
    // ".
    if (!text.empty()) {
        blankAndText += ' ';
        blankAndText += text;
    }
    return blankAndText;
}

} // namespace

std::string quoteCallsign(std::string_view callsign) {
    std::string quoted = "\"";
    for (const char c : callsign) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> serverCommandPrompt(int mode, const std::string* callsign) {
    if (const FixedMode* fixed = fixedMode(mode)) return std::string(fixed->prompt);
    const bool chosen = callsign != nullptr;
    switch (mode) {
    case 0:
        return chosen ? "Kick -> " + *callsign + " :" : std::string("Kick :");
    case 1:
        // The answer is empty here, and for modes 2 to 4 through the default case, so that the
        // caller can leave the shown prompt alone.
        if (chosen) return std::nullopt;
        return std::string("Ban :");
    case 5:
        return std::string("Unban :");
    case 6:
        return chosen ? "Show player's groups  -> " + *callsign : std::string("Show players group :");
    case 7:
        return chosen ? "Set players group  -> " + *callsign + " :" : std::string("Set player's group :");
    case 8:
        return chosen ? "Remove player from group  -> " + *callsign + " :"
                      : std::string("Remove player from group :");
    case 9:
        return chosen ? "Ghost player [enter your pass]  -> " + *callsign + " :" : std::string("Ghost :");
    default:
        return std::nullopt;
    }
}

bool serverCommandTakesText(int mode, const std::string* callsign) {
    if (const FixedMode* fixed = fixedMode(mode)) return fixed->typing;
    // With a chosen player "/showgroup" already has all it needs, so there is nothing to type.
    if (mode == 6) return callsign == nullptr;
    return mode == 0 || mode == 1 || mode == 5 || mode == 7 || mode == 8 || mode == 9;
}

std::string serverCommandText(int mode, std::string_view text, const std::string* callsign) {
    if (const FixedMode* fixed = fixedMode(mode)) {
        return std::string(fixed->command) + (fixed->appendsText ? std::string(text) : std::string());
    }
    const bool chosen = callsign != nullptr;
    switch (mode) {
    case 0:
        return chosen ? "/kick " + quoteCallsign(*callsign) + optionalText(text)
                      : "/kick" + optionalText(text);
    case 1:
        // Banning a chosen player gives no command here, nor do modes 2 to 4 in the default case;
        // the caller takes the empty string as nothing to send.
        return chosen ? std::string() : "/ban" + optionalText(text);
    case 5:
        return "/unban " + std::string(text);
    case 6:
        return chosen ? "/showgroup " + quoteCallsign(*callsign) : "/showgroup" + optionalText(text);
    case 7:
        // With bob chosen and the text cops this gives /setgroup "bob" cops. Without a chosen
        // player the typed text must hold both the name and the group.
        return chosen ? "/setgroup " + quoteCallsign(*callsign) + " " + std::string(text)
                      : "/setgroup" + optionalText(text);
    case 8:
        return chosen ? "/removegroup " + quoteCallsign(*callsign) + " " + std::string(text)
                      : "/removegroup" + optionalText(text);
    case 9:
        return chosen ? "/ghost " + quoteCallsign(*callsign) + " " + std::string(text)
                      : "/ghost" + optionalText(text);
    default:
        return {};
    }
}

bool serverCommandTakesPassword(int mode) {
    return mode == 9 || mode == 25 || mode == 26 || mode == 27 || mode == 33;
}

bool isPlayerServerCommandMode(int mode) {
    return std::find(kPlayerServerCommandModes.begin(), kPlayerServerCommandModes.end(), mode) !=
           kPlayerServerCommandModes.end();
}

int stepServerCommandMode(int mode, bool admin, bool down, bool playerChosen) {
    int next = 0;
    if (admin) {
        // The remainder of a negative number is negative in C++, so the count is added before a
        // second remainder: up from mode 0 gives -1, then 33.
        next =
            ((down ? mode + 1 : mode - 1) % kServerCommandModes + kServerCommandModes) % kServerCommandModes;
    } else {
        const int count = static_cast<int>(kPlayerServerCommandModes.size());
        const auto found =
            std::find(kPlayerServerCommandModes.begin(), kPlayerServerCommandModes.end(), mode);
        // A mode outside the players' list counts as its first place, so from there down leads to
        // 17 and up to 26.
        const int position = found == kPlayerServerCommandModes.end()
                                 ? 0
                                 : static_cast<int>(found - kPlayerServerCommandModes.begin());
        next = kPlayerServerCommandModes[static_cast<std::size_t>(
            ((down ? position + 1 : position - 1) % count + count) % count)];
    }
    // The narrower ban masks need a player to take the address from.
    if (!playerChosen && next >= 2 && next <= 4) next = down ? 5 : 1;
    return next;
}

std::string makeBanMask(int mode, std::string_view address) {
    if (mode < 1 || mode > 4) return {};
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = address.find('.', start);
        parts.push_back(
            address.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        // The last part has no dot after it and is taken up to the end before the loop stops. An
        // empty address thus gives one empty part and fails the count below.
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Only the number of parts is checked, not whether they are numbers.
    if (parts.size() != 4) return {};
    // Mode 1 keeps all four parts and mode 4 only the first: a.b.c.d in mode 3 keeps two and gives
    // a.b.*.*.
    const int kept = 5 - mode;
    std::string mask;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) mask += '.';
        mask += i < kept ? std::string(parts[static_cast<std::size_t>(i)]) : std::string("*");
    }
    return mask;
}

} // namespace vorlak
