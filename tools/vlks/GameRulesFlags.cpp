// The rules of the flags: where they start and appear, how they are dropped, carried and sent, and
// the rabbit of a rabbit chase.

#include "GameRules.h"

#include "GameRulesShared.h"

#include "config/GameVariables.h"
#include "network/Messages.h"

#include <algorithm>
#include <cmath>

namespace vorlak::vlks {

namespace {

// Moves the flags through their states and passes the rabbit on, changing shared records first and
// then telling the listeners. A dropped super flag either flies back to the ground or leaves for
// good; advanceFlags, run from tick, finishes these flights and later brings a new flag into the
// empty slot. Team flags follow updateTeamFlags instead, which puts one out only while its team
// has a base and players. flags_ and flagStates_ run in parallel with the team flags first, so
// comparing an index with teamFlagCount_ decides which rules apply.
constexpr std::size_t kFlagsPerUpdate = (kMaxPayload - 2) / toClient::FlagUpdateEntry::kSize;
/// The speed at which a dropped flag leaves the ground.
constexpr float kFlagLaunchSpeed = 10.0f;

} // namespace

// ---- flags ------------------------------------------------------------------------------

void GameRules::placeStartingFlags() {
    static constexpr std::array kTeamFlags{&Flags::RedTeam, &Flags::GreenTeam, &Flags::BlueTeam,
                                           &Flags::PurpleTeam};
    // The slot number is also the place in kTeamFlags, so teamFlagCount_ may be at most four.
    for (int i = 0; i < teamFlagCount_; ++i) {
        flags_[static_cast<std::size_t>(i)] = FlagRecord{};
        flags_[static_cast<std::size_t>(i)].kind = kTeamFlags[static_cast<std::size_t>(i)];
    }
    // Must follow the loop above, since it reads each flag's kind to find the team whose base and
    // size decide whether the flag is out.
    updateTeamFlags();
    for (std::size_t i = static_cast<std::size_t>(teamFlagCount_); i < flags_.size(); ++i)
        placeSuperFlag(static_cast<int>(i), false);
}

// Puts the flag on top of its team's first base, wherever it was before, and ends any flight. With
// no base the old position stands. Sending the change is left to the caller.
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
    // With 2 team flags and 20 entries in everyKind_, indices 2 to 21 keep one fixed kind each,
    // and from 22 on a kind is drawn anew at every placing.
    const auto slot = static_cast<std::size_t>(index - teamFlagCount_);
    if (slot < everyKind_.size()) return *everyKind_[slot];
    // The quality is drawn before the kind, so about one flag in three is bad however many bad
    // kinds there are. Any other choice of super flags draws no bad ones here.
    const bool pickBad = options_.superFlags == SuperFlagChoice::All && randomFraction() < 1.0f / 3.0f;
    const auto pool = superFlagKinds(pickBad);
    return *pool[static_cast<std::size_t>(randomValue()) % pool.size()];
}

Vec3 GameRules::randomFlagSpot() const {
    // Stays 20 units inside the world's half width: a size of 800 gives coordinates from -380 to
    // 380.
    const float reach = 0.5f * layout_.worldSize - 20.0f;
    const float radius = rule(GameVariables::FlagRadius) + 1.0f;
    Vec3 spot(0.0f, 0.0f, 0.0f);
    // The tries are bounded so that a crowded map cannot hold up the server; after 100 failures
    // the last spot drawn is used as it is.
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
    // A new state clears the grab count and any pending return, so the slot starts over as a
    // different flag.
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
    // The flag peaks at its altitude halfway through. With gravity -10 and altitude 11 the speed
    // is 5 + 11 = 16, and after one of the two seconds it has risen 16 - 5 = 11.
    flag.initialVelocity =
        -0.25f * rule(GameVariables::Gravity) * kFlagFlightTime + rule(GameVariables::FlagAltitude);
    // A flag leaving at 100 is gone at 102 and due back at 107, when advanceFlags makes a new one
    // that rests from 109.
    flagStates_[static_cast<std::size_t>(index)] =
        FlagState{now_, now_ + kFlagFlightTime + kFlagReturnDelay, 0};
}

// The player must be carrying a flag, because p.flag is the index used here; onKilled, onDropFlag
// and onTransferFlag test that first.
void GameRules::dropFlag(ServerPlayer& p, const Vec3& position) {
    const int index = p.flag;
    p.flag = -1;
    FlagRecord& flag = flags_[static_cast<std::size_t>(index)];
    const bool teamFlag = index < teamFlagCount_;
    Vec3 landing(position.x, position.y, 0.0f);
    const float radius = rule(GameVariables::FlagRadius);
    // Height alone is enough to count as on a building; the obstacle test catches a drop near the
    // ground that would land in or against one.
    const bool onBuilding =
        position.z > 0.1f || world_->obstacleOverlappingCircle(landing, radius) != nullptr;
    if (!teamFlag) {
        // onGrabFlag has already counted the present carrier, so with MaxFlagGrabs at 4 the flag
        // leaves when its fourth carrier drops it.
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
    // The time for the flag to rise and come back to its launch height: at gravity -10, 2 * 10 /
    // 10 = 2 seconds. Gravity of zero or above would never bring it down, so a fixed time stands
    // in.
    flag.flightEnd = gravity < 0.0f ? -2.0f * kFlagLaunchSpeed / gravity : kFlagFlightTime;
    // Only the start of the flight changes; the grab count must survive the drop, or a flag would
    // never be spent.
    flagStates_[static_cast<std::size_t>(index)].since = now_;
    sendToListeners(toClient::DropFlag{p.id, static_cast<std::uint16_t>(index), flag});
}

void GameRules::advanceFlags() {
    std::vector<int> changed;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        FlagRecord& flag = flags_[i];
        FlagState& state = flagStates_[i];
        // Meaningful only for the states that fly. Each flag makes at most one change of state per
        // call, so one that has just become NoFlag waits for a later tick to return.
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
            // Only a flag at rest is withdrawn. One that is carried or in flight stays in play
            // even when its team is empty.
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
    // Long lists are split: at 40 entries a message, 100 flags go as 40, 40 and 20. The test for
    // start == 0 lets an empty list through once, so the recipient still gets an update with no
    // flags.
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
    // Everyone but observers is either the rabbit or a rogue, so the old rabbit becomes a hunter
    // here. An id of -1 leaves only rogues and sends no NewRabbit.
    for (auto& slot : players_)
        if (slot && slot->entered && slot->team != TeamId::ObserverTeam)
            slot->team = slot->id == id ? TeamId::RabbitTeam : TeamId::RogueTeam;
    if (id >= 0) sendToListeners(toClient::NewRabbit{static_cast<std::uint8_t>(id)});
    // Teams have just changed, so the sizes must be counted again before they are sent.
    countTeams();
    sendTeamUpdate();
}

void GameRules::chooseNewRabbit(int except) {
    // The best score among the others takes over; nobody when nobody plays.
    const ServerPlayer* best = nullptr;
    // Only a strictly better score replaces the best so far, so among equals the lowest slot wins:
    // scores of 3, 5 and 5 give the second player.
    for (const auto& slot : players_)
        if (slot && slot->entered && slot->id != except && slot->team != TeamId::ObserverTeam &&
            (!best || slot->score() > best->score()))
            best = &*slot;
    if (best) {
        makeRabbit(best->id);
    } else {
        // With nobody to take over, the place stays open until onSpawn gives it to the next tank
        // that comes alive.
        rabbit_ = -1;
    }
}

} // namespace vorlak::vlks
