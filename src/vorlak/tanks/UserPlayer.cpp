/*
 * Holds the wishes, limits and queries of a tank driven here, which its motion step then works
 * with. requestSpeed and requestTurnRate only store a wished speed and turn rate; stepMotion later
 * bends them to the acceleration limits and asks the obstacle queries here where the hull may go.
 * The location is shared between the two: jump, restart and blowUp set it, and the next step picks
 * its rules by it. Taking a sticky flag starts its time and win limits and places the antidote,
 * while giving a flag up is only asked of the server.
 */
#include "vorlak/tanks/UserPlayer.h"

#include "base/Random.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/FlagSceneNode.h"
#include "network/ServerLink.h"
#include "render/SceneIndex.h"
#include "system/sound/Sound.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/shots/ShotInstance.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

// Borrowed, not owned: whoever calls setCurrent keeps the tank alive, and the destructor clears
// the pointer.
UserPlayer* currentTank = nullptr;

float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// The number of random spots tried for the antidote flag before the tank goes without one: a
/// world packed with buildings must not hang the game.
constexpr int kAntidoteTries = 1000;

/// How high an exploding tank may be thrown, in world units.
constexpr float kExplosionCeiling = 49.0f;

// Without a world there are no slots. A negative count is raised to 0 before the cast, because as
// an unsigned size it would become enormous.
std::size_t shotSlotCount() {
    const GameWorld* world = GameWorld::getWorld();
    return world ? static_cast<std::size_t>(std::max(world->getMaxShots(), 0)) : 0;
}

} // namespace

// The slots are counted from the world that exists at this moment, so a tank built before its
// world has none. The link is borrowed from the playing state and may be replaced through setLink.
UserPlayer::UserPlayer(std::uint8_t id, std::string_view callsign, std::string_view email)
    : ControlledPlayer(id, callsign, email), shots_(shotSlotCount()), link_(playingState().serverLink.get()) {
}

UserPlayer::~UserPlayer() {
    // Nothing may reach a tank that is gone through the process-wide pointer.
    if (currentTank == this) currentTank = nullptr;
}

UserPlayer* UserPlayer::current() { return currentTank; }

void UserPlayer::setCurrent(UserPlayer* tank) { currentTank = tank; }

// Driving requests.

void UserPlayer::requestSpeed(float fraction) {
    // Reverse is at most half of forward: a request of -1 becomes -0.5.
    fraction = std::clamp(fraction, -0.5f, 1.0f);
    // Flag kinds are told apart by address, here and below, so the reference must lead to the
    // shared flag object and never to a copy.
    const FlagKind& flag = getFlag();
    // No reversing while inside a building.
    if (fraction < 0.0f && location_ == TankLocation::InBuilding && &flag == &Flags::OscillationOverthruster)
        fraction = 0.0f;
    // The factor comes after the clamp, so the wish may pass the normal tank speed: a full request
    // with a factor of 1.5 asks for 1.5 times that speed. Burrow changes the speed only while the
    // tank is below ground.
    if (&flag == &Flags::HighSpeed)
        fraction *= rule(GameVariables::VelocityAd);
    else if (&flag == &Flags::Thief)
        fraction *= rule(GameVariables::ThiefVelAd);
    else if (&flag == &Flags::Burrow && getPosition().z < 0.0f)
        fraction *= rule(GameVariables::BurrowSpeedAd);
    desiredSpeed_ = rule(GameVariables::TankSpeed) * fraction;
}

void UserPlayer::requestTurnRate(float fraction) {
    fraction = std::clamp(fraction, -1.0f, 1.0f);
    const FlagKind& flag = getFlag();
    // A negative rate turns right, so LeftTurnOnly removes the negative side and RightTurnOnly the
    // positive one.
    if (fraction < 0.0f && &flag == &Flags::LeftTurnOnly) fraction = 0.0f;
    if (fraction > 0.0f && &flag == &Flags::RightTurnOnly) fraction = 0.0f;
    if (&flag == &Flags::QuickTurn)
        fraction *= rule(GameVariables::AngularAd);
    else if (&flag == &Flags::Burrow && getPosition().z < 0.0f)
        fraction *= rule(GameVariables::BurrowAngularAd);
    desiredTurnRate_ = rule(GameVariables::TankAngVel) * fraction;
}

