// The rules while a game runs: what the players' tanks do, and the scores and the end of a game.

#include "GameRules.h"

#include "GameRulesShared.h"

#include "network/Messages.h"

#include <algorithm>

namespace vorlak::vlks {

namespace {

// Turns the messages of playing tanks into changes of the game, and runs its scores, end and
// restart. Handlers ignore a message that cannot be read or does not fit the sender's state;
// otherwise they change the players, flags and teams and then tell the listeners. Kills and
// captures lead through the team records to checkScoreLimits, which may call endGame. tick
// supplies the clock that flags and time limits share, ends a game whose time is up, and starts
// the next one after a delay.
constexpr std::size_t kScoresPerMessage = (kMaxPayload - 1) / toClient::ScoreEntry::kSize;

} // namespace

// ---- playing ----------------------------------------------------------------------------

ServerPlayer* GameRules::spokenFor(const ServerPlayer& p, std::uint8_t id) {
    // A player speaks for itself without further tests. For another id, the range and the slot are
    // checked before the player there is looked at.
    if (id == p.id) return &*players_[id];
    if (id >= players_.size() || !players_[id]) return nullptr;
    ServerPlayer& other = *players_[id];
    return other.entered && other.isRobot() && other.host == p.host ? &other : nullptr;
}

// Passes the payload on byte for byte to every listener but the sender, which already knows what
// it sent.
void GameRules::relay(const ServerPlayer& from, std::uint16_t code, std::span<const std::uint8_t> payload) {
    for (const std::uint8_t id : listenerIds(from.id))
        outbox_.send(id, static_cast<MessageCode>(code), payload);
}

void GameRules::onSpawn(ServerPlayer& p) {
    // After endGame every tank is dead, and this test keeps them so until resetGame clears
    // gameOver_.
    if (p.alive || p.team == TeamId::ObserverTeam || gameOver_) return;
    float azimuth = 0.0f;
    const Vec3 position = spawnPosition(p, azimuth);
    p.alive = true;
    // The rules need a place for the tank before its first update arrives, for instance to drop
    // its flag if it is killed at once.
    p.state.position = position;
    p.state.azimuth = azimuth;
    sendToListeners(toClient::Alive{p.id, position, azimuth});
    // In a chase without a rabbit, the first tank to come alive takes the part.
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
    // Exactly one record is passed on, without any bytes that followed it. The sender is left out
    // even when it spoke for one of its robots.
    relay(p, toWire(MessageCode::PlayerUpdate), payload.first(PlayerUpdate::kSize));
}

void GameRules::onKilled(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Killed::read(WireReader(payload));
    if (!message || !p.alive) return;
    // Cleared before anything else, so a repeated report of the same death is ignored and counts
    // no second loss.
    p.alive = false;
    ++tally_.kills;
    if (p.flag >= 0) dropFlag(p, p.state.position);
    // The killer's id may name nobody in the game. The death then still counts against the victim,
    // but no one is credited.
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
        // Rogues are not teammates, except in a chase, where they are the hunters. The rabbit is
        // never punished for a kill.
        const bool teammates =
            killer->team == victim.team && (victim.team != TeamId::RogueTeam || rabbitChase);
        // Red shooting red costs the shooter a loss and a team kill, and red one loss. Red
        // shooting green gives the shooter and red a win each, and green a loss. The victim's own
        // loss is counted above in both cases.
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
    // Comes last, so that the scores and any new rabbit are sent before a possible end of the
    // game. Shooting oneself raises no score and needs no check.
    if (killer && killer->id != victim.id) checkScoreLimits(*killer);
}

void GameRules::onGrabFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto request = toServer::GrabFlag::read(WireReader(payload));
    if (!request || !p.alive || p.flag >= 0 || request->flagIndex >= flags_.size()) return;
    FlagRecord& flag = flags_[request->flagIndex];
    // Of two tanks asking for the same flag, the first to be heard gets it; the second finds it
    // OnTank and receives no answer.
    if (flag.status != FlagStatus::OnGround) return;
    flag.status = FlagStatus::OnTank;
    flag.owner = p.id;
    p.flag = request->flagIndex;
    // dropFlag compares this count with MaxFlagGrabs to decide whether the flag may stay.
    ++flagStates_[request->flagIndex].grabs;
    ++tally_.flagsGrabbed;
    if (flag.kind->team == TeamId::NoTeam) tally_.kindsGrabbed.emplace(flag.kind->abbreviation);
    sendToListeners(toClient::GrabFlag{p.id, request->flagIndex, flag});
}

