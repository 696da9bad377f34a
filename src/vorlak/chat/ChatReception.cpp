/*
 * Turns a relayed chat message into a coloured panel line and, unless the user sent it, an alert
 * on the heads-up display. handleChatMessage decodes the payload, finds both ends among the
 * players and drops the message if its sender is silenced; a version query is answered and goes no
 * further. Other texts are cleaned, filtered and translated, then checked for whether the user may
 * see them, and composeChatLine joins the pieces. The state kept here between messages is the pair
 * of sound clocks.
 */
#include "vorlak/chat/ChatReception.h"

#include "base/TextUtils.h"
#include "base/Timestamp.h"
#include "config/BadWordFilter.h"
#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "ogl/AnsiText.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/JoinGame.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/startup/Version.h"
#include "vorlak/tanks/UserPlayer.h"

namespace vorlak {

namespace {

constexpr std::string_view kYellow = ansiColors[0];
constexpr std::string_view kCyanText = ansiColors[7];
constexpr std::string_view kResetBright = ansiColors[8];

/// Message sounds are spaced this far apart, seconds.
constexpr float kSoundInterval = 2.0f;

// Private and team messages have a clock each, so a run of team chat does not hold back the sound
// of a private message.
Timestamp lastPrivateSound = Timestamp::getMinTime();
Timestamp lastTeamSound = Timestamp::getMinTime();

/// The colour of a player's texts: his team's; yellow for nobody, no team or a team without one.
std::string_view teamTextColor(const Player* player) {
    // The table check has to come before teamIndex, whose result is used directly as an index into
    // ansiColors.
    if (player == nullptr || !isTableTeam(player->getTeam())) return kYellow;
    return ansiColors[static_cast<std::size_t>(teamIndex(player->getTeam()))];
}

/// The plain colour a line is posted in: like the team's, but cyan for observers.
const char* postingColor(const Player* player) {
    if (player != nullptr && player->getTeam() == TeamId::ObserverTeam) return kCyanText.data();
    return teamTextColor(player).data();
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

/// Plays a message sound unless one played within the last two seconds; the clock restarts
/// either way.
void playSpaced(SoundEffect effect, Timestamp& last) {
    const Timestamp now = Timestamp::getTick();
    if (now - last > kSoundInterval) playOwnSound(effect);
    // The gap is measured from the previous message, not from the last sound: after a quiet time,
    // messages at 0, 1.5, 3 and 5.5 seconds ring only at 0 and 5.5.
    last = now;
}

void sendChat(std::uint8_t target, std::string_view text) {
    ServerLink* link = playingState().serverLink.get();
    if (link == nullptr) return;
    // The text field is cut so that a NUL always ends it.
    sendMessage(*link, toServer::Message{target, text});
}

void answerVersionQuery(std::uint8_t senderId, const Player* sender, TeamId recipientTeam) {
    std::string reply = formatString("Version %s", std::string(getAppVersion()).c_str());
    if (currentLaunchOptions().useUDP) reply += "+UDP";
    // The answer goes to the sender alone, even when the query was addressed to a team or to
    // everybody.
    sendChat(senderId, reply);
    const char* color = recipientTeam == TeamId::RogueTeam ? kYellow.data() : postingColor(sender);
    postPanelMessage(sender, "[Sent versioninfo per request]", MessageTab::Chat, false, color);
}

/// Answers the server's request to identify with the password the user stored for this callsign
/// on this server, if any. The open typed line keeps its own recipient: the answer is built apart.
void identifyAutomatically() {
    const JoinedServer& joined = joinedServer();
    VariableDatabase& variables = VariableDatabase::instance();
    // The name with the port is tried first, so a password stored for one port wins over the one
    // for the whole server. The return after the first hit keeps it to a single attempt.
    for (const std::string& name : {passwordVariableWithPort(joined.callsign, joined.serverName, joined.port),
                                    passwordVariable(joined.callsign, joined.serverName)}) {
        if (!variables.isSet(name)) continue;
        // The note names the variable that was found, not the password it holds.
        postPanelMessage(nullptr, "Autoidentifying with password stored for " + name, MessageTab::Server);
        sendChat(kServerPlayerId, "/identify " + variables.get(name));
        return;
    }
}

std::string_view privateHighlight() {
    const std::string highlight = VariableDatabase::instance().get("killerhighlight");
    if (highlight == "0") return ansiColors[9];
    if (highlight == "1") return ansiColors[10];
    // With another value, or none, the view is empty and adds nothing to the line.
    return {};
}

} // namespace

std::string passwordVariableWithPort(std::string_view callsign, std::string_view server, int port) {
    return std::string(callsign) + "@" + std::string(server) + ":" + std::to_string(port);
}

std::string passwordVariable(std::string_view callsign, std::string_view server) {
    return std::string(callsign) + "@" + std::string(server);
}

std::string composeChatLine(const ChatLineParts& parts) {
    std::string line(parts.senderColor);
    if (parts.isPrivate) {
        // A note to oneself is shown as the bare text: the colour already put into line is
        // dropped, and there is no bracket or name.
        if (parts.toSelf) return std::string(parts.text);
        line += parts.highlight;
        line += "[";
        if (parts.fromUser) {
            line += "->";
            line += parts.recipientName;
            line += parts.senderColor;
        } else {
            line += parts.senderName;
            line += parts.senderColor;
            line += "->";
        }
        line += "]";
        line += kResetBright;
        line += " ";
    } else {
        if (parts.toTeam) line += "[Team] ";
        line += parts.senderName;
        line += parts.senderColor;
        line += ": ";
    }
    // The text gets its own colour here, so the sender's team colours only the part before it.
    line += kCyanText;
    line += parts.text;
    return line;
}

void handleChatMessage(WireReader in) {
    const auto message = toClient::Message::read(in);
    if (!message) return;
    PlayingState& state = playingState();
    UserPlayer* const user = state.localTank.get();

    const bool fromServer = message->senderId == kServerPlayerId;
    const bool toAll = message->targetId == kAllPlayersId;
    // The server has no player object. Like an unknown sender it stays null here, which
    // teamTextColor turns into yellow.
    Player* const sender = fromServer ? nullptr : findPlayerById(message->senderId);
    Player* const recipient = findPlayerById(message->targetId);
    const TeamId recipientTeam = messageIdToTeam(message->targetId);
    const std::string senderName = fromServer ? "SERVER" : sender ? sender->getCallSign() : "(UNKNOWN)";
    const std::string recipientName = recipient ? recipient->getCallSign() : "(UNKNOWN)";

    // This runs before everything else, so "*" also holds back the server's own lines, and with
    // them the automatic identification and the administrator notice below.
    for (const std::string& entry : getSilenceList()) {
        if (entry != "*" && entry != senderName) continue;
        postPanelMessage(nullptr, entry == "*" ? std::string("Ignored Msg") : "Ignored Msg from " + entry,
                         MessageTab::Misc);
        return;
    }

    if (startsWith(message->text, "CLIENTQUERY")) {
        answerVersionQuery(message->senderId, sender, recipientTeam);
        return;
    }
    // There is no return here: the server's request is still shown like any other line.
    if (fromServer && startsWith(message->text, "Identify with /identify")) identifyAutomatically();

    std::string text(message->text);
    // Escapes go first, so that the word filter and the catalogue lookup both see plain text.
    removeAnsiEscapes(text);
    if (state.activeWordFilter != nullptr) state.activeWordFilter->filter(text, false);
    const TranslationCatalog* catalog = TranslationCatalogSet::getCurrent();
    const std::string shown = catalog != nullptr ? catalog->getLocalString(text) : text;

    // The null test matters: without a tank, a message from the server would otherwise compare
    // null with null and count as the user's own.
    const bool fromUser = sender != nullptr && sender == user;
    const bool toUser = recipient != nullptr && recipient == user;
    // What is neither for all nor from or to the user must be addressed to his team. Without a
    // tank only messages for all get through.
    if (!toAll && !fromUser && !toUser && (user == nullptr || recipientTeam != user->getTeam())) return;

    // The parts are views into senderName, recipientName and shown, so those strings must live
    // until composeChatLine has returned.
    ChatLineParts parts;
    parts.senderName = senderName;
    parts.recipientName = recipientName;
    parts.senderColor = teamTextColor(sender);
    parts.text = shown;
    parts.fromUser = fromUser;
    if (recipient != nullptr && !toAll) {
        parts.isPrivate = true;
        parts.toSelf = fromUser && toUser;
        parts.highlight = privateHighlight();
        // The comparison uses text and not shown, because a translated notice would no longer
        // match.
        if (fromServer &&
            (text == "You are now an administrator!" || text == "Password Accepted, welcome back."))
            state.isAdmin = true;
        // A sender the table does not know still rings; only a known one can be answered.
        if (!fromUser && !fromServer) {
            if (user != nullptr && sender != nullptr) user->chooseRecipient(sender);
            playSpaced(SoundEffect::MessagePrivate, lastPrivateSound);
        }
    } else {
        parts.toTeam = recipientTeam != TeamId::NoTeam;
        if (parts.toTeam && !fromUser && !fromServer) playSpaced(SoundEffect::MessageTeam, lastTeamSound);
    }
    const std::string line = composeChatLine(parts);

    postPanelMessage(nullptr, line, fromServer ? MessageTab::Server : MessageTab::Chat, false,
                     postingColor(sender));
    if (!fromUser)
        if (HUDRenderer* hud = state.hudRenderer) hud->showAlert(0, line, 3.0f, false);
}

} // namespace vorlak
