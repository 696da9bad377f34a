#include "GameRules.h"

#include "JoinText.h"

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

constexpr float kPi = 3.14159265358979323846f;
/// The widest payload sent; longer "fu" and "sc" messages are split to fit it.
constexpr std::size_t kMaxPayload = 1020;
constexpr std::size_t kFlagsPerUpdate = (kMaxPayload - 2) / toClient::FlagUpdateEntry::kSize;
constexpr std::size_t kScoresPerMessage = (kMaxPayload - 1) / toClient::ScoreEntry::kSize;
/// The world data travels in chunks that fit a frame behind the 4-byte count.
constexpr std::size_t kWorldChunk = kMaxPayload - 4;
/// The speed at which a dropped flag leaves the ground.
constexpr float kFlagLaunchSpeed = 10.0f;
/// Shot radius that clients take for hit tests.
constexpr std::string_view kShotRadius = "0.5";

float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

float between(float low, float high) { return low + (high - low) * randomFraction(); }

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

bool isColorTeam(TeamId team) { return teamIndex(team) >= 1 && teamIndex(team) <= 4; }

std::uint16_t styleBits(const ServerOptions& options) {
    std::uint16_t style = 0;
    const auto add = [&](GameStyle bit) { style |= static_cast<std::uint16_t>(bit); };
    if (options.style == PlayStyle::CaptureTheFlag) add(GameStyle::TeamFlags);
    if (options.style == PlayStyle::RabbitChase) add(GameStyle::RabbitChase);
    if (options.superFlags != SuperFlagChoice::None && (options.superFlagCount > 0 || options.everyFlagKind))
        add(GameStyle::SuperFlags);
    if (options.jumping) add(GameStyle::Jumping);
    if (options.ricochet) add(GameStyle::Ricochet);
    if (options.badFlagTime > 0 || options.badFlagWins > 0) add(GameStyle::BadFlagDrop);
    if (options.antidote) add(GameStyle::AntidoteFlags);
    return style;
}

} // namespace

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
    loadGameVariableDefaults();
    gameStyle_ = styleBits(options_);
    teamFlagCount_ = options_.style == PlayStyle::CaptureTheFlag ? 4 : 0;
    if (options_.superFlags != SuperFlagChoice::None) {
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
    header.maxFlags = static_cast<std::uint16_t>(teamFlagCount_ + superFlags);
    header.flagDropTime = static_cast<std::uint16_t>(options_.badFlagTime * 10);
    header.flagDropWins = static_cast<std::uint16_t>(options_.badFlagWins);
    header.timeLimit = static_cast<std::uint32_t>(options_.timeLimit);
    worldData_ = layout_.encode(header, rule(GameVariables::WallHeight));
    worldHash_ = hashText(worldData_, options_.worldFile.empty());

    // The rules ask their spatial questions of the same world that the clients decode.
    WorldDecoder decoder;
    decoder.decode(worldData_);
    world_ = decoder.takeWorld();
    if (layout_.flagHeight != WorldLayout::kDefaultFlagHeight) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", layout_.flagHeight);
        VariableDatabase::instance().set(GameVariables::FlagHeight, text, AccessLevel::Program);
    }

    flags_.resize(static_cast<std::size_t>(header.maxFlags));
    flagStates_.resize(flags_.size());
    placeStartingFlags();
}

GameRules::~GameRules() = default;

// ---- connections ------------------------------------------------------------------------