// Changes both arguments in place. It divides by dt, so dt must not be 0; chooseStepVelocity is
// entered only for steps that are not close to 0. Momentum replaces the world's inertia rather
// than adding to it, and a limit of 0 leaves the value alone.
void UserPlayer::limitAcceleration(float dt, float& speed, float& turnRate) {
    float linear = 0.0f;
    float angular = 0.0f;
    if (&getFlag() == &Flags::Momentum) {
        linear = rule(GameVariables::MomentumLinAcc);
        angular = rule(GameVariables::MomentumAngAcc);
    } else if (const GameWorld* world = GameWorld::getWorld()) {
        linear = world->linearInertia();
        angular = world->angularInertia();
    }
    // The linear limit is twenty times its value, the angular one the value itself.
    if (linear > 0.0f) {
        // With a linear value of 1 the limit is 20: from a last speed of 10, a wish of 25 in a
        // step of 0.05 s is a rate of 300, so the speed becomes 10 + 20 * 0.05 = 11. lastSpeed_ is
        // the speed allowed last time, not the one measured after collisions.
        const float limit = 20.0f * linear;
        const float rate = (speed - lastSpeed_) / dt;
        if (rate > limit)
            speed = lastSpeed_ + limit * dt;
        else if (rate < -limit)
            speed = lastSpeed_ - limit * dt;
    }
    if (angular > 0.0f) {
        const float current = getAngularVelocity();
        const float rate = (turnRate - current) / dt;
        if (rate > angular)
            turnRate = current + angular * dt;
        else if (rate < -angular)
            turnRate = current - angular * dt;
    }
}

// Refused in the air, inside a building, while dead or exploding, and in a burrow.
void UserPlayer::jump() {
    if (location_ != TankLocation::OnGround && location_ != TankLocation::OnBuilding) return;
    if (getPosition().z < 0.0f) return;
    const GameWorld* world = GameWorld::getWorld();
    const bool allowed = (world && world->hasJumping()) || &getFlag() == &Flags::Jumping;
    if (!allowed) return;
    Vec3 velocity = getVelocity();
    velocity.z = rule(GameVariables::JumpVelocity);
    setVelocity(velocity);
    // Needed for the jump to work: the next step adds gravity to the velocity of a tank in the
    // air, but for one on the ground it builds the velocity afresh and would lose the upward part.
    location_ = TankLocation::InAir;
    if (playsSounds_) playOwnSound(SoundEffect::Jump);
}

// Asking for the state the tank already has sends nothing, so the server hears of changes only.
// While paused, the motion step runs with a time of 0.
void UserPlayer::setPause(bool on) {
    if (!isAlive()) return;
    if (on && !isPaused()) {
        setStatus(getStatus() | PlayerStatus::Paused);
        if (link_) link_->sendPauseState(true);
    } else if (!on && isPaused()) {
        setStatus(getStatus() & ~PlayerStatus::Paused);
        if (link_) link_->sendPauseState(false);
    }
}

// Old state goes first, then the new pose is set, and the Alive bit comes last, once the tank
// stands settled at its spawn.
void UserPlayer::restart(const Vec3& position, float azimuth) {
    setStatus(0);
    setFlag(Flags::Null);
    for (auto& shot : shots_) shot.reset();
    anyShotLive_ = false;
    target_ = nullptr;
    // A first value that the step below works out again. It must not stay Dead, since a tank out
    // of play passes through buildings and skips the overlap check in unstick.
    location_ = position.z > 0.0f ? TankLocation::OnBuilding : TankLocation::OnGround;
    lastSpeed_ = 0.0f;
    desiredSpeed_ = 0.0f;
    desiredTurnRate_ = 0.0f;
    move(position, azimuth);
    setVelocity(Vec3(0.0f, 0.0f, 0.0f));
    setAngularVelocity(0.0f);
    keyTurn_ = 0.0f;
    keyDrive_ = 0.0f;
    clearKeyMotion();
    // A step of no time moves nothing but brings location, wall crossing and firing state up to
    // date for the new place.
    stepMotion(0.0f);
    setStatus(getStatus() | PlayerStatus::Alive);
}

// A second call during the explosion is ignored, so neither the explosion's clock nor the throw
// starts again.
void UserPlayer::blowUp() {
    if (location_ == TankLocation::Dead || location_ == TankLocation::Exploding) return;
    setExplode(Timestamp::getTick());
    // Thrown up so that the tank lands again as the explosion ends, but never higher than the
    // ceiling.
    Vec3 velocity = getVelocity();
    const float gravity = rule(GameVariables::Gravity);
    // Gravity is negative when it pulls down; otherwise the throw has no meaning, the root would
    // fail, and the velocity stays as it was.
    if (gravity < 0.0f) {
        // With gravity -9.8 and an explosion of 5 s the throw is 24.5, below the ceiling's limit
        // of about 31; an explosion of 10 s would give 49 and is cut to that limit.
        velocity.z = -0.5f * gravity * rule(GameVariables::ExplodeTime);
        velocity.z = std::min(velocity.z, std::sqrt(-2.0f * kExplosionCeiling * gravity));
    }
    setVelocity(velocity);
    location_ = TankLocation::Exploding;
    target_ = nullptr;
}

