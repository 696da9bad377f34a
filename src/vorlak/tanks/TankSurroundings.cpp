/*
 * Works out what happens to the user's tank where it stands: the flags it captures, asks for or
 * names, the shot or tank that destroys it, and the hunted tank in its sights. Flags are checked
 * first, then shots, and a tank running it over is looked for only when no shot hit. Both kinds of
 * death go through blowUpTank, which also serves robots and therefore picks the server link by
 * tank and keeps alerts and volume to the user's own. The time of the last pick-up request and the
 * hunt sound's timer persist between calls.
 */
#include "vorlak/tanks/TankSurroundings.h"

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "system/sound/Sound.h"
#include "vorlak/hud/BlinkTimer.h"
#include "vorlak/hud/ControlPanel.h"
#include "vorlak/hud/HUDRenderer.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/robots/BotPlayer.h"
#include "vorlak/robots/Robots.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/UserPlayer.h"
#include "vorlak/tanks/WorldWeaponPlayer.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace vorlak {

namespace {

/// Flag pick-up requests go out at most this often, however long the tank stands on a flag.
constexpr float kPickUpInterval = 0.2f;
/// A flag lies within reach only this close to the tank's height.
constexpr float kPickUpHeight = 0.1f;
constexpr float kBlowUpAlertSeconds = 4.0f;
constexpr float kClosestFlagSeconds = 0.5f;
constexpr float kSpottedSeconds = 2.0f;
/// The hunt sound repeats at most once in this time.
constexpr float kHuntSoundSeconds = 1.0f;

// Blow-ups, spotted tanks and the closest flag have a HUD line each, so an alert of one kind is
// not shown on the line of another.
constexpr int kEventAlertLine = 0;
constexpr int kSituationAlertLine = 1;
constexpr int kFlagAlertLine = 2;

/// What the user is told, by reason; the killer follows the texts of reasons 1 to 4.
constexpr std::array<std::string_view, 6> kBlowUpTexts{
    "",
    "Got shot by ",
    "Got flattened by ",
    "Team flag was captured by ",
    "Teammate hit with Genocide by ",
    "Tank Self Destructed",
};

// Moves on only when a flag was in reach, so a tank that finds none may ask again at the very next
// check.
Timestamp lastPickUpRequest;
BlinkTimer huntSoundTimer;

float gameVariable(std::string_view name) { return VariableDatabase::instance().eval(name); }

UserPlayer* userTank() { return playingState().localTank.get(); }

// Flag kinds are compared by address, so this holds only for the shared Flags objects, not for a
// copy of one.
bool carries(const Player& tank, const FlagKind& flag) { return &tank.getFlag() == &flag; }

bool isZoned(const Player& tank) { return carries(tank, Flags::PhantomZone) && tank.isFlagActive(); }

std::string killerDescription(const Player& victim, const Player& killer, const ShotInstance* shot) {
    // The shot's fire record carries its own team, which counts before the killer's present one.
    const TeamId killerTeam = shot != nullptr ? shot->fireRecord().shot.team : killer.getTeam();
    // Rogues share a team value without being teammates, so a rogue killed by a rogue gets the
    // ordinary description with name and team.
    if (killerTeam == victim.getTeam() && victim.getTeam() != TeamId::RogueTeam)
        return "teammate " + std::string(killer.getCallSign());
    const GameWorld* world = GameWorld::getWorld();
    // In a rabbit chase, killers outside the rabbit team are labelled Hunter in place of their
    // team's name.
    const bool hunter = world != nullptr && world->isRabbitChase() && killerTeam != TeamId::RabbitTeam;
    const std::string label = hunter ? std::string("Hunter") : std::string(teamName(killerTeam));
    return std::string(killer.getCallSign()) + " (" + label + ")";
}

void tellUserOfBlowUp(const UserPlayer& tank, BlowUpReason reason, int killerId, const ShotInstance* shot) {
    const std::string text = blowUpMessage(tank, reason, findPlayerById(killerId), shot);
    // Reasons without a text give an empty message, and then neither the alert nor the panel line
    // appears.
    if (text.empty()) return;
    PlayingState& state = playingState();
    if (state.hudRenderer) state.hudRenderer->showAlert(kEventAlertLine, text, kBlowUpAlertSeconds, true);
    if (state.controlPanel) state.controlPanel->addMessage(text, static_cast<int>(MessageTab::Misc));
}

// The user's own death is heard without a position and ends here. For another tank the sound comes
// from where it stood, and the explosion is spawned here too, raised to muzzle height.
void playBlowUpSound(const UserPlayer& tank, BlowUpReason reason, int killerId) {
    const UserPlayer* user = userTank();
    const bool runOver = reason == BlowUpReason::GotRunOver;
    if (&tank == user) {
        playOwnSound(runOver ? SoundEffect::Steamroller : SoundEffect::OwnExplosion);
        return;
    }
    const Vec3& at = tank.getPosition();
    const bool byUser = user != nullptr && killerId == user->getId();
    playSoundAt(runOver ? SoundEffect::Steamroller : SoundEffect::Explosion, at.x, at.y, at.z, byUser);
    Vec3 explosion = at;
    explosion.z += gameVariable(GameVariables::MuzzleHeight);
    spawnTankExplosion(explosion);
}

// A capture is missing here, so a death by GotCaptured is not reported to the server as a kill.
bool reportsKill(BlowUpReason reason) {
    return reason == BlowUpReason::GotShot || reason == BlowUpReason::GotRunOver ||
           reason == BlowUpReason::GenocideEffect || reason == BlowUpReason::SelfDestruct;
}

/// A team flag on a base: the own flag on another team's base, or another team's flag on the
/// own base.
void checkFlagCapture(UserPlayer& tank, GameWorld& world, ServerLink* link) {
    const TeamId flagTeam = tank.getFlag().team;
    const TeamId ownTeam = tank.getTeam();
    const TeamId base = world.teamBaseAt(tank.getPosition());
    // Off every base teamBaseAt gives NoTeam, which also differs from the own team, so it has to
    // be ruled out explicitly. A red tank with the red flag captures on the green base; with the
    // green flag it captures on the red base.
    const bool ownFlagAway = base != TeamId::NoTeam && flagTeam == ownTeam && base != ownTeam;
    const bool enemyFlagHome = flagTeam != ownTeam && base == ownTeam;
    if ((ownFlagAway || enemyFlagHome) && link != nullptr) link->sendFlagCaptured(base);
}

/// Every flag in reach is asked for; the server decides which the tank gets.
void requestFlagsInReach(const UserPlayer& tank, GameWorld& world, ServerLink* link) {
    const Timestamp& now = Timestamp::getTick();
    // With the last request at 10.0 s, a check at 10.15 s stops here and one at 10.25 s goes on.
    // The test stands before the loop, so several flags in reach are all asked for in one pass.
    if (!(now - lastPickUpRequest > kPickUpInterval)) return;
    const float reach = tank.getRadius() + VariableCache::flagRadius;
    const float reachSquared = reach * reach;
    const Vec3& position = tank.getPosition();
    const auto flags = world.getFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const FlagRecord& flag = flags[i];
        if (flag.kind == &Flags::Null || flag.status != FlagStatus::OnGround) continue;
        const float dx = position.x - flag.position.x;
        const float dy = position.y - flag.position.y;
        // Reach is measured flat, with the height tested on its own, so a flag on a roof is not
        // picked up from the ground below.
        if (std::fabs(position.z - flag.position.z) < kPickUpHeight && dx * dx + dy * dy < reachSquared) {
            // The index in the world's flag list is what names the flag to the server.
            if (link != nullptr) link->sendFlagGrabRequest(static_cast<std::uint16_t>(i));
            lastPickUpRequest = now;
        }
    }
}