std::optional<std::uint8_t> GameRules::connect(NetAddress host) {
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
    const bool entered = p.entered;
    if (entered && p.flag >= 0) dropFlag(p, p.state.position);
    players_[id].reset();
    if (entered) {
        ++tally_.left;
        sendToListeners(toClient::RemovePlayer{id});
        if (rabbit_ == id) {
            rabbit_ = -1;
            chooseNewRabbit(-1);
        }
        countTeams();
        updateTeamFlags();
        sendTeamUpdate();
    }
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

const ServerPlayer* GameRules::player(std::uint8_t id) const {
    return id < players_.size() && players_[id] ? &*players_[id] : nullptr;
}

// ---- dispatch ---------------------------------------------------------------------------

void GameRules::receive(std::uint8_t id, std::uint16_t code, std::span<const std::uint8_t> payload) {
    if (id >= players_.size() || !players_[id]) return;
    ServerPlayer& p = *players_[id];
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
    const auto offer = NegotiateFlags::read(WireReader(payload));
    if (!offer) return;
    std::vector<std::string_view> known;
    for (std::size_t i = 0; i < offer->count(); ++i) known.push_back(offer->abbreviation(i));

    // The kinds this game can put on the field.
    std::vector<const FlagKind*> used;
    for (const FlagKind* kind : allFlagKinds()) {
        if (kind == &Flags::Null) continue;
        const bool teamFlag = kind->team != TeamId::NoTeam;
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
    const std::size_t offset = std::min<std::size_t>(request->offset, worldData_.size());
    const std::size_t length = std::min(kWorldChunk, worldData_.size() - offset);
    const auto chunk = std::span<const std::uint8_t>(worldData_).subspan(offset, length);
    sendTo(p.id,
           toClient::WorldChunk{static_cast<std::uint32_t>(worldData_.size() - offset - length), chunk});
}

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
        if (!best || teamRecord(team).size < teamRecord(*best).size) best = team;
    }
    return best ? *best : TeamId::RogueTeam;
}

