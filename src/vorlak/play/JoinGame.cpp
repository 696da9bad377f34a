/*
 * Takes the client from launch options to a running game over one server link, in a fixed order of
 * requests and replies. performJoin opens the link and passes it to setUpJoinedGame, which stores
 * each result in the shared playing state as soon as it exists. Later steps read it from there,
 * and a step that fails ends in leaveCurrentGame, which can then clear what was stored. While the
 * enter request is pending, messages about teams, flags and other players are handled as they
 * come, until the user's own tank is announced.
 */
#include "vorlak/play/JoinGame.h"

#include "base/TextUtils.h"
#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"
#include "network/MessageSender.h"
#include "network/Messages.h"
#include "network/ServerLink.h"
#include "render/MainView.h"
#include "render/SceneIndex.h"
#include "render/ViewRenderer.h"
#include "system/AppWindow.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/hud/RadarRenderer.h"
#include "vorlak/play/AlertText.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingStart.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessageHandlers.h"
#include "vorlak/play/WorldCache.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/scenery/BackgroundRenderer.h"
#include "vorlak/scenery/ObstacleSceneBuilder.h"
#include "vorlak/startup/LaunchOptions.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/WorldDecoder.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace vorlak {

namespace {

/// How long the server may take to answer "nf", "wh" and each "gw".
constexpr int kReplyWaitMs = 5000;
/// How long the whole entry may take, from "en" to the user's own "ap".
constexpr auto kEntryTime = std::chrono::seconds(15);

// Written before the link's state is checked, so after a failed set-up it names the server that
// was tried.
JoinedServer joined;

/// One message read from the link.
struct Reply {
    int result = ReadNothing;
    std::uint16_t code = 0;
    std::uint16_t length = 0;
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer{};

    // One Reply is reused for many reads, so the result is checked as well: after a failed read
    // the code may still be that of an earlier message.
    bool is(MessageCode expected) const { return result == ReadMessage && code == toWire(expected); }
    // The reader is given the address of the buffer, so use it before the next readReply into the
    // same Reply.
    WireReader reader() const { return WireReader(buffer.data(), length); }
};

void readReply(ServerLink& link, Reply& reply, int timeoutMs) {
    reply.result = link.read(reply.code, reply.length, reply.buffer, timeoutMs);
}

/// Milliseconds left until the deadline, at least 0.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    // The cast cuts towards zero, so 0.9 ms left counts as 0. A deadline missed by 200 ms gives
    // -200, which is raised to 0 so that no negative timeout reaches the link.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

/// Reports the failure and leaves what was joined so far.
bool joinFails(std::string_view message, const std::vector<std::string>& parameters = {}) {
    reportError(message, parameters);
    leaveCurrentGame();
    return false;
}

std::unique_ptr<GameWorld> decodeWorld(std::span<const std::uint8_t> data) {
    WorldDecoder decoder(std::make_unique<GameWorld>());
    if (!decoder.decode(data)) return nullptr;
    // The decoder hands back the base type. The cast is valid because the object given to it above
    // was made as a GameWorld.
    std::unique_ptr<GameWorld> world(static_cast<GameWorld*>(decoder.takeWorld().release()));
    // The table and nodes are sized from the map's contents, so they can be made only after
    // decoding has succeeded.
    world->makePlayerTable();
    world->makeFlagNodes();
    world->makeInsideNodes();
    return world;
}

/// The world data in "gw" chunks; empty when the download fails.
std::vector<std::uint8_t> downloadWorld(ServerLink& link) {
    // The next request takes its offset from the download, so a chunk must be accepted before the
    // next is asked for. The wait applies to each chunk, not to the whole download. Whatever
    // fails, the part received is dropped and the empty result tells fetchWorld so.
    WorldDownload download;
    Reply reply;
    while (!download.isComplete()) {
        if (!sendMessage(link, toServer::GetWorld{download.offset()})) return {};
        readReply(link, reply, kReplyWaitMs);
        if (!reply.is(MessageCode::GetWorld)) return {};
        const auto chunk = toClient::WorldChunk::read(reply.reader());
        if (!chunk || !download.addChunk(chunk->remaining, chunk->chunk)) return {};
    }
    return download.take();
}

bool agreeFlagKinds(ServerLink& link) {
    std::array<std::uint8_t, ServerLink::kMaxPayload> buffer;
    WireWriter out(buffer);
    NegotiateFlags::writeAllKinds(out);
    link.send(toWire(MessageCode::NegotiateFlags), out.written());

    Reply reply;
    readReply(link, reply, kReplyWaitMs);
    const auto message =
        reply.is(MessageCode::NegotiateFlags) ? NegotiateFlags::read(reply.reader()) : std::nullopt;
    if (!message) {
        reportError("Unsupported response from server during flag negotiation");
        return false;
    }
    // The reply lists the kinds this client lacks, so an empty list means agreement.
    if (message->count() == 0) return true;
    std::string missing;
    for (std::size_t i = 0; i < message->count(); ++i) {
        if (i != 0) missing += ", ";
        // Each abbreviation takes two bytes, with 0 as the second when it has one letter: the
        // bytes 'V', 0, 'S', 'W' become "V, SW".
        const auto* pair = message->abbreviations.data() + 2 * i;
        missing += static_cast<char>(pair[0]);
        if (pair[1] != 0) missing += static_cast<char>(pair[1]);
    }
    reportError("Flags not supported by this client: {1}", {missing});
    return false;
}

} // namespace