/// With Identify: the nearest flag on the ground within range is named.
void nameClosestFlag(const UserPlayer& tank, GameWorld& world) {
    const float range = gameVariable(GameVariables::IdentifyRange);
    // Starting from the squared range makes one comparison serve as both range limit and
    // nearest-so-far. With a range of 50, a flag must come in below 2500; one at exactly 50 is not
    // named.
    float best = range * range;
    const FlagKind* closest = nullptr;
    const Vec3& position = tank.getPosition();
    for (const FlagRecord& flag : world.getFlags()) {
        if (flag.kind == &Flags::Null || flag.status != FlagStatus::OnGround) continue;
        const Vec3 d = position - flag.position;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            closest = flag.kind;
        }
    }
    HUDRenderer* hud = playingState().hudRenderer;
    if (closest == nullptr || hud == nullptr) return;
    hud->showAlert(kFlagAlertLine, "Closest Flag: " + std::string(closest->name), kClosestFlagSeconds,
                   closest->isSticky());
}

// What the tank carries decides the check: a team flag can be captured, empty hands can pick up,
// Identify names the nearest flag. Any other flag needs nothing here.
void checkFlags(UserPlayer& tank, GameWorld& world, ServerLink* link) {
    const FlagKind& flag = tank.getFlag();
    if (flag.team != TeamId::NoTeam) {
        checkFlagCapture(tank, world, link);
    } else if (&flag == &Flags::Null) {
        // Requests go out only while the tank stands on the ground or a building, so passing over
        // a flag in a jump asks for nothing.
        const TankLocation location = tank.getLocation();
        if (location == TankLocation::OnGround || location == TankLocation::OnBuilding)
            requestFlagsInReach(tank, world, link);
    } else if (&flag == &Flags::Identify) {
        nameClosestFlag(tank, world);
    }
}