void GameRules::onEnter(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    if (p.entered) return;
    const auto request = toServer::Enter::read(WireReader(payload));
    if (!request) return;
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
    if (!p.isRobot() && gameStart_ < 0.0) gameStart_ = now_;
    hadPlayers_ = hadPlayers_ || !p.isRobot();
    countTeams();
    updateTeamFlags();
    sendTeamUpdate();

    sendTo(p.id, toClient::Accept{});
    if (!p.isRobot()) sendOpeningMessages(p);
    p.listening = !p.isRobot();
    sendToListeners(
        toClient::AddPlayer{p.id, p.type, p.team, p.wins, p.losses, p.teamKills, p.callsign, p.email});
    if (!p.listening) return;
    if (options_.timeLimit > 0) {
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

    for (const auto& slot : players_)
        if (slot && slot->entered && slot->id != p.id)
            sendTo(p.id, toClient::AddPlayer{slot->id, slot->type, slot->team, slot->wins, slot->losses,
                                             slot->teamKills, slot->callsign, slot->email});
}

// ---- playing ----------------------------------------------------------------------------

ServerPlayer* GameRules::spokenFor(const ServerPlayer& p, std::uint8_t id) {
    if (id == p.id) return &*players_[id];
    if (id >= players_.size() || !players_[id]) return nullptr;
    ServerPlayer& other = *players_[id];
    return other.entered && other.isRobot() && other.host == p.host ? &other : nullptr;
}

void GameRules::relay(const ServerPlayer& from, std::uint16_t code, std::span<const std::uint8_t> payload) {
    for (const std::uint8_t id : listenerIds(from.id))
        outbox_.send(id, static_cast<MessageCode>(code), payload);
}

void GameRules::onSpawn(ServerPlayer& p) {
    if (p.alive || p.team == TeamId::ObserverTeam || gameOver_) return;
    float azimuth = 0.0f;
    const Vec3 position = spawnPosition(p, azimuth);
    p.alive = true;
    p.state.position = position;
    p.state.azimuth = azimuth;
    sendToListeners(toClient::Alive{p.id, position, azimuth});
    if (options_.style == PlayStyle::RabbitChase && rabbit_ < 0) makeRabbit(p.id);
}

void GameRules::onPlayerUpdate(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto update = PlayerUpdate::read(WireReader(payload));
    if (!update) return;
    ServerPlayer* tank = spokenFor(p, update->playerId);
    if (!tank) return;
    // A late datagram never moves a tank back.
    if (update->state.order <= tank->state.order) return;
    tank->state = update->state;
    relay(p, toWire(MessageCode::PlayerUpdate), payload.first(PlayerUpdate::kSize));
}

void GameRules::onKilled(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Killed::read(WireReader(payload));
    if (!message || !p.alive) return;
    p.alive = false;
    ++tally_.kills;
    if (p.flag >= 0) dropFlag(p, p.state.position);
    ServerPlayer* killer = message->killerId < players_.size() && players_[message->killerId] &&
                                   players_[message->killerId]->entered
                               ? &*players_[message->killerId]
                               : nullptr;
    sendToListeners(toClient::Killed{p.id, message->killerId, static_cast<std::int16_t>(message->reason),
                                     message->shotId});
    scoreKill(p, killer);
}

void GameRules::scoreKill(ServerPlayer& victim, ServerPlayer* killer) {
    const bool rabbitChase = options_.style == PlayStyle::RabbitChase;
    ++victim.losses;
    std::vector<std::uint8_t> changed{victim.id};
    if (killer && killer->id != victim.id) {
        const bool killerIsRabbit = rabbitChase && rabbit_ == killer->id;
        const bool teammates =
            killer->team == victim.team && (victim.team != TeamId::RogueTeam || rabbitChase);
        if (teammates && !killerIsRabbit) {
            ++killer->losses;
            ++killer->teamKills;
            if (isColorTeam(killer->team)) ++teams_[static_cast<std::size_t>(teamIndex(killer->team))].lost;
        } else {
            ++killer->wins;
            if (isColorTeam(killer->team)) ++teams_[static_cast<std::size_t>(teamIndex(killer->team))].won;
            if (isColorTeam(victim.team)) ++teams_[static_cast<std::size_t>(teamIndex(victim.team))].lost;
        }
        changed.push_back(killer->id);
    }
    sendScores(changed);
    sendTeamUpdate();
    // The white tank goes to the best score among the others, whoever shot the rabbit.
    if (rabbitChase && rabbit_ == victim.id) chooseNewRabbit(victim.id);
    if (killer && killer->id != victim.id) checkScoreLimits(*killer);
}

void GameRules::onGrabFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto request = toServer::GrabFlag::read(WireReader(payload));
    if (!request || !p.alive || p.flag >= 0 || request->flagIndex >= flags_.size()) return;
    FlagRecord& flag = flags_[request->flagIndex];
    if (flag.status != FlagStatus::OnGround) return;
    flag.status = FlagStatus::OnTank;
    flag.owner = p.id;
    p.flag = request->flagIndex;
    ++flagStates_[request->flagIndex].grabs;
    ++tally_.flagsGrabbed;
    if (flag.kind->team == TeamId::NoTeam) tally_.kindsGrabbed.emplace(flag.kind->abbreviation);
    sendToListeners(toClient::GrabFlag{p.id, request->flagIndex, flag});
}

void GameRules::onDropFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::DropFlag::read(WireReader(payload));
    if (!message || p.flag < 0) return;
    Vec3 position = message->position;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        position = p.state.position;
    dropFlag(p, position);
}