void GameRules::onDropFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::DropFlag::read(WireReader(payload));
    if (!message || p.flag < 0) return;
    Vec3 position = message->position;
    // An infinite or NaN coordinate would otherwise become the flag's launch and landing place, so
    // the last known position of the tank is used.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        position = p.state.position;
    dropFlag(p, position);
}

void GameRules::onCaptureFlag(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::CaptureFlag::read(WireReader(payload));
    // Team flags fill the first slots, so this also turns away a carrier of a super flag.
    if (!message || p.flag < 0 || p.flag >= teamFlagCount_) return;
    const int index = p.flag;
    const TeamId flagTeam = flags_[static_cast<std::size_t>(index)].kind->team;
    const TeamId baseTeam = message->team;
    if (!isColorTeam(baseTeam) || !layout_.hasBase(baseTeam)) return;
    const bool capture = flagTeam != p.team && baseTeam == p.team;
    // Carrying one's own flag onto an enemy base counts against one's team, and for nobody.
    const bool ownGoal = flagTeam == p.team && baseTeam != p.team;
    // For a red tank, green's flag on red's base is a capture and red's flag on green's base an
    // own goal. Green's flag on blue's or green's base is neither, and the tank keeps it.
    if (!capture && !ownGoal) return;
    ++tally_.flagsCaptured;

    if (capture) ++teams_[static_cast<std::size_t>(teamIndex(p.team))].won;
    ++teams_[static_cast<std::size_t>(teamIndex(flagTeam))].lost;
    // The flag is taken off the tank and put home before the killing below, because after an own
    // goal the carrier itself is among the tanks killed.
    p.flag = -1;
    placeTeamFlag(index);
    sendToListeners(toClient::CaptureFlag{p.id, static_cast<std::uint16_t>(index), baseTeam});
    const int changed[] = {index};
    sendFlagUpdate(changed);
    // The clients blow up the captured team's tanks themselves.
    for (auto& slot : players_)
        if (slot && slot->entered && slot->team == flagTeam && slot->alive) killByRules(*slot);
    sendTeamUpdate();
    // Can end the game only through what a capture added to the team's record; the player's own
    // wins are not changed here.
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
    // The flag stays OnTank and only its owner changes. No grab is counted, so a theft does not
    // bring the flag closer to being spent.
    flag.owner = thief.id;
    sendToListeners(toClient::TransferFlag{victim->id, thief.id, static_cast<std::uint16_t>(index), flag});
}

void GameRules::onTeleport(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Teleport::read(WireReader(payload));
    // Each teleporter has two faces, so with 3 of them the valid numbers are 0 to 5; without any,
    // every message is ignored.
    const auto faces = static_cast<std::uint16_t>(2 * world_->getTeleporters().size());
    if (!message || message->faceEntered >= faces || message->faceLeft >= faces) return;
    ++tally_.teleports;
    sendToListeners(toClient::Teleport{p.id, message->faceEntered, message->faceLeft}, p.id);
}

void GameRules::onNewRabbitRequest(ServerPlayer& p) {
    // Only the present rabbit can give up the part, and it cannot be chosen again by this call.
    if (options_.style == PlayStyle::RabbitChase && rabbit_ == p.id) chooseNewRabbit(p.id);
}

void GameRules::onChat(ServerPlayer& p, std::span<const std::uint8_t> payload) {
    const auto message = toServer::Message::read(WireReader(payload));
    if (!message) return;
    const std::uint8_t target = message->targetId;
    // Tested before the target, so a line starting with a slash is never shown to other players.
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
        // Channel numbers count down from 250 as team numbers go up: 249 is team number 1. That is
        // why the range above starts at RabbitTeam's channel and ends at RogueTeam's.
        const TeamId team = teamFromNumber(250 - target);
        // Rogues have no teammates, but for the hunters of a rabbit chase, who hunt together: outside
        // a chase their channel reaches its sender alone.
        const bool teammates = team != TeamId::RogueTeam || options_.style == PlayStyle::RabbitChase;
        // The sender gets its own line back on any team channel, even that of a team it is not on.
        for (const std::uint8_t id : listenerIds())
            if (id == p.id || (teammates && players_[id]->team == team)) to.push_back(id);
    } else if (isListening(target)) {
        to.push_back(target);
        // The sender of a private message sees it too, but gets a single copy when writing to
        // itself. If the target does not listen, nobody receives anything.
        if (target != p.id && p.listening) to.push_back(p.id);
    }
    for (const std::uint8_t id : to) sendTo(id, chat);
}

