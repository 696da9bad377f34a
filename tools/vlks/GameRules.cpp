/*
 * Runs the server's side of a game: it prepares the world and the flag table once, gives each
 * connection a player slot, and answers incoming messages through the outbox. A connection may ask
 * about flags and the world straight away, but its play messages count only after it has entered.
 * Entering and listening are separate states: robots enter and are counted in teams, yet only
 * human players listen to broadcasts. Team sizes are recounted from the slots after someone enters
 * or leaves, so the slot must be up to date before the count.
 */
#include "GameRules.h"

#include "GameRulesShared.h"
#include "JoinText.h"
#include "base/Angles.h"

#include "base/Random.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "network/Messages.h"
#include "world/GameStyle.h"
#include "world/WorldDecoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vorlak::vlks {

namespace {

/// The world data travels in chunks that fit a frame behind the 4-byte count.
constexpr std::size_t kWorldChunk = kMaxPayload - 4;
/// Shot radius that clients take for hit tests.
constexpr std::string_view kShotRadius = "0.5";

// This is 64-bit FNV-1a, printed as 16 hex digits with leading zeros. The "t" in front marks a
// world that did not come from a world file, so its hash text differs from that of the same bytes
// loaded from one.
std::string hashText(std::span<const std::uint8_t> data, bool temporary) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : data) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return joinText({temporary ? "t" : "", text});
}

std::uint16_t styleBits(const ServerOptions& options) {
    std::uint16_t style = 0;
    const auto add = [&](GameStyle bit) { style |= static_cast<std::uint16_t>(bit); };
    if (options.style == PlayStyle::CaptureTheFlag) add(GameStyle::TeamFlags);
    if (options.style == PlayStyle::RabbitChase) add(GameStyle::RabbitChase);
    // Choosing a set of super flags is not enough: the bit is set only when a number of them or
    // one of every kind is also asked for.
    if (options.superFlags != SuperFlagChoice::None && (options.superFlagCount > 0 || options.everyFlagKind))
        add(GameStyle::SuperFlags);
    if (options.jumping) add(GameStyle::Jumping);
    if (options.ricochet) add(GameStyle::Ricochet);
    if (options.badFlagTime > 0 || options.badFlagWins > 0) add(GameStyle::BadFlagDrop);
    if (options.antidote) add(GameStyle::AntidoteFlags);
    return style;
}

} // namespace

// The singular is used for exactly 1, so the text reads "1 player and 0 robots entered". The
// number of kinds is the size of the collection of kinds grabbed, while the flag count is a plain
// counter.
std::string describeTally(const GameTally& t) {
    const auto count = [](int n, std::string_view one, std::string_view many) {
        return joinText({std::to_string(n), " ", n == 1 ? one : many});
    };
    return joinText({count(t.players, "player", "players"), " and ", count(t.robots, "robot", "robots"),
                     " entered, ", std::to_string(t.left), " left; ", count(t.shots, "shot", "shots"), ", ",
                     count(t.kills, "kill", "kills"), ", ", count(t.flagsGrabbed, "flag", "flags"),
                     " grabbed (", count(static_cast<int>(t.kindsGrabbed.size()), "kind", "kinds"), "), ",
                     std::to_string(t.flagsCaptured), " captured, ",
                     count(t.teleports, "teleport", "teleports")});
}

// ---- construction -----------------------------------------------------------------------