void GameRules::onCaptureFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::CaptureFlag::read(WireReader(payload));
    if (!message || p.flag < 0 || p.flag >= teamFlagCount_) return;
    const int index = p.flag;
    const TeamId flagTeam = flags_[static_cast<std::size_t>(index)].kind->team;
    const TeamId baseTeam = message->team;
    if (!isColorTeam(baseTeam) || !layout_.hasBase(baseTeam)) return;
    const bool capture = flagTeam != p.team && baseTeam == p.team;
    // Carrying one's own flag onto an enemy base counts against one's team, and for nobody.
    const bool ownGoal = flagTeam == p.team && baseTeam != p.team;
    if (!capture && !ownGoal) return;
    ++tally_.flagsCaptured;

    if (capture) ++teams_[static_cast<std::size_t>(teamIndex(p.team))].won;
    ++teams_[static_cast<std::size_t>(teamIndex(flagTeam))].lost;
    p.flag = -1;
    placeTeamFlag(index);
    sendToListeners(toClient::CaptureFlag{p.id, static_cast<std::uint16_t>(index), baseTeam});
    const int changed[] = {index};
    sendFlagUpdate(changed);
    // The clients blow up the captured team's tanks themselves.
    for (auto& slot : players_)
        if (slot && slot->entered && slot->team == flagTeam && slot->alive) killByRules(*slot);
    sendTeamUpdate();
    checkScoreLimits(p);
}

void GameRules::onTransferFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    // A tank hit by a thief's shot reports that it lost its flag to the shooter: the sender speaks
    // for the tank robbed, itself or a robot of its host.
    const auto message = toServer::TransferFlag::read(WireReader(payload));
    if (!message) return;
    ServerPlayer* victim = spokenFor(p, message->fromId);
    if (!victim || victim->flag < 0 || message->toId >= players_.size()) return;
    auto& thiefSlot = players_[message->toId];
    if (!thiefSlot || !thiefSlot->entered || !thiefSlot->alive || thiefSlot->id == victim->id) return;
    ServerPlayer& thief = *thiefSlot;
    // The thief's own flag gives way to the one it takes.
    if (thief.flag >= 0) dropFlag(thief, thief.state.position);
    const int index = victim->flag;
    victim->flag = -1;
    thief.flag = index;
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    flag.owner = thief.id;
    sendToListeners(toClient::TransferFlag{victim->id, thief.id, static_cast<std::uint16_t>(index), flag});
}

void GameRules::onTeleport(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Teleport::read(WireReader(payload));
    const auto faces = static_cast<std::uint16_t>(2 * world_->getTeleporters().size());
    if (!message || message->faceEntered >= faces || message->faceLeft >= faces) return;
    ++tally_.teleports;
    sendToListeners(toClient::Teleport{p.id, message->faceEntered, message->faceLeft}, p.id);
}

void GameRules::onNewRabbitRequest(ServerPlayer& p) {
    if (options_.style == PlayStyle::RabbitChase && rabbit_ == p.id) chooseNewRabbit(p.id);
}

void GameRules::onChat(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Message::read(WireReader(payload));
    if (!message) return;
    const std::uint8_t target = message->targetId;
    if (!message->text.empty() && message->text.front() == '/') {
        sendTo(p.id, toClient::Message{kServerPlayerId, p.id, "This server has no commands."});
        return;
    }
    if (target == kServerPlayerId) return;
    const toClient::Message chat{p.id, target, message->text};
    std::vector<std::uint8_t> to;
    if (target == kAllPlayersId) {
        to = listenerIds();
    } else if (target >= teamChannelId(TeamId::RabbitTeam) && target <= teamChannelId(TeamId::RogueTeam)) {
        const TeamId team = teamFromNumber(250 - target);
        for (const std::uint8_t id : listenerIds())
            if (players_[id]->team == team || id == p.id) to.push_back(id);
    } else if (isListening(target)) {
        to.push_back(target);
        if (target != p.id && p.listening) to.push_back(p.id);
    }
    for (const std::uint8_t id : to) sendTo(id, chat);
}

// ---- scores and the end of a game -------------------------------------------------------

void GameRules::sendScores(std::span<const std::uint8_t> ids) {
    std::vector<toClient::ScoreEntry> entries;
    for (const std::uint8_t id : ids)
        if (const ServerPlayer* p = player(id)) entries.push_back({p->id, p->wins, p->losses, p->teamKills});
    for (std::size_t start = 0; start < entries.size(); start += kScoresPerMessage) {
        const auto part =
            std::span(entries).subspan(start, std::min(kScoresPerMessage, entries.size() - start));
        for (const std::uint8_t id : listenerIds())
            sendBytes(id, MessageCode::Score, [&](WireWriter& out) { toClient::Score::write(out, part); });
    }
}

