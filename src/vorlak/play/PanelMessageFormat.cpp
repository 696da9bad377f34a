/*
 * Builds a panel line from an optional sender and a text, with or without colour escapes as
 * "colorful" says.
 */
#include "config/VariableDatabase.h"
#include "ogl/AnsiText.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"

namespace vorlak {

namespace {

constexpr std::string_view kAfterCallsign = "\033[30m";
constexpr std::string_view kResetBright = "\033[0;1m";
constexpr std::string_view kBlink = "\033[5m";
constexpr std::string_view kUnderline = "\033[4m";

/// The colour escape of a team; teams without a colour of their own here are shown white.
std::string_view senderColor(TeamId team) {
    const int index = teamIndex(team);
    // The range check keeps the index inside the colour table, also for teams with a negative
    // index.
    return index >= 0 && index <= teamIndex(TeamId::PurpleTeam) ? ansiColors[static_cast<std::size_t>(index)]
                                                                : ansiColors[teamIndex(TeamId::ObserverTeam)];
}

/// "killerhighlight" picks how a highlighted sender stands out: 0 blinks, 1 underlines.
std::string_view highlightEscape() {
    const std::string mode = VariableDatabase::instance().get("killerhighlight");
    if (mode == "0") return kBlink;
    if (mode == "1") return kUnderline;
    // Another value adds no escape, so the highlighted callsign looks like the rest.
    return {};
}

} // namespace

std::string formatPanelMessage(const PanelSender* sender, std::string_view text, bool highlight,
                               const char* plainColor) {
    std::string line;
    if (VariableDatabase::instance().isTrue("colorful")) {
        if (sender) {
            if (highlight) line += highlightEscape();
            line += senderColor(sender->team);
            line += sender->callsign;
            // Ends the blinking or underlining after the callsign, so it does not run on into the
            // text.
            if (highlight) line += kResetBright;
            line += kAfterCallsign;
            line += ": ";
        }
        line += text;
        return line;
    }
    // A copy is needed because the escapes are removed in place.
    std::string plain(text);
    removeAnsiEscapes(plain);
    // Added after the stripping, so this escape survives. Without it, sender "Ann" and text
    // "\033[31mhi" give "Ann: hi".
    if (plainColor) line += plainColor;
    if (sender) {
        line += sender->callsign;
        line += ": ";
    }
    line += plain;
    return line;
}

} // namespace vorlak