// An automatic choice cannot have been refused, so its texts do not speak of an unavailable team.
// For a named team two translated halves are joined; the first ends in a space that separates
// them, and a translation has to keep it.
std::string assignedTeamText(TeamId asked, TeamId assigned) {
    const std::string name(teamName(assigned));
    if (asked == TeamId::AutomaticTeam) {
        if (assigned == TeamId::ObserverTeam) return translated("You were joined as an observer");
        if (assigned == TeamId::RogueTeam) return translatedWith("You joined as a %s", "%s", name);
        return translatedWith("You joined the %s", "%s", name);
    }
    std::string text = translatedWith("%s team was unavailable, you were joined ", "%s", teamName(asked));
    if (assigned == TeamId::ObserverTeam) return text + translated("as an Observer");
    return text + translatedWith("to the %s", "%s", name);
}

namespace {

/// The user's own "ap": the team the server chose, and the flags already on tanks.
void takeAssignedTeam(UserPlayer& tank, const toClient::AddPlayer& message) {
    PlayingState& state = playingState();
    const TeamId asked = tank.getTeam();
    const TeamId assigned = message.team;
    if (assigned != asked) {
        const std::string text = assignedTeamText(asked, assigned);
        // Must come before the outline colours and the roaming flag below, which are taken from
        // the tank's team at that time.
        tank.changeTeam(assigned);
        if (state.hudRenderer) state.hudRenderer->showAlert(1, text, 8.0f, assigned == TeamId::ObserverTeam);
        postPanelMessage(nullptr, text, MessageTab::Misc);
    }
    const Vec3& outline = teamRadarColor(tank.getTeam());
    // The address of the first component is passed as an array of colour values, which relies on
    // Vec3 holding x, y and z in a row.
    if (state.controlPanel) state.controlPanel->setOutlineColor(&outline.x);
    if (state.radarRenderer) state.radarRenderer->setOutlineColor(&outline.x);
    state.roam.roaming = tank.getTeam() == TeamId::ObserverTeam;

    GameWorld& world = *state.world;
    // Flag updates and players are handled in whatever order they arrive during entry, so carried
    // flags are matched to their tanks here, at the end. The owner is compared with the player's
    // id, not the slot number, and an owner without a player in the table is passed over.
    for (const FlagRecord& flag : world.getFlags()) {
        if (flag.status != FlagStatus::OnTank) continue;
        for (int slot = 0; slot < world.playerSlotCount(); ++slot) {
            auto* entry = world.getPlayerSlot(slot);
            if (entry == nullptr || !*entry || (*entry)->getId() != flag.owner) continue;
            (*entry)->setFlag(*flag.kind);
            break;
        }
    }
}

bool sendEnterRequest(ServerLink& link, const GameWorld& world, UserPlayer& tank) {
    // One deadline covers the whole entry, and each read gets only what is left: when the Accept
    // takes 4 seconds, the messages after it have 11.
    const auto deadline = std::chrono::steady_clock::now() + kEntryTime;
    // In a rabbit chase a tank asks to be a rogue, whatever team was chosen; observers stay
    // observers. Changing the tank before the request also makes rogue the team that
    // takeAssignedTeam compares with, so the user is not told that the first choice was
    // unavailable.
    if (world.isRabbitChase() && tank.getTeam() != TeamId::ObserverTeam) tank.changeTeam(TeamId::RogueTeam);
    link.sendJoinRequest(kTankPlayer, tank.getTeam(), tank.getCallSign(), tank.getEmailAddress());

    Reply reply;
    readReply(link, reply, millisecondsUntil(deadline));
    if (reply.result != ReadMessage) {
        reportError("Communication error joining game [No immediate respose].");
        return false;
    }
    if (reply.is(MessageCode::SuperKill)) {
        reportError("Server forced disconnection.");
        return false;
    }
    if (reply.is(MessageCode::Reject)) {
        const auto reject = toClient::Reject::read(reply.reader());
        // A Reject that cannot be read is given reason 0. Reasons other than the two tested below
        // share the general text.
        const auto reason = static_cast<toClient::RejectReason>(reject ? reject->reason : 0);
        if (reason == toClient::RejectReason::TeamFull)
            reportError("This team is full.  Try another team.");
        else if (reason == toClient::RejectReason::ServerFull)
            reportError("This game is full.  Try again later.");
        else
            reportError("Communication error joining game [Rejected].");
        return false;
    }
    if (!reply.is(MessageCode::Accept)) {
        // The code is shown as at least four hex digits: 255 appears as 00ff.
        reportError("Communication error joining game [Wrong Code {1}].", {formatString("%04x", reply.code)});
        return false;
    }

    // The server's first messages, until it announces the user's own tank.
    for (;;) {
        readReply(link, reply, millisecondsUntil(deadline));
        // The clock is checked besides the timeout, because a read with no time left may still
        // return a message that is already waiting. Without the check a server that keeps sending
        // could hold the loop past the deadline.
        if (reply.result != ReadMessage || std::chrono::steady_clock::now() > deadline) break;
        const WireReader in = reply.reader();
        if (reply.is(MessageCode::AddPlayer)) {
            const auto message = toClient::AddPlayer::read(in);
            // An announcement that cannot be read is passed over and does not end the entry.
            if (!message) continue;
            // The user's own tank must be caught before addRemotePlayer, or it would be added as
            // someone else's.
            if (message->playerId == tank.getId()) {
                takeAssignedTeam(tank, *message);
                return true;
            }
            addRemotePlayer(*message, false);
        } else if (reply.is(MessageCode::TeamUpdate)) {
            onTeamUpdate(in);
        } else if (reply.is(MessageCode::FlagUpdate)) {
            onFlagUpdate(in);
        } else if (reply.is(MessageCode::UdpLinkRequest)) {
            reportError("*** Received UDP Link Request");
        } else if (reply.is(MessageCode::SetVariables)) {
            handleSetVariables(in);
        } else {
            // A message of another kind ends the entry as a failure, the same as a timeout.
            break;
        }
    }
    reportError("Communication error joining game");
    return false;
}

/// Both scene indexes of the world, the tree and the depth-buffered one, whatever "zbuffer" says
/// now; the renderer then takes the one it asks for.
void buildSceneIndexes(PlayingState& state) {
    if (!state.obstacleSceneBuilder) return;
    VariableDatabase& variables = VariableDatabase::instance();
    // The builder is given only the world, so the setting is switched for each build. Its value is
    // kept here and put back below; a return in between would leave the user's setting changed.
    const bool zbuffer = variables.isTrue("zbuffer");
    variables.set("zbuffer", "0", AccessLevel::Program);
    state.bspSceneIndex = state.obstacleSceneBuilder->buildSceneIndex(*state.world);
    variables.set("zbuffer", "1", AccessLevel::Program);
    // The setting stays off when the window has no depth buffer.
    if (variables.isTrue("zbuffer"))
        state.zbufferSceneIndex = state.obstacleSceneBuilder->buildSceneIndex(*state.world);
    // Restored before chooseSceneIndex, so that the choice does not rest on the value forced for
    // the last build.
    variables.set("zbuffer", zbuffer ? "1" : "0", AccessLevel::Program);
    chooseSceneIndex();
}

void yieldToSystem(PlayingState& state) {
    if (state.mainView) state.mainView->getWindow().yieldToSystem();
}

void makeRadar(PlayingState& state) {
    yieldToSystem(state);
    if (state.renderer) state.radarRenderer = std::make_unique<RadarRenderer>(*state.renderer, *state.world);
    yieldToSystem(state);
    if (state.controlPanel) {
        // The panel gets a plain pointer while the playing state keeps ownership, so the panel
        // must not use it after the radar is deleted.
        state.controlPanel->setRadarRenderer(state.radarRenderer.get());
        state.controlPanel->layout();
    }
}

/// The sky follows the world's own time of day when it gives one.
void setWorldSkyTime(PlayingState& state) {
    if (state.world->hasTimeOfDay()) {
        // The value of getTimeLimit() serves here as the time of day. Both clocks get it, so they
        // start with no gap between them. A world without a time of day leaves the clock as it
        // was.
        state.gameClock = static_cast<double>(state.world->getTimeLimit());
        state.lastSkyClock = state.gameClock;
    }
    if (state.renderer) setSkyTime(state.gameClock, *state.renderer);
}

bool setUpJoinedGame(const LaunchOptions& options, std::unique_ptr<ServerLink> newLink) {
    PlayingState& state = playingState();
    state.isAdmin = false;
    state.serverError = false;
    // The link is stored before its state is checked, so that the failures below leave through
    // leaveCurrentGame with the link already in the playing state.
    state.serverLink = std::move(newLink);
    joined = JoinedServer{options.callsign, options.serverName, options.serverPort};

    ServerLink* link = state.serverLink.get();
    if (link == nullptr) return joinFails("Memory error");
    switch (link->getState()) {
    case ServerLinkState::Okay:
        break;
    case ServerLinkState::SocketError:
        return joinFails("Error connecting to server.");
    case ServerLinkState::Rejected:
        return joinFails("Game is full or over.  Try again later.");
    case ServerLinkState::BadVersion:
        return joinFails("Incompatible server version " + std::string(link->getVersion()));
    default:
        return joinFails("Internal error connecting to server.");
    }

    // agreeFlagKinds has already reported its error, so joinFails is not used here; it would
    // report a second one.
    if (!agreeFlagKinds(*link)) {
        leaveCurrentGame();
        return false;
    }
    std::unique_ptr<GameWorld> world = fetchWorld(*link);
    if (!world) return joinFails("Error downloading world database");

    setCurrentServerLink(link);
    // The pointer is taken before the move on the next line, after which the local variable is
    // null.
    GameWorld::setCurrentWorld(world.get());
    state.world = std::move(world);
    // The table has its slots but no players yet, so forEachPlayer visits nobody until the count
    // is raised.
    state.world->setPlayerCount(0);

    // The scene indexes and the radar are both built from state.world, so they have to wait until
    // it is set.
    buildSceneIndexes(state);
    makeRadar(state);

    // The tank takes the id held by the link; sendEnterRequest recognises the user's own
    // announcement by it.
    state.localTank = std::make_unique<UserPlayer>(link->getId(), options.callsign, options.email);
    state.localTank->changeTeam(options.team);
    UserPlayer::setCurrent(state.localTank.get());

    if (!sendEnterRequest(*link, *state.world, *state.localTank)) {
        // The current-tank pointer is cleared before the tank is deleted, so it never points to a
        // dead object.
        UserPlayer::setCurrent(nullptr);
        state.localTank.reset();
        leaveCurrentGame();
        return false;
    }

    // Playing without UDP is allowed: the report only informs the user, and the join goes on.
    if (options.useUDP)
        link->requestUdpLink();
    else
        reportError("No UDP connection, see Options to enable.");
    // The robots' links were opened in performJoin, but the robots are made only once the user has
    // got in.
    createRobots(options.callsign, options.email);

    if (state.renderer)
        if (auto* background = dynamic_cast<BackgroundRenderer*>(state.renderer->getBackground()))
            background->resize();
    setWorldSkyTime(state);
    // -1 means that no volume is saved. Putting it back afterwards makes the restore happen only
    // once for each saved value.
    if (state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }
    refreshFlagHelp(Flags::Null);
    updateLeaderFlags();
    if (HUDRenderer* hud = state.hudRenderer) {
        hud->setHeading(state.localTank->getAzimuth());
        hud->setAltitude(state.localTank->getPosition().z);
        hud->setRemainingTime(-1);
    }
    state.fireHeld = false;
    state.awaitingFirstSpawn = true;
    return true;
}

} // namespace