void GameRules::sendTeamUpdate() {
    std::array<toClient::TeamUpdateEntry, kTeamCount> entries{};
    for (int i = 0; i < kTeamCount; ++i)
        entries[static_cast<std::size_t>(i)] = {teamFromNumber(i), teams_[static_cast<std::size_t>(i)]};
    for (const std::uint8_t id : listenerIds())
        sendBytes(id, MessageCode::TeamUpdate,
                  [&](WireWriter& out) { toClient::TeamUpdate::write(out, entries); });
}

void GameRules::checkScoreLimits(const ServerPlayer& scorer) {
    if (gameOver_) return;
    if (options_.maxPlayerScore > 0 && scorer.score() >= options_.maxPlayerScore) {
        sendToListeners(toClient::ScoreOver{scorer.id, toClient::ScoreOver::kSinglePlayer});
        return endGame();
    }
    if (options_.maxTeamScore > 0 && isColorTeam(scorer.team)) {
        const TeamRecord& record = teamRecord(scorer.team);
        if (static_cast<int>(record.won) - static_cast<int>(record.lost) >= options_.maxTeamScore) {
            sendToListeners(
                toClient::ScoreOver{scorer.id, static_cast<std::uint16_t>(teamIndex(scorer.team))});
            return endGame();
        }
    }
}

void GameRules::endGame() {
    gameOver_ = true;
    gameOverAt_ = now_;
    for (auto& slot : players_)
        if (slot && slot->entered) slot->alive = false;
}