GameRules::GameRules(const ServerOptions& options, WorldLayout layout, Outbox& outbox)
    : options_(options), layout_(std::move(layout)), outbox_(outbox),
      players_(static_cast<std::size_t>(options.maxPlayers)) {
    // Defaults are loaded before the wall height is read for encoding and before the map's own
    // flag height is set further down.
    loadGameVariableDefaults();
    gameStyle_ = styleBits(options_);
    teamFlagCount_ = options_.style == PlayStyle::CaptureTheFlag ? 4 : 0;
    if (options_.superFlags != SuperFlagChoice::None) {
        // The first pass collects the good kinds and the second the bad ones. Bad kinds join only
        // when the choice is All; without everyFlagKind the list stays empty.
        for (const bool bad : {false, true})
            if (options_.everyFlagKind && (!bad || options_.superFlags == SuperFlagChoice::All))
                for (const FlagKind* kind : superFlagKinds(bad)) everyKind_.push_back(kind);
    }
    const int superFlags = options_.superFlags == SuperFlagChoice::None
                               ? 0
                               : options_.superFlagCount + static_cast<int>(everyKind_.size());

    WorldRules header;
    header.gameStyle = gameStyle_;
    header.maxPlayers = static_cast<std::uint16_t>(options_.maxPlayers);
    header.maxShots = static_cast<std::uint16_t>(options_.maxShots);
    // Team flags and super flags share one table. Capture the flag with 10 super flags and 20
    // kinds in everyKind_ gives 4 + 10 + 20 = 34 entries.
    header.maxFlags = static_cast<std::uint16_t>(teamFlagCount_ + superFlags);
    // The time goes out multiplied by ten, so 25 becomes 250; pingInfo() uses the same scale.
    // Options above 6553 would not fit the 16 bits.
    header.flagDropTime = static_cast<std::uint16_t>(options_.badFlagTime * 10);
    header.flagDropWins = static_cast<std::uint16_t>(options_.badFlagWins);
    header.timeLimit = static_cast<std::uint32_t>(options_.timeLimit);
    // Encoding needs the finished header, and the hash is taken over the encoded bytes. A change
    // to the header after this point would reach neither the clients nor the hash.
    worldData_ = layout_.encode(header, rule(GameVariables::WallHeight));
    worldHash_ = hashText(worldData_, options_.worldFile.empty());

    // The rules ask their spatial questions of the same world that the clients decode.
    WorldDecoder decoder;
    decoder.decode(worldData_);
    world_ = decoder.takeWorld();
    // Only a height that differs from the default overrides the variable. sendOpeningMessages()
    // makes the same comparison to decide whether clients are told, so the two conditions must
    // stay alike.
    if (layout_.flagHeight != WorldLayout::kDefaultFlagHeight) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", layout_.flagHeight);
        VariableDatabase::instance().set(GameVariables::FlagHeight, text, AccessLevel::Program);
    }

    // Both tables take their length from the header, which keeps flag indexes here within the
    // count announced to clients. They must be sized before the starting flags are placed.
    flags_.resize(static_cast<std::size_t>(header.maxFlags));
    flagStates_.resize(flags_.size());
    placeStartingFlags();
}

GameRules::~GameRules() = default;

// ---- connections ------------------------------------------------------------------------