/// The earliest shot of any player that hits the tank in its last step, or null.
const ShotInstance* earliestHit(const UserPlayer& tank, GameWorld& world) {
    const ShotInstance* hit = nullptr;
    // The same hit and time go through every call, so the search yields one shot over all
    // shooters. The tank's own shots count too, except while it carries Thief.
    float time = kNoHitTime;
    if (!carries(tank, Flags::Thief)) tank.checkHit(tank, hit, time);
    world.forEachPlayer([&](const Player& source) { tank.checkHit(source, hit, time); });
    tank.checkHit(world.worldWeaponPlayer(), hit, time);
    return hit;
}

void takeHit(UserPlayer& tank, const ShotInstance& shot, ServerLink* link) {
    // Copied now: the blow-up may change what the shot's owner holds.
    const std::uint8_t shooterId = shot.fireRecord().shot.playerId;
    const auto shotId = static_cast<std::int16_t>(shot.getShotId());
    const bool endsOnHit = shot.endsOnHit();
    const bool thief = &shot.getFlag() == &Flags::Thief;

    // The shot's end is sent before blowUpTank sends the dropped flag and the kill.
    if (endsOnHit && link != nullptr) link->sendShotEnded(shooterId, shotId, 1);
    bool absorbed = false;
    if (thief) {
        // The thief takes the flag; the tank lives.
        if (!carries(tank, Flags::Null) && link != nullptr) link->sendFlagTransfer(tank.getId(), shooterId);
    } else {
        // True only when a shield took the shot, which then has to end even if its kind flies on
        // through tanks.
        absorbed = blowUpTank(tank, BlowUpReason::GotShot, shooterId, &shot);
    }
    // Passing false for the hit skips the test for shots that end on a hit, so an absorbed or
    // Thief shot ends as well. A shot that kills and does not end on hits is left flying.
    if (thief || absorbed || endsOnHit)
        if (Player* shooter = findPlayerById(shooterId)) shooter->endShot(shotId, false, false);
}