void GameRules::resetGame() {
    gameOver_ = false;
    gameStart_ = now_;
    lastTimeSent_ = -1;
    teams_ = {};
    countTeams();
    std::vector<std::uint8_t> ids;
    for (auto& slot : players_)
        if (slot && slot->entered) {
            slot->wins = slot->losses = slot->teamKills = 0;
            slot->flag = -1;
            ids.push_back(slot->id);
        }
    placeStartingFlags();
    sendScores(ids);
    sendTeamUpdate();
    std::vector<int> all(flags_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    sendFlagUpdate(all);
    if (options_.timeLimit > 0) sendTimeLeft(options_.timeLimit);
}

void GameRules::sendTimeLeft(int seconds) {
    lastTimeSent_ = seconds;
    sendToListeners(toClient::TimeUpdate{static_cast<std::uint16_t>(seconds)});
}

void GameRules::tick(double now) {
    now_ = now;
    advanceFlags();
    if (!gameOver_ && options_.timeLimit > 0 && gameStart_ >= 0.0) {
        const int left = std::max(0, options_.timeLimit - static_cast<int>(now_ - gameStart_));
        // The clients count down themselves; they hear the time every half minute and at the end.
        if (left == 0 || (left != lastTimeSent_ && (left % 30 == 0 || left == 10))) sendTimeLeft(left);
        if (left == 0) endGame();
    }
    if (gameOver_ && !options_.quitAfterGame && now_ - gameOverAt_ >= kResetDelay) resetGame();
}

// ---- flags ------------------------------------------------------------------------------

int GameRules::teamFlagIndex(TeamId team) const {
    return isColorTeam(team) && teamFlagCount_ > 0 ? teamIndex(team) - 1 : -1;
}

void GameRules::placeStartingFlags() {
    static constexpr std::array kTeamFlags{&Flags::RedTeam, &Flags::GreenTeam, &Flags::BlueTeam,
                                           &Flags::PurpleTeam};
    for (int i = 0; i < teamFlagCount_; ++i) {
        flags_[static_cast<std::size_t>(i)] = FlagRecord{};
        flags_[static_cast<std::size_t>(i)].kind = kTeamFlags[static_cast<std::size_t>(i)];
    }
    updateTeamFlags();
    for (std::size_t i = static_cast<std::size_t>(teamFlagCount_); i < flags_.size(); ++i)
        placeSuperFlag(static_cast<int>(i), false);
}

void GameRules::placeTeamFlag(int index) {
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    const auto bases = world_->getTeamBases(flag.kind->team);
    flag.status = FlagStatus::OnGround;
    flag.owner = 0;
    flag.flightTime = flag.flightEnd = flag.initialVelocity = 0.0f;
    if (!bases.empty()) {
        const TeamBase& base = bases.front();
        flag.position = Vec3(base.position.x, base.position.y, base.position.z + base.height);
    }
    flag.launchPosition = flag.landingPosition = flag.position;
}

std::vector<const FlagKind*> GameRules::superFlagKinds(bool bad) const {
    std::vector<const FlagKind*> kinds;
    for (const FlagKind* kind : allFlagKinds()) {
        if (kind == &Flags::Null || kind->team != TeamId::NoTeam) continue;
        // A flag that gives what the whole game already has would be no prize.
        if ((kind == &Flags::Jumping && options_.jumping) || (kind == &Flags::Ricochet && options_.ricochet))
            continue;
        if ((kind->quality == FlagQuality::Bad) == bad) kinds.push_back(kind);
    }
    return kinds;
}

const FlagKind& GameRules::superFlagKind(int index) const {
    const auto slot = static_cast<std::size_t>(index - teamFlagCount_);
    if (slot < everyKind_.size()) return *everyKind_[slot];
    const bool pickBad = options_.superFlags == SuperFlagChoice::All && randomFraction() < 1.0f / 3.0f;
    const auto pool = superFlagKinds(pickBad);
    return *pool[static_cast<std::size_t>(randomValue()) % pool.size()];
}

Vec3 GameRules::randomFlagSpot() const {
    const float reach = 0.5f * layout_.worldSize - 20.0f;
    const float radius = rule(GameVariables::FlagRadius) + 1.0f;
    Vec3 spot(0.0f, 0.0f, 0.0f);
    for (int attempt = 0; attempt < 100; ++attempt) {
        spot = Vec3(between(-reach, reach), between(-reach, reach), 0.0f);
        if (!world_->obstacleOverlappingCircle(spot, radius) && world_->teamBaseAt(spot) == TeamId::NoTeam)
            break;
    }
    return spot;
}

void GameRules::placeSuperFlag(int index, bool appear) {
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    flag = FlagRecord{};
    flag.kind = &superFlagKind(index);
    flag.endurance = static_cast<std::uint16_t>(flag.kind->endurance);
    flag.position = flag.launchPosition = flag.landingPosition = randomFlagSpot();
    flagStates_[static_cast<std::size_t>(index)] = FlagState{now_, -1.0, 0};
    if (appear) {
        flag.status = FlagStatus::Coming;
        flag.flightEnd = kFlagFlightTime;
        // High enough that the flag drops in from its altitude.
        flag.initialVelocity =
            -0.25f * rule(GameVariables::Gravity) * kFlagFlightTime + rule(GameVariables::FlagAltitude);
    } else {
        flag.status = FlagStatus::OnGround;
    }
}

void GameRules::leaveFlag(int index, const Vec3& position) {
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    flag.status = FlagStatus::Going;
    flag.position = flag.launchPosition = flag.landingPosition =
        Vec3(position.x, position.y, std::max(0.0f, position.z));
    flag.flightTime = 0.0f;
    flag.flightEnd = kFlagFlightTime;
    flag.initialVelocity =
        -0.25f * rule(GameVariables::Gravity) * kFlagFlightTime + rule(GameVariables::FlagAltitude);
    flagStates_[static_cast<std::size_t>(index)] =
        FlagState{now_, now_ + kFlagFlightTime + kFlagReturnDelay, 0};
}

void GameRules::dropFlag(ServerPlayer& p, const Vec3& position) {
    const int index = p.flag;
    p.flag = -1;
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    const bool teamFlag = index < teamFlagCount_;
    Vec3 landing(position.x, position.y, 0.0f);
    const float radius = rule(GameVariables::FlagRadius);
    const bool onBuilding =
        position.z > 0.1f || world_->obstacleOverlappingCircle(landing, radius) != nullptr;
    if (!teamFlag) {
        const bool spent =
            flag.kind->quality == FlagQuality::Bad || flagStates_[static_cast<std::size_t>(index)].grabs >=
                                                          static_cast<int>(rule(GameVariables::MaxFlagGrabs));
        if (spent || onBuilding) {
            leaveFlag(index, position);
            sendToListeners(toClient::DropFlag{p.id, static_cast<std::uint16_t>(index), flag});
            return;
        }
    } else {
        // A team flag may not rest on a building or on an enemy base: it flies home instead.
        const TeamId base = world_->teamBaseAt(landing);
        if (onBuilding || (base != TeamId::NoTeam && base != flag.kind->team)) {
            const auto bases = world_->getTeamBases(flag.kind->team);
            if (!bases.empty())
                landing = Vec3(bases.front().position.x, bases.front().position.y,
                               bases.front().position.z + bases.front().height);
        }
    }
    flag.status = FlagStatus::InAir;
    flag.launchPosition = flag.position = position;
    flag.landingPosition = landing;
    flag.flightTime = 0.0f;
    const float gravity = rule(GameVariables::Gravity);
    flag.initialVelocity = kFlagLaunchSpeed;
    flag.flightEnd = gravity < 0.0f ? -2.0f * kFlagLaunchSpeed / gravity : kFlagFlightTime;
    flagStates_[static_cast<std::size_t>(index)].since = now_;
    sendToListeners(toClient::DropFlag{p.id, static_cast<std::uint16_t>(index), flag});
}

void GameRules::advanceFlags() {
    std::vector<int> changed;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        FlagRecord& flag = flags_[i];
        FlagState& state = flagStates_[i];
        const bool done = now_ - state.since >= flag.flightEnd;
        if ((flag.status == FlagStatus::InAir || flag.status == FlagStatus::Coming) && done) {
            // The clients fly the flag along the same path; it rests where they see it land.
            flag.status = FlagStatus::OnGround;
            flag.position = flag.landingPosition;
            flag.flightTime = flag.flightEnd = 0.0f;
        } else if (flag.status == FlagStatus::Going && done) {
            flag.status = FlagStatus::NoFlag;
        } else if (flag.status == FlagStatus::NoFlag && state.returnAt >= 0.0 && now_ >= state.returnAt &&
                   static_cast<int>(i) >= teamFlagCount_) {
            placeSuperFlag(static_cast<int>(i), true);
            changed.push_back(static_cast<int>(i));
        }
    }
    if (!changed.empty()) sendFlagUpdate(changed);
}