std::optional<std::uint8_t> GameRules::connect(NetAddress host) {
    // The lowest free slot is taken, and its index is the player id, so an id is used again after
    // a disconnect. The slot is occupied from here on although the player has not entered, and a
    // full table yields nullopt.
    for (std::size_t i = 0; i < players_.size(); ++i) {
        if (players_[i]) continue;
        ServerPlayer p;
        p.id = static_cast<std::uint8_t>(i);
        p.host = host;
        players_[i] = std::move(p);
        return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

void GameRules::disconnect(std::uint8_t id) {
    if (id >= players_.size() || !players_[id]) return;
    ServerPlayer& p = *players_[id];
    // Copied because the reset below destroys the player that `p` refers to. The flag is dropped
    // before that, while the carrier and its position still exist.
    const bool entered = p.entered;
    if (entered && p.flag >= 0) dropFlag(p, p.state.position);
    players_[id].reset();
    if (entered) {
        ++tally_.left;
        // The slot is already empty here, so the leaver is neither among the listeners nor in the
        // team counts that follow. A connection that never entered skips all this, since the
        // others were never told of it.
        sendToListeners(toClient::RemovePlayer{id});
        if (rabbit_ == id) {
            rabbit_ = -1;
            chooseNewRabbit(-1);
        }
        countTeams();
        updateTeamFlags();
        sendTeamUpdate();
    }
    // Any occupied slot counts, including robots and connections that have not entered.
    // hadPlayers_ is set only when a human enters, so robots coming and going alone do not finish
    // the game.
    const bool anyone =
        std::any_of(players_.begin(), players_.end(), [](const auto& slot) { return slot.has_value(); });
    // A game that is the only one is over once everybody who played has gone.
    if (!anyone && hadPlayers_ && options_.quitAfterGame) finished_ = true;
}

bool GameRules::hasEntered(std::uint8_t id) const {
    const ServerPlayer* p = player(id);
    return p && p->entered;
}

bool GameRules::isListening(std::uint8_t id) const {
    const ServerPlayer* p = player(id);
    return p && p->listening;
}

// Null stands for an id out of range as well as for an empty slot. The pointer leads into the slot
// itself and must not be kept past disconnect().
const ServerPlayer* GameRules::player(std::uint8_t id) const {
    return id < players_.size() && players_[id] ? &*players_[id] : nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------

void GameRules::receive(std::uint8_t id, std::uint16_t code, std::span<const std::uint8_t> payload) {
    if (id >= players_.size() || !players_[id]) return;
    ServerPlayer& p = *players_[id];
    // These messages are accepted before the player has entered, as a client needs them to join.
    // Exit only asks the outbox to close the connection; the slot is freed in disconnect().
    switch (static_cast<MessageCode>(code)) {
    case MessageCode::NegotiateFlags:
        return onNegotiateFlags(p, payload);
    case MessageCode::WorldHash:
        return onWorldHash(p);
    case MessageCode::GetWorld:
        return onGetWorld(p, payload);
    case MessageCode::Enter:
        return onEnter(p, payload);
    case MessageCode::Exit:
        return outbox_.close(id);
    default:
        break;
    }
    // Everything else is play, and only a player in the game plays.
    if (!p.entered) return;
    switch (static_cast<MessageCode>(code)) {
    case MessageCode::Alive:
        return onSpawn(p);
    case MessageCode::PlayerUpdate:
        return onPlayerUpdate(p, payload);
    case MessageCode::ShotBegin: {
        const auto message = ShotBegin::read(WireReader(payload));
        // A shot must carry the sender's own id, otherwise it is neither counted nor passed on.
        // The message is read first because first() requires at least that many bytes, and cutting
        // the payload to kSize keeps trailing bytes from being relayed.
        if (message && message->shot.shot.playerId == p.id) {
            ++tally_.shots;
            relay(p, code, payload.first(ShotBegin::kSize));
        }
        return;
    }
    case MessageCode::ShotEnd:
        if (ShotEnd::read(WireReader(payload))) relay(p, code, payload.first(ShotEnd::kSize));
        return;
    case MessageCode::GuidedMissile: {
        const auto message = GuidedMissile::read(WireReader(payload));
        if (message && message->shot.playerId == p.id) relay(p, code, payload.first(GuidedMissile::kSize));
        return;
    }
    case MessageCode::Killed:
        return onKilled(p, payload);
    case MessageCode::GrabFlag:
        return onGrabFlag(p, payload);
    case MessageCode::DropFlag:
        return onDropFlag(p, payload);
    case MessageCode::CaptureFlag:
        return onCaptureFlag(p, payload);
    case MessageCode::TransferFlag:
        return onTransferFlag(p, payload);
    case MessageCode::Teleport:
        return onTeleport(p, payload);
    case MessageCode::NewRabbit:
        return onNewRabbitRequest(p);
    case MessageCode::Pause:
        // Any nonzero value means paused; a payload that cannot be read leaves the state as it
        // was.
        if (const auto message = toServer::Pause::read(WireReader(payload))) p.paused = message->paused != 0;
        return;
    case MessageCode::Message:
        return onChat(p, payload);
    default:
        return; // lag pings and anything unknown
    }
}

// ---- joining ----------------------------------------------------------------------------

void GameRules::onNegotiateFlags(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    // The client lists the flag kinds it knows, and the answer names those kinds of this game that
    // it left out, two bytes each. A client that knows them all gets an empty list. An unreadable
    // offer gets no answer.
    const auto offer = NegotiateFlags::read(WireReader(payload));
    if (!offer) return;
    std::vector<std::string_view> known;
    for (std::size_t i = 0; i < offer->count(); ++i) known.push_back(offer->abbreviation(i));

    // The kinds this game can put on the field.
    std::vector<const FlagKind*> used;
    for (const FlagKind* kind : allFlagKinds()) {
        if (kind == &Flags::Null) continue;
        const bool teamFlag = kind->team != TeamId::NoTeam;
        // Team flags matter only when the game has them, and the other kinds as soon as super
        // flags are switched on, even if only good ones are to be placed.
        if (teamFlag ? teamFlagCount_ > 0 : (options_.superFlags != SuperFlagChoice::None))
            used.push_back(kind);
    }
    std::vector<std::uint8_t> missing;
    for (const FlagKind* kind : used) {
        if (std::find(known.begin(), known.end(), kind->abbreviation) != known.end()) continue;
        std::array<std::uint8_t, 2> bytes{};
        WireWriter out(bytes);
        kind->packAbbreviation(out);
        missing.insert(missing.end(), bytes.begin(), bytes.end());
    }
    sendTo(p.id, NegotiateFlags{missing});
}

void GameRules::onWorldHash(ServerPlayer& p) { sendTo(p.id, toClient::WorldHash{worldHash_}); }

void GameRules::onGetWorld(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto request = toServer::GetWorld::read(WireReader(payload));
    if (!request) return;
    // An offset past the end is pulled back to it, which gives an empty chunk with 0 bytes left.
    // With 2500 bytes of data and chunks of 1000, offset 1000 returns 1000 bytes with 500 left,
    // and offset 2000 returns 500 with 0 left.
    const std::size_t offset = std::min<std::size_t>(request->offset, worldData_.size());
    const std::size_t length = std::min(kWorldChunk, worldData_.size() - offset);
    const auto chunk = std::span<const std::uint8_t>(worldData_).subspan(offset, length);
    sendTo(p.id,
           toClient::WorldChunk{static_cast<std::uint32_t>(worldData_.size() - offset - length), chunk});
}

// Decides which teams a newcomer may join, and also which ones pingInfo() advertises with room. In
// a rabbit chase the rabbit's team is not among them, so nobody can enter as the rabbit. A color
// team in capture the flag needs a base on the map.
bool GameRules::teamAllowed(TeamId team) const {
    switch (options_.style) {
    case PlayStyle::RabbitChase:
        return team == TeamId::RogueTeam || team == TeamId::ObserverTeam;
    case PlayStyle::CaptureTheFlag:
        return team == TeamId::RogueTeam || team == TeamId::ObserverTeam ||
               (isColorTeam(team) && layout_.hasBase(team));
    case PlayStyle::FreeForAll:
        return teamIndex(team) >= 0 && teamIndex(team) <= 5;
    }
    return false;
}

std::optional<TeamId> GameRules::chooseTeam(TeamId wanted, std::uint16_t& rejectReason) const {
    // rejectReason is written only when nullopt is returned. A named team is either granted as
    // asked or refused; it is never swapped for another.
    if (wanted != TeamId::AutomaticTeam) {
        if (!isTableTeam(wanted)) {
            rejectReason = 1;
            return std::nullopt;
        }
        if (!teamAllowed(wanted)) {
            rejectReason = static_cast<std::uint16_t>(toClient::RejectReason::TeamFull);
            return std::nullopt;
        }
        return wanted;
    }
    if (options_.style != PlayStyle::CaptureTheFlag) return TeamId::RogueTeam;
    // In capture the flag the smallest team with a base takes the newcomer.
    std::optional<TeamId> best;
    for (int number = 1; number <= 4; ++number) {
        const TeamId team = teamFromNumber(number);
        if (!teamAllowed(team)) continue;
        // The strict comparison lets the lower team number win a tie: sizes 3, 2, 2, 5 choose team
        // 2 if all have bases. Without any base the newcomer becomes a rogue. The sizes are those
        // of the last countTeams().
        if (!best || teamRecord(team).size < teamRecord(*best).size) best = team;
    }
    return best ? *best : TeamId::RogueTeam;
}

void GameRules::onEnter(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    if (p.entered) return;
    const auto request = toServer::Enter::read(WireReader(payload));
    if (!request) return;
    // Nothing in the player's slot changes until every check has passed, so a refused client stays
    // connected and may send another request.
    const auto reject = [&](std::uint16_t reason) { sendTo(p.id, toClient::Reject{reason}); };
    if (request->playerType > 1 || request->callsign.empty()) return reject(1);
    if (gameOver_) return reject(static_cast<std::uint16_t>(toClient::RejectReason::ServerFull));
    std::uint16_t reason = 0;
    const auto team = chooseTeam(request->team, reason);
    if (!team) return reject(reason);

    p.type = request->playerType;
    p.team = *team;
    p.callsign = std::string(request->callsign);
    p.email = std::string(request->email);
    p.entered = true;
    ++(p.isRobot() ? tally_.robots : tally_.players);
    // A negative start means that the clock has not begun. The first human starts it; robots that
    // enter earlier use up no game time.
    if (!p.isRobot() && gameStart_ < 0.0) gameStart_ = now_;
    hadPlayers_ = hadPlayers_ || !p.isRobot();
    // `entered` is already set, so the newcomer is included in the count and in the team update.
    countTeams();
    updateTeamFlags();
    sendTeamUpdate();

    sendTo(p.id, toClient::Accept{});
    if (!p.isRobot()) sendOpeningMessages(p);
    // Listening begins after the opening messages and just before the AddPlayer broadcast, so the
    // newcomer hears its own entry last, once it knows about everyone else. Robots stay deaf to
    // broadcasts and leave the function below.
    p.listening = !p.isRobot();
    sendToListeners(
        toClient::AddPlayer{p.id, p.type, p.team, p.wins, p.losses, p.teamKills, p.callsign, p.email});
    if (!p.listening) return;
    if (options_.timeLimit > 0) {
        // Elapsed time is cut to whole seconds: with a limit of 300 and 42.7 seconds gone, 258 are
        // left. The result never drops below 0, which the unsigned field could not hold.
        const int left = std::max(0, options_.timeLimit - static_cast<int>(now_ - gameStart_));
        sendTo(p.id, toClient::TimeUpdate{static_cast<std::uint16_t>(left)});
    }
    if (rabbit_ >= 0) sendTo(p.id, toClient::NewRabbit{static_cast<std::uint8_t>(rabbit_)});
}

void GameRules::sendOpeningMessages(ServerPlayer& p) {
    std::array<toClient::TeamUpdateEntry, kTeamCount> entries{};
    for (int i = 0; i < kTeamCount; ++i)
        entries[static_cast<std::size_t>(i)] = {teamFromNumber(i), teams_[static_cast<std::size_t>(i)]};
    sendBytes(p.id, MessageCode::TeamUpdate,
              [&](WireWriter& out) { toClient::TeamUpdate::write(out, entries); });

    // A newcomer needs the whole flag table, so every index is sent, and to this player alone.
    std::vector<int> all(flags_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    sendFlagUpdate(all, p.id);

    char flagHeight[32];
    std::snprintf(flagHeight, sizeof flagHeight, "%g", layout_.flagHeight);
    std::vector<toClient::Variable> variables{{GameVariables::ShotRadius, kShotRadius}};
    if (layout_.flagHeight != WorldLayout::kDefaultFlagHeight)
        variables.push_back({GameVariables::FlagHeight, flagHeight});
    sendBytes(p.id, MessageCode::SetVariables,
              [&](WireWriter& out) { toClient::SetVariables::write(out, variables); });

    // The newcomer is already marked as entered and has to be skipped here, because the broadcast
    // in onEnter() announces it.
    for (const auto& slot : players_)
        if (slot && slot->entered && slot->id != p.id)
            sendTo(p.id, toClient::AddPlayer{slot->id, slot->type, slot->team, slot->wins, slot->losses,
                                             slot->teamKills, slot->callsign, slot->email});
}

// ---- tanks ------------------------------------------------------------------------------

Vec3 GameRules::spawnPosition(const ServerPlayer& p, float& azimuth) const {
    // Set before anything else, so that every way out of the function leaves a random direction in
    // the output parameter.
    azimuth = between(0.0f, 2.0f * kPi);
    if (options_.style == PlayStyle::CaptureTheFlag && isColorTeam(p.team)) {
        const auto bases = world_->getTeamBases(p.team);
        if (!bases.empty()) {
            const TeamBase& base = bases[static_cast<std::size_t>(randomValue()) % bases.size()];
            // The offset reaches at most 0.8 of the base's width and breadth from its center,
            // which keeps the tank away from the edges. It is then turned by the base's rotation:
            // for a width of 30 and a quarter turn, an offset of 24 along the width becomes 24 in
            // y. The tank stands on top of the base.
            const float along = between(-0.8f, 0.8f) * base.width;
            const float across = between(-0.8f, 0.8f) * base.breadth;
            const float c = std::cos(base.rotation), s = std::sin(base.rotation);
            return Vec3(base.position.x + along * c - across * s, base.position.y + along * s + across * c,
                        base.position.z + base.height);
        }
    }
    // Free ground: clear of buildings and of the tanks already alive.
    const float reach = 0.5f * layout_.worldSize - 2.0f * rule(GameVariables::TankRadius) - 5.0f;
    // Buildings must be two tank radii away, and the centers of living tanks three times as far,
    // six tank radii.
    const float radius = 2.0f * rule(GameVariables::TankRadius);
    Vec3 spot(0.0f, 0.0f, 0.0f);
    for (int attempt = 0; attempt < 200; ++attempt) {
        spot = Vec3(between(-reach, reach), between(-reach, reach), 0.0f);
        if (world_->obstacleOverlappingCircle(spot, radius)) continue;
        if (world_->teamBaseAt(spot) != TeamId::NoTeam) continue;
        const bool crowded = std::any_of(players_.begin(), players_.end(), [&](const auto& slot) {
            return slot && slot->alive &&
                   std::hypot(slot->state.position.x - spot.x, slot->state.position.y - spot.y) <
                       3.0f * radius;
        });
        // After attempt 150 nearness to other tanks is tolerated, while buildings and bases still
        // rule a spot out. This ends the search on a crowded field. If all 200 attempts fail, the
        // last spot tried is used.
        if (!crowded || attempt > 150) break;
    }
    return spot;
}

void GameRules::killByRules(ServerPlayer& p) {
    // The tank is marked dead before its flag is dropped where it stood. Wins and losses are not
    // touched here.
    p.alive = false;
    if (p.flag >= 0) dropFlag(p, p.state.position);
}

// Sizes are rebuilt from the slots instead of being adjusted step by step, so they cannot drift
// apart from them. Only `size` is reset, and the rest of each record survives. Connections that
// have not entered are left out.
void GameRules::countTeams() {
    for (auto& record : teams_) record.size = 0;
    for (const auto& slot : players_)
        if (slot && slot->entered && isTableTeam(slot->team))
            ++teams_[static_cast<std::size_t>(teamIndex(slot->team))].size;
}

ServerPingInfo GameRules::pingInfo() const {
    ServerPingInfo info;
    info.gameStyle = gameStyle_;
    info.maxShots = static_cast<std::uint16_t>(options_.maxShots);
    info.badFlagWins = static_cast<std::uint16_t>(options_.badFlagWins);
    info.badFlagTime = static_cast<std::uint16_t>(options_.badFlagTime * 10);
    info.maxPlayerScore = static_cast<std::uint16_t>(options_.maxPlayerScore);
    info.maxTeamScore = static_cast<std::uint16_t>(options_.maxTeamScore);
    info.maxTime = static_cast<std::uint16_t>(options_.timeLimit);
    info.maxPlayers = static_cast<std::uint8_t>(options_.maxPlayers);
    const auto count = [&](TeamId team) { return static_cast<std::uint8_t>(teamRecord(team).size); };
    // Each permitted team is shown with the full player limit, not with a share of it. With a
    // limit of 20 and bases for red and green only, capture the flag gives red 20 and blue 0.
    const auto most = [&](TeamId team) {
        return static_cast<std::uint8_t>(teamAllowed(team) ? options_.maxPlayers : 0);
    };
    // In a rabbit chase the rabbit counts among the rogues that it hunts with.
    info.rogueCount = static_cast<std::uint8_t>(count(TeamId::RogueTeam) + count(TeamId::RabbitTeam));
    info.rogueMax = most(TeamId::RogueTeam);
    info.redCount = count(TeamId::RedTeam);
    info.redMax = most(TeamId::RedTeam);
    info.greenCount = count(TeamId::GreenTeam);
    info.greenMax = most(TeamId::GreenTeam);
    info.blueCount = count(TeamId::BlueTeam);
    info.blueMax = most(TeamId::BlueTeam);
    info.purpleCount = count(TeamId::PurpleTeam);
    info.purpleMax = most(TeamId::PurpleTeam);
    info.observerCount = count(TeamId::ObserverTeam);
    info.observerMax = most(TeamId::ObserverTeam);
    return info;
}

// ---- sending ----------------------------------------------------------------------------

std::vector<std::uint8_t> GameRules::listenerIds(int except) const {
    // The ids come in slot order. `except` is an int so that -1, which matches no player id, can
    // mean that nobody is left out.
    std::vector<std::uint8_t> ids;
    for (const auto& slot : players_)
        if (slot && slot->listening && slot->id != except) ids.push_back(slot->id);
    return ids;
}

void GameRules::sendBytes(std::uint8_t id, MessageCode code, const std::function<void(WireWriter&)>& fill) {
    std::array<std::uint8_t, kMaxPayload> buffer;
    WireWriter out(buffer);
    // The message is built in a buffer of the largest payload size. If the writer reports a
    // failure afterwards, nothing is sent, so a client never receives half a message.
    fill(out);
    if (out.ok()) outbox_.send(id, code, out.written());
}

} // namespace vorlak::vlks