/// A Steamroller runs the tank over, and so does any living tank above a burrowed one.
void checkRunOver(UserPlayer& tank, GameWorld& world) {
    if (isZoned(tank)) return;
    const float radius = tank.getRadius();
    const float reach = gameVariable(GameVariables::SrRadiusMult);
    const Vec3& position = tank.getPosition();
    const bool burrowed = position.z < 0.0f;
    world.forEachPlayer([&](Player& other) {
        // The tank's life is asked for again at each player, since one earlier in this walk may
        // have blown it up.
        if (other.isPaused() || !tank.isAlive()) return;
        const bool counts = carries(other, Flags::Steamroller) ||
                            (burrowed && other.isAlive() && !carries(other, Flags::PhantomZone));
        // A tank that is itself below ground runs nobody over.
        if (!counts || other.getPosition().z < 0.0f) return;
        const Vec3 d = position - other.getPosition();
        // Height counts double: another tank 3 away on the ground and 2 higher is at hypot(3, 4) =
        // 5, not 3.6.
        const float distance = std::hypot(std::hypot(d.x, d.y), 2.0f * d.z);
        if (distance < reach * other.getRadius() + radius)
            blowUpTank(tank, BlowUpReason::GotRunOver, other.getId(), nullptr);
    });
}

} // namespace

// The reason's number indexes kBlowUpTexts, so the order of the texts must match the enum. Zero
// and values past the table give an empty string; a negative one does too, as it turns into a huge
// index.
std::string blowUpMessage(const Player& victim, BlowUpReason reason, const Player* killer,
                          const ShotInstance* shot) {
    const auto index = static_cast<std::size_t>(reason);
    if (index == 0 || index >= kBlowUpTexts.size()) return {};
    if (reason == BlowUpReason::GotShot && killer == &victim) return "Shot myself";
    std::string text(kBlowUpTexts[index]);
    if (reason == BlowUpReason::SelfDestruct) return text;
    // A killer the table does not know leaves the text without a name.
    if (killer == nullptr) {
        // Drops the trailing space, leaving "Got shot by".
        text.pop_back();
        return text;
    }
    return text + killerDescription(victim, *killer, shot);
}

ServerLink* getPlayerLink(const Player& tank) {
    PlayingState& state = playingState();
    if (state.localTank && &tank == state.localTank.get()) return state.serverLink.get();
    // The address is compared as well as the id, so another tank that merely shares a robot's id
    // does not get its link.
    if (const BotPlayer* robot = findRobot(tank.getId()); robot == &tank) return robot->getLink();
    return nullptr;
}

// Drops the flag, then either lets a shield absorb the shot or destroys the tank, scores the loss
// and reports the kill. Returns true only when a shield absorbed an actual shot, which tells the
// caller to end it. Observers and tanks already dead are left alone, so one death is not scored
// twice.
bool blowUpTank(UserPlayer& tank, BlowUpReason reason, int killerId, const ShotInstance* shot) {
    if (tank.getTeam() == TeamId::ObserverTeam || !tank.isAlive()) return false;
    const int shotId = shot != nullptr ? shot->getShotId() : -1;
    ServerLink* link = getPlayerLink(tank);

    // Dropping the flag clears it, so the shield is judged by the flag carried on entry.
    const bool shielded = carries(tank, Flags::Shield);
    if (!carries(tank, Flags::Null)) {
        if (link != nullptr) link->sendFlagDropped(tank.getPosition());
        onFlagLost(tank);
    }
    // A robot's death does not wake a paused or muted game.
    PlayingState& state = playingState();
    // A saved volume of -1 means there is nothing to restore.
    if (&tank == userTank() && state.savedVolume != -1) {
        setEffectsVolume(state.savedVolume);
        state.savedVolume = -1;
    }

    // The shield helps against shots only; being run over with it still destroys the tank, and the
    // flag is dropped either way.
    const bool absorbed = reason == BlowUpReason::GotShot && shielded;
    if (!absorbed) {
        tank.blowUp();
        playBlowUpSound(tank, reason, killerId);
        // A capture destroys the tank without adding a loss.
        if (reason != BlowUpReason::GotCaptured) tank.changeScore(0, 1, 0);
        if (reportsKill(reason) && link != nullptr)
            link->sendKilledBy(static_cast<std::uint8_t>(killerId), static_cast<std::uint16_t>(reason),
                               static_cast<std::int16_t>(shotId));
    }
    // Reached for an absorbed shot too, so the user still reads who fired it.
    if (&tank == userTank()) tellUserOfBlowUp(tank, reason, killerId, shot);
    return absorbed && shotId != -1;
}