const JoinedServer& joinedServer() { return joined; }

bool performJoin(const LaunchOptions& options) {
    if (options.serverName.empty()) {
        reportError("Can't figure out how to join.");
        return false;
    }
    const NetAddress address(options.serverName);
    if (address.isAny()) return false;
    auto link = std::make_unique<ServerLink>(address, static_cast<std::uint16_t>(options.serverPort));
    // Robots join with -solo, on links of their own; none when the user's own link failed.
    if (link->getState() == ServerLinkState::Okay)
        openRobotLinks(address, static_cast<std::uint16_t>(options.serverPort),
                       playingState().requestedRobotCount);
    // Called even when the link failed, because the switch on its state there chooses the message
    // for the user.
    return setUpJoinedGame(options, std::move(link));
}

std::unique_ptr<GameWorld> fetchWorld(ServerLink& link) {
    std::filesystem::path cachePath;
    bool temporary = false;
    sendMessage(link, toServer::WorldHashRequest{});
    Reply reply;
    readReply(link, reply, kReplyWaitMs);
    // Without an answer the path stays empty, so the cache is neither read nor written and the
    // world is downloaded. An answer of another kind ends the join instead.
    if (reply.result == ReadMessage) {
        if (!reply.is(MessageCode::WorldHash)) return nullptr;
        const auto hash = toClient::WorldHash::read(reply.reader());
        // The hash becomes a file name: only a plain one is used.
        if (hash && isUsableWorldHash(hash->hash)) {
            cachePath = worldCachePath(hash->hash);
            temporary = isTemporaryWorldHash(hash->hash);
        }
    }

    if (!cachePath.empty()) {
        if (const auto cached = readCachedWorld(cachePath)) {
            if (auto world = decodeWorld(*cached)) return world;
            // A file that does not decode would block this server for good.
            std::error_code error;
            // The overload with an error code does not throw; if the file cannot be removed, the
            // download still goes on.
            std::filesystem::remove(cachePath, error);
        }
    }

    const std::vector<std::uint8_t> data = downloadWorld(link);
    if (data.empty()) return nullptr;
    auto world = decodeWorld(data);
    if (world && !cachePath.empty()) {
        // Pruning comes before storing, so the file about to be written is not among those that
        // can be removed. Only data that decoded gets this far, which keeps a broken download out
        // of the cache.
        pruneWorldCache();
        storeCachedWorld(cachePath, data, temporary);
    }
    return world;
}

} // namespace vorlak