void GameRules::updateTeamFlags() {
    std::vector<int> changed;
    for (int i = 0; i < teamFlagCount_; ++i) {
        FlagRecord& flag = flags_[static_cast<std::size_t>(i)];
        const TeamId team = flag.kind->team;
        const bool wanted = layout_.hasBase(team) && teamRecord(team).size > 0;
        if (wanted && flag.status == FlagStatus::NoFlag) {
            placeTeamFlag(i);
            changed.push_back(i);
        } else if (!wanted && flag.status == FlagStatus::OnGround) {
            flag.status = FlagStatus::NoFlag;
            changed.push_back(i);
        }
    }
    if (!changed.empty()) sendFlagUpdate(changed);
}

void GameRules::sendFlagUpdate(std::span<const int> indices, std::optional<std::uint8_t> to) {
    std::vector<toClient::FlagUpdateEntry> entries;
    for (const int index : indices)
        entries.push_back({static_cast<std::uint16_t>(index), flags_[static_cast<std::size_t>(index)]});
    const std::vector<std::uint8_t> recipients = to ? std::vector<std::uint8_t>{*to} : listenerIds();
    for (std::size_t start = 0; start < entries.size() || start == 0; start += kFlagsPerUpdate) {
        const auto part =
            std::span(entries).subspan(start, std::min(kFlagsPerUpdate, entries.size() - start));
        for (const std::uint8_t id : recipients)
            sendBytes(id, MessageCode::FlagUpdate,
                      [&](WireWriter& out) { toClient::FlagUpdate::write(out, part); });
        if (entries.empty()) break;
    }
}