// ---- scores and the end of a game -------------------------------------------------------

void GameRules::sendScores(std::span<const std::uint8_t> ids) {
    std::vector<toClient::ScoreEntry> entries;
    for (const std::uint8_t id : ids)
        if (const ServerPlayer* p = player(id)) entries.push_back({p->id, p->wins, p->losses, p->teamKills});
    // Unlike sendFlagUpdate, an empty list sends no message at all. Ids whose player has gone were
    // skipped above.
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
    // The whole table goes out each time, so one call after several changes is enough.
    for (const std::uint8_t id : listenerIds())
        sendBytes(id, MessageCode::TeamUpdate,
                  [&](WireWriter& out) { toClient::TeamUpdate::write(out, entries); });
}

void GameRules::checkScoreLimits(const ServerPlayer& scorer) {
    if (gameOver_) return;
    // A limit of 0 is off. The player's limit is tested first, so when both are reached at once
    // only the player is announced as the winner.
    if (options_.maxPlayerScore > 0 && scorer.score() >= options_.maxPlayerScore) {
        sendToListeners(toClient::ScoreOver{scorer.id, toClient::ScoreOver::kSinglePlayer});
        return endGame();
    }
    if (options_.maxTeamScore > 0 && isColorTeam(scorer.team)) {
        const TeamRecord& record = teamRecord(scorer.team);
        // The margin counts, not the wins alone: with a limit of 5, a team at 7 won and 2 lost
        // ends the game.
        if (static_cast<int>(record.won) - static_cast<int>(record.lost) >= options_.maxTeamScore) {
            sendToListeners(
                toClient::ScoreOver{scorer.id, static_cast<std::uint16_t>(teamIndex(scorer.team))});
            return endGame();
        }
    }
}

// Announces nothing itself; checkScoreLimits sends ScoreOver and tick sends a time of zero
// beforehand. gameOverAt_ starts the wait for the next game.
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
    // Clearing the records also wiped the team sizes. They must be counted again before
    // placeStartingFlags, which puts out flags only for teams with players.
    countTeams();
    std::vector<std::uint8_t> ids;
    for (auto& slot : players_)
        if (slot && slot->entered) {
            slot->wins = slot->losses = slot->teamKills = 0;
            // No drop is needed, since all flags are placed anew below.
            slot->flag = -1;
            ids.push_back(slot->id);
        }
    placeStartingFlags();
    sendScores(ids);
    sendTeamUpdate();
    std::vector<int> all(flags_.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    // Sends every slot, including super flags placed on the ground, which placeStartingFlags does
    // not announce.
    sendFlagUpdate(all);
    if (options_.timeLimit > 0) sendTimeLeft(options_.timeLimit);
}

void GameRules::sendTimeLeft(int seconds) {
    lastTimeSent_ = seconds;
    sendToListeners(toClient::TimeUpdate{static_cast<std::uint16_t>(seconds)});
}

void GameRules::tick(double now) {
    // Set first, because flights, returns, the time limit and the reset all measure against now_.
    now_ = now;
    advanceFlags();
    if (!gameOver_ && options_.timeLimit > 0 && gameStart_ >= 0.0) {
        // Whole seconds are counted: with a limit of 300 and 270.4 seconds gone, 30 are left. That
        // is sent once, as lastTimeSent_ silences the other ticks of the same second.
        const int left = std::max(0, options_.timeLimit - static_cast<int>(now_ - gameStart_));
        // The clients count down themselves; they hear the time every half minute and at the end.
        if (left == 0 || (left != lastTimeSent_ && (left % 30 == 0 || left == 10))) sendTimeLeft(left);
        // Sets gameOver_, so the zero sent above is not repeated on later ticks.
        if (left == 0) endGame();
    }
    // With quitAfterGame the finished game stays over and no new one begins.
    if (gameOver_ && !options_.quitAfterGame && now_ - gameOverAt_ >= kResetDelay) resetGame();
}

} // namespace vorlak::vlks