// Flags and scores.

void UserPlayer::setFlag(const FlagKind& flag) {
    Player::setFlag(flag);
    // 0 in either counter means that no limit is running, which changeScore relies on for the
    // wins.
    if (&flag == &Flags::Null || !flag.isSticky()) {
        antidoteNode_.reset();
        flagTimeLeft_ = 0.0f;
        flagWinsLeft_ = 0;
        return;
    }
    const GameWorld* world = GameWorld::getWorld();
    if (!world) return;
    if (world->hasFlagDropTime()) flagTimeLeft_ = world->getFlagDropTime();
    if (world->hasFlagDropWins()) flagWinsLeft_ = world->getFlagDropWins();
    if (world->hasAntidoteFlags()) placeAntidoteFlag();
}

// Needs a world, which setFlag has checked. The old marker goes first, so when no free spot is
// found the tank has no antidote rather than a stale one.
void UserPlayer::placeAntidoteFlag() {
    antidoteNode_.reset();
    const GameWorld* world = GameWorld::getWorld();
    const float worldSize = rule(GameVariables::WorldSize);
    // The spread is the full width around the origin. In a world of 800 it is 400 with team flags
    // and 740 without, so a random fraction of 0.9 gives x = 160 or x = 296.
    const float spread = world->hasTeamFlags() ? 0.5f * worldSize : worldSize - 60.0f;
    for (int attempt = 0; attempt < kAntidoteTries; ++attempt) {
        const float x = (randomFraction() - 0.5f) * spread;
        const float y = (randomFraction() - 0.5f) * spread;
        const Vec3 spot(x, y, 0.0f);
        // The free circle is as wide as a tank, not as the flag, so that a tank has room at the
        // spot.
        if (world->obstacleOverlappingCircle(spot, VariableCache::tankRadius)) continue;
        antidotePosition_ = spot;
        antidoteNode_ = std::make_unique<FlagSceneNode>(std::array<float, 3>{x, y, 0.0f});
        antidoteNode_->setColorRGBA(1.0f, 1.0f, 0.0f, 1.0f);
        GameWorld::applyFlagTexture(*antidoteNode_);
        return;
    }
}

void UserPlayer::changeScore(int wins, int losses, int teamKills) {
    Player::changeScore(wins, losses, teamKills);
    const GameWorld* world = GameWorld::getWorld();
    // Losses and team kills do not touch the countdown, and a counter at 0 is not counting.
    if (wins <= 0 || !world || !world->hasFlagDropWins() || flagWinsLeft_ <= 0) return;
    flagWinsLeft_ -= wins;
    if (flagWinsLeft_ <= 0) {
        // One change may overshoot: 1 win left and 2 wins scored give -1. Set back to 0, the
        // counter is off and later wins do not ask for the drop again.
        flagWinsLeft_ = 0;
        dropFlag();
    }
}

// Only sends the request. The flag, its limits and the antidote stay until setFlag is called.
void UserPlayer::dropFlag() {
    if (link_) link_->sendFlagDropped(getPosition());
}

// The marker tells whether the stored position counts. The pointer leads into the tank, so it must
// not outlive it.
const Vec3* UserPlayer::antidotePosition() const { return antidoteNode_ ? &antidotePosition_ : nullptr; }

void UserPlayer::placeAntidote(SceneIndex& scene) {
    if (antidoteNode_) scene.insertMoving(*antidoteNode_);
}

// Null forgets the nemesis, but a player of another type leaves the former one in place.
void UserPlayer::rememberNemesis(Player* player) {
    if (!player || player->getPlayerType() == PlayerType::TankPlayer) nemesis_ = player;
}

void UserPlayer::chooseRecipient(Player* player) {
    if (!player || player->getId() < 244) recipient_ = player;
}

// Reloading.

float UserPlayer::getReloadTime() const {
    // The hold-off comes before the slots: even a tank with a free slot waits for it.
    const float holdOff = reloadHoldOff_ - Timestamp::getCurrent();
    if (holdOff > 0.0f) return holdOff;
    if (shots_.empty()) return 0.0f;
    float shortest = 0.0f;
    bool first = true;
    for (const auto& shot : shots_) {
        if (!shot) return 0.0f;
        // Reload time less the shot's age: with 3.5 s each and ages of 1 and 3 s, 2.5 and 0.5 s
        // are left and the result is 0.5. An empty slot ends the search at once with 0.
        const float left = shot->getReloadTime() - (shot->getCurrentTime() - shot->getStartTime());
        if (first || left < shortest) shortest = left;
        first = false;
    }
    // A shot may stay in its slot after its reload has run out; the negative rest then counts as
    // ready.
    return std::max(shortest, 0.0f);
}