// ---- the rabbit -------------------------------------------------------------------------

void GameRules::makeRabbit(int id) {
    rabbit_ = id;
    for (auto& slot : players_)
        if (slot && slot->entered && slot->team != TeamId::ObserverTeam)
            slot->team = slot->id == id ? TeamId::RabbitTeam : TeamId::RogueTeam;
    if (id >= 0) sendToListeners(toClient::NewRabbit{static_cast<std::uint8_t>(id)});
    countTeams();
    sendTeamUpdate();
}

void GameRules::chooseNewRabbit(int except) {
    // The best score among the others takes over; nobody when nobody plays.
    const ServerPlayer* best = nullptr;
    for (const auto& slot : players_)
        if (slot && slot->entered && slot->id != except && slot->team != TeamId::ObserverTeam &&
            (!best || slot->score() > best->score()))
            best = &*slot;
    if (best) {
        makeRabbit(best->id);
    } else {
        rabbit_ = -1;
    }
}

// ---- tanks ------------------------------------------------------------------------------

Vec3 GameRules::spawnPosition(const ServerPlayer& p, float& azimuth) const {
    azimuth = between(0.0f, 2.0f * kPi);
    if (options_.style == PlayStyle::CaptureTheFlag && isColorTeam(p.team)) {
        const auto bases = world_->getTeamBases(p.team);
        if (!bases.empty()) {
            const TeamBase& base = bases[static_cast<std::size_t>(randomValue()) % bases.size()];
            const float along = between(-0.8f, 0.8f) * base.width;
            const float across = between(-0.8f, 0.8f) * base.breadth;
            const float c = std::cos(base.rotation), s = std::sin(base.rotation);
            return Vec3(base.position.x + along * c - across * s, base.position.y + along * s + across * c,
                        base.position.z + base.height);
        }
    }
    // Free ground: clear of buildings and of the tanks already alive.
    const float reach = 0.5f * layout_.worldSize - 2.0f * rule(GameVariables::TankRadius) - 5.0f;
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
        if (!crowded || attempt > 150) break;
    }
    return spot;
}

void GameRules::killByRules(ServerPlayer& p) {
    p.alive = false;
    if (p.flag >= 0) dropFlag(p, p.state.position);
}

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
    std::vector<std::uint8_t> ids;
    for (const auto& slot : players_)
        if (slot && slot->listening && slot->id != except) ids.push_back(slot->id);
    return ids;
}

void GameRules::sendBytes(std::uint8_t id, MessageCode code, const std::function<void(WireWriter&)>& fill) {
    std::array<std::uint8_t, kMaxPayload> buffer;
    WireWriter out(buffer);
    fill(out);
    if (out.ok()) outbox_.send(id, code, out.written());
}

template <typename Message>
void GameRules::sendTo(std::uint8_t id, const Message& message) {
    sendBytes(id, Message::code, [&](WireWriter& out) { message.write(out); });
}

template <typename Message>
void GameRules::sendToListeners(const Message& message, int except) {
    std::array<std::uint8_t, kMaxPayload> buffer;
    WireWriter out(buffer);
    message.write(out);
    if (!out.ok()) return;
    for (const std::uint8_t id : listenerIds(except)) outbox_.send(id, Message::code, out.written());
}

} // namespace vorlak::vlks