void checkLocalTankEvents() {
    UserPlayer* tank = userTank();
    GameWorld* world = GameWorld::getWorld();
    if (tank == nullptr || world == nullptr) return;
    if (tank->getTeam() == TeamId::ObserverTeam || !tank->isAlive() || tank->isPaused()) return;
    ServerLink* link = getPlayerLink(*tank);

    // Comes before the hit tests because a blow-up drops the flag, and a capture on this spot
    // needs it still carried.
    checkFlags(*tank, *world, link);
    if (const ShotInstance* hit = earliestHit(*tank, *world))
        takeHit(*tank, *hit, link);
    else
        checkRunOver(*tank, *world);
}

Player* findSpottedPlayer(const UserPlayer& user) {
    GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) return nullptr;
    const float c = std::cos(-user.getAzimuth());
    const float s = std::sin(-user.getAzimuth());
    const float lockOnAngle = gameVariable(GameVariables::LockOnAngle);
    const float targetingAngle = gameVariable(GameVariables::TargetingAngle);
    const bool guided = carries(user, Flags::GuidedMissile);
    const bool seer = carries(user, Flags::Seer);

    Player* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    bool lockOn = false;
    world->forEachPlayer([&](Player& tank) {
        if (!tank.isAlive()) return;
        const float dx = tank.getPosition().x - user.getPosition().x;
        const float dy = tank.getPosition().y - user.getPosition().y;
        // Turns the offset into the user's own frame. Facing along +y (azimuth pi/2), c is 0 and s
        // is -1, so a tank at dx 0, dy 10 gets ahead 10 and side 0.
        const float ahead = dx * c - dy * s;
        const float side = dx * s + dy * c;
        if (ahead < 0.0f) return;
        const float distance = std::hypot(ahead, side);
        // This is the sine of the bearing off the nose, compared directly with the two limits: 40
        // ahead and 3 aside gives 3 / 40.1, about 0.075. A tank on the very same spot gives 0 / 0,
        // which fails both comparisons.
        const float angle = std::fabs(side / distance);
        const bool stealthy = carries(tank, Flags::Stealth);
        if (lockOnAngle > angle && guided && !stealthy && !tank.isPaused() && !tank.isNotResponding() &&
            distance < bestDistance) {
            // A tank the missile could lock on to wins over any merely in sight.
            best = &tank;
            bestDistance = distance;
            lockOn = true;
        } else if (targetingAngle > angle && (!stealthy || seer) && distance < bestDistance && !lockOn) {
            // Stealth hides a tank from this branch unless the user carries Seer; the lock-on
            // branch above makes no such exception.
            best = &tank;
            bestDistance = distance;
        }
    });
    return best;
}

void showSpottedPlayer() {
    const UserPlayer* user = userTank();
    if (user == nullptr) return;
    Player* spotted = findSpottedPlayer(*user);
    if (spotted == nullptr || !spotted->isHunted() || carries(*user, Flags::Blindness)) return;

    // The text appears only while the user has no target, but the hunt sound below plays in both
    // cases.
    if (user->getTarget() == nullptr) {
        std::string text = "SPOTTED: " + std::string(spotted->getCallSign()) + " (" +
                           std::string(teamName(spotted->getTeam())) + ")";
        if (!carries(*spotted, Flags::Null)) text += " with " + std::string(spotted->getFlag().name);
        if (HUDRenderer* hud = playingState().hudRenderer)
            hud->showAlert(kSituationAlertLine, text, kSpottedSeconds, false);
    }
    // The timer is restarted only after it has run out, so a tank kept in sight repeats the sound
    // at that interval, not at every call.
    if (!huntSoundTimer.isLit()) {
        const Vec3& at = spotted->getPosition();
        playSoundAt(SoundEffect::Hunt, at.x, at.y, at.z, false);
        huntSoundTimer.runSteady(kHuntSoundSeconds);
    }
}

} // namespace vorlak