// Replaces a running hold-off instead of adding to it, so a shorter one also shortens the wait.
void UserPlayer::startReload(float seconds) {
    reloadHoldOff_ = Timestamp::getCurrent();
    reloadHoldOff_ += seconds;
}

// Obstacles.

UserPlayer::HullSize UserPlayer::hullSize() const {
    HullSize hull{0.5f * rule(GameVariables::TankLength), 0.5f * rule(GameVariables::TankWidth)};
    const FlagKind& flag = getFlag();
    if (&flag == &Flags::Narrow) {
        hull.halfWidth = 0.0f;
        return hull;
    }
    std::string_view factorName;
    if (&flag == &Flags::Obesity)
        factorName = GameVariables::ObeseFactor;
    else if (&flag == &Flags::Tiny)
        factorName = GameVariables::TinyFactor;
    else if (&flag == &Flags::Thief)
        factorName = GameVariables::ThiefTinyFactor;
    else
        return hull;
    // The width grows twice as fast as the length: that is the hull every client collides with.
    const float factor = rule(factorName);
    // Half sizes of 3 by 1.4 with a factor of 2 become 6 by 5.6.
    hull.halfLength *= factor;
    hull.halfWidth *= 2.0f * factor;
    return hull;
}

bool UserPlayer::isBlockedBy(const Obstacle* obstacle, bool phased) const {
    if (!obstacle) return false;
    if (!phased) return true;
    // Walls and teleporter frames stop even a phased tank; a building stops only an Oscillation
    // Overthruster backing up on the ground, which may not reverse into it.
    const std::string_view type = obstacle->typeName();
    if (type == WallObstacle::className() || type == Teleporter::className()) return true;
    // The wish decides here, not the actual velocity. Once the tank is inside, requestSpeed turns
    // reverse into 0, so this rule does not hold it there.
    return &getFlag() == &Flags::OscillationOverthruster && desiredSpeed_ < 0.0f && getPosition().z == 0.0f;
}

// The obstacle is returned even when it does not stop the tank, so callers must look at blocked as
// well.
const Obstacle* UserPlayer::blockingObstacle(const Vec3& position, float azimuth, bool phased,
                                             bool& blocked) const {
    blocked = false;
    const GameWorld* world = GameWorld::getWorld();
    if (!world) return nullptr;
    const HullSize hull = hullSize();
    const Obstacle* obstacle =
        world->obstacleOverlappingTank(position, azimuth, hull.halfLength, hull.halfWidth);
    blocked = isBlockedBy(obstacle, phased);
    return obstacle;
}

// Tests the way between the poses, not just its end. Given the same pose twice, as unstick does,
// it finds what the tank overlaps where it stands.
const Obstacle* UserPlayer::blockingObstacleWhileMoving(const Vec3& oldPosition, float oldAzimuth,
                                                        const Vec3& newPosition, float newAzimuth,
                                                        bool phased, bool& blocked) const {
    blocked = false;
    const GameWorld* world = GameWorld::getWorld();
    if (!world) return nullptr;
    const HullSize hull = hullSize();
    const Obstacle* obstacle = world->obstacleOverlappingMove(oldPosition, oldAzimuth, newPosition,
                                                              newAzimuth, hull.halfLength, hull.halfWidth);
    blocked = isBlockedBy(obstacle, phased);
    return obstacle;
}

bool UserPlayer::blockingNormal(const Obstacle& obstacle, const Vec3& freePosition, float freeAzimuth,
                                const Vec3& blockedPosition, float blockedAzimuth, Vec3& normal) const {
    const HullSize hull = hullSize();
    return obstacle.collisionNormal(freePosition, freeAzimuth, blockedPosition, blockedAzimuth,
                                    hull.halfLength, hull.halfWidth, rule(GameVariables::TankHeight), normal);
}

// A tank that loses Burrow below ground has its floor at 0 again, and riseFromBelowFloor then
// lifts it.
float UserPlayer::floorLevel() const {
    return &getFlag() == &Flags::Burrow ? rule(GameVariables::BurrowDepth) : 0.0f;
}

// Carrying the flag is not enough: passing a teleporter switches FlagActive on and off.
bool UserPlayer::isZoned() const { return &getFlag() == &Flags::PhantomZone && isFlagActive(); }

} // namespace vorlak
