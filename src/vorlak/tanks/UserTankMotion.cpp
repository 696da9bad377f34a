// One motion step of a tank driven here: the velocity the driver asks for within the acceleration
// limits, gravity, the escape from a building the tank is stuck in, up to four collision passes
// that slide the tank along what it strikes or land it on top, then teleporters, effects, the
// falling and firing state, the antidote flag and the sound listener.
//
// Every client predicts tanks with this same arithmetic: it stays in single precision, and its
// quirks are part of how tanks move.

#include "config/CommandTable.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/FlagSceneNode.h"
#include "network/ServerLink.h"
#include "system/sound/Sound.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

/// 2 to the power -23.
constexpr float kEpsilon = 1.1920929e-7f;
/// At most this many collision passes a step, and this many bisection tries a pass.
constexpr int kCollisionPasses = 4;
// Seven halvings leave a gap of 1/128 of the time searched: about 0.0004 s for a pass of 0.05 s.
constexpr int kBisectionTries = 7;
/// Steps begun inside a solid obstacle before the tank is pushed out of it.
constexpr int kStuckSteps = 100;

float rule(std::string_view name) { return VariableDatabase::instance().eval(name); }

bool isOutOfPlay(TankLocation location) {
    return location == TankLocation::Dead || location == TankLocation::Exploding;
}

/// Where a move at `velocity` from `start` is after t seconds; a falling tank stops at the floor,
/// and `grounded` says whether it did.
Vec3 positionAfter(const Vec3& start, float t, const Vec3& velocity, float floor, bool& grounded) {
    // Only a falling tank is held at the floor; one rising from below it passes freely. From z = 1
    // at -30 units per second, 0.05 s leads to -0.5, which becomes 0 with a floor of 0.
    Vec3 position = start + t * velocity;
    grounded = position.z < floor && velocity.z < 0.0f;
    if (grounded) position.z = floor;
    return position;
}

} // namespace

// The old values stay as the step began, and the steps work on the others. The tank's own pose
// keeps its old value until stepMotion commits the new one, whereas location_ is changed directly
// along the way.
struct UserPlayer::MotionStep {
    TankLocation oldLocation = TankLocation::Dead;
    Vec3 oldPosition{0.0f, 0.0f, 0.0f};
    float oldAzimuth = 0.0f;
    float oldTurnRate = 0.0f;
    /// The velocity for the step, in world units per second.
    Vec3 velocity{0.0f, 0.0f, 0.0f};
    float turnRate = 0.0f;
    float dt = 0.0f;
    float floor = 0.0f;
    bool phased = false;

    Vec3 newPosition{0.0f, 0.0f, 0.0f};
    float newAzimuth = 0.0f;
    // The part of dt that the collision passes have not used yet.
    float timeLeft = 0.0f;
    bool startedStuck = false;
    // What the last check found, whether it blocks or not. It outlives the passes, because
    // settleLocation tells by it that the tank is inside a building.
    const Obstacle* obstacle = nullptr;
    bool obstacleBlocks = false;
    /// The blocked pose nearest the free one that a collision pass tried.
    Vec3 blockedPosition{0.0f, 0.0f, 0.0f};
    float blockedAzimuth = 0.0f;
    bool teleported = false;
};

// Works out the whole step in a MotionStep and commits it near the end. The order matters: the
// velocity must be known before the passes, and the location before the wall crossing, sounds and
// firing state that depend on it. A dt of 0 is allowed and moves nothing.
void UserPlayer::stepMotion(float dt) {
    MotionStep step;
    step.oldLocation = location_;
    step.oldPosition = getPosition();
    step.oldAzimuth = getAzimuth();
    step.oldTurnRate = getAngularVelocity();
    step.velocity = getVelocity();
    step.dt = dt;
    step.floor = floorLevel();

    if (isTeleporting() && lastUpdateTime() - getTeleportTime() >= rule(GameVariables::TeleportTime))
        setStatus(getStatus() & ~PlayerStatus::Teleporting);
    // Fixed for the whole step, before chooseStepVelocity can change the location.
    step.phased = isOutOfPlay(location_) || &getFlag() == &Flags::OscillationOverthruster || isZoned();

    if (std::fabs(step.dt) >= kEpsilon) chooseStepVelocity(step);
    unstick(step);
    moveWithCollisions(step);
    settleLocation(step);
    updateWallCrossing(step);
    // dt is tested again because a pause, death or the explosion's end may have cut it to 0. The
    // velocity is then taken from the way really covered: 1 unit in 0.05 s is 20 units per second,
    // and a tank held by a wall shows 0.
    if (std::fabs(step.dt) >= kEpsilon) {
        step.turnRate = (step.newAzimuth - step.oldAzimuth) / step.dt;
        step.velocity = (step.newPosition - step.oldPosition) / step.dt;
    }
    // Comes after the velocity is measured, or the distance between two teleporters would count as
    // speed.
    if (isAlive()) passTeleporter(step);
    playMotionEffects(step);
    updateFallingAndFiring(step);

    // The antidote check and the listener below read the tank's own pose, so the move must be
    // committed before them.
    move(step.newPosition, step.newAzimuth);
    setVelocity(step.velocity);
    setAngularVelocity(step.turnRate);

    checkAntidote(step);
    followWithListener(step);
}

void UserPlayer::chooseStepVelocity(MotionStep& step) {
    Vec3& vel = step.velocity;
    const float gravity = rule(GameVariables::Gravity);

    // With dt at 0 the later steps still run but move nothing, and the old velocity and turn rate
    // are kept.
    if (location_ == TankLocation::Dead || isPaused()) {
        step.dt = 0.0f;
        step.turnRate = step.oldTurnRate;
        return;
    }

    if (location_ == TankLocation::Exploding) {
        // Only the part of the step before the explosion's end is flown.
        const float explodeTime = rule(GameVariables::ExplodeTime);
        const float elapsed = lastUpdateTime() - getExplodeTime();
        if (elapsed >= explodeTime) {
            // With an explosion time of 5 s, 5.02 s elapsed and a step of 0.05 s, 0.03 s are still
            // flown. The tank is Dead from here on, yet this last part still uses the phased state
            // set before.
            step.dt = std::max(step.dt - (elapsed - explodeTime), 0.0f);
            setStatus(0);
            location_ = TankLocation::Dead;
            if (isAutoPilot()) CommandTable::instance().run("restart");
        }
        vel.z += gravity * step.dt;
        step.turnRate = 0.0f;
        return;
    }

    float speed = desiredSpeed_;
    // For keys each step closes a fifth of the gap: from 0 towards 1 the rate goes to 0.2, then
    // 0.36, before the limits apply.
    float turnRate = desiredTurnRate_;
    // Keys turn smoothly, except when reversing the turn or letting go.
    if (keyboardDriving_ && !(step.oldTurnRate * desiredTurnRate_ < 0.0f) &&
        !(std::fabs(desiredTurnRate_) < kEpsilon))
        turnRate = 0.8f * step.oldTurnRate + 0.2f * desiredTurnRate_;
    limitAcceleration(step.dt, speed, turnRate);
    step.turnRate = turnRate;

    const float z = step.oldPosition.z;
    // Inside a building only a tank exactly at its floor can drive; higher up it falls like one in
    // the air.
    const bool onGround = location_ == TankLocation::OnGround || location_ == TankLocation::OnBuilding ||
                          (location_ == TankLocation::InBuilding && z == step.floor);
    if (onGround) {
        // Heading half way through the turn of this step.
        const float heading = step.oldAzimuth + 0.5f * step.dt * turnRate;
        // The velocity is built anew from the wish, so nothing of the last step's sideways motion
        // remains. On a roof one step of gravity is added: the passes then strike the roof again
        // and landOnTop keeps the tank there, or it drops past the edge.
        vel = Vec3(speed * std::cos(heading), speed * std::sin(heading), 0.0f);
        if (&getFlag() == &Flags::Burrow && z < 0.0f)
            vel.z = 4.0f * gravity * step.dt;
        else if (z > step.floor)
            vel.z = gravity * step.dt;
    } else {
        // In the air the tank keeps its horizontal velocity and turn rate, and the driver's wishes
        // have no effect.
        vel.z += gravity * step.dt;
        step.turnRate = step.oldTurnRate;
    }
    riseFromBelowFloor(step);
    // Kept in the air too, so after a landing the limits go on from the speed asked for meanwhile.
    lastSpeed_ = speed;
}

void UserPlayer::unstick(MotionStep& step) {
    step.newPosition = step.oldPosition;
    step.newAzimuth = step.oldAzimuth;
    step.timeLeft = step.dt;
    step.startedStuck = false;
    if (isOutOfPlay(location_)) return;

    // A provisional location for a tank in play: landOnTop and settleLocation correct it later in
    // the step, and it stays only if neither does.
    location_ = TankLocation::OnGround;
    bool blocked = false;
    // Both poses are the same, which asks what the hull overlaps before it moves at all.
    const Obstacle* obstacle = blockingObstacleWhileMoving(
        step.oldPosition, step.oldAzimuth, step.oldPosition, step.oldAzimuth, step.phased, blocked);
    if (obstacle && blocked) {
        ++stuckCount_;
        step.startedStuck = true;
    } else {
        stuckCount_ = 0;
    }
    // The count passes the limit only in a step that has just raised it, so the obstacle used
    // below cannot be null.
    if (stuckCount_ <= kStuckSteps) return;

    // Pushed out along the face nearest the tank. The velocity holds a distance for the rest of
    // this step.
    stuckCount_ = 0;
    // Replaces the driver's wish with a quarter of the speed, so the push is gentle; the carried
    // flag still changes it.
    requestSpeed(0.25f);
    // With a wished speed of 6.25 and a step of 0.05 s the push is about 0.31 units. At most 0.1 s
    // is used, which bounds the push in a long step.
    const float s = std::min(step.dt, 0.1f);
    const Vec3 normal = obstacle->surfaceNormal(step.newPosition);
    const GameWorld* world = GameWorld::getWorld();
    const bool canRise = (world && world->hasJumping()) || &getFlag() == &Flags::Jumping;
    const float push = s * desiredSpeed_;
    // Without the ability to jump the tank gets no upward push, so it is not lifted onto the
    // building.
    step.velocity = Vec3(push * normal.x, push * normal.y, canRise ? push * normal.z : 0.0f);
    step.newPosition += step.velocity;
    step.timeLeft -= s;
}

// A pass goes on from the pose and time the one before left. If the last pass is blocked too, the
// rest of the time is dropped and the tank stays where that pass put it.
void UserPlayer::moveWithCollisions(MotionStep& step) {
    for (int pass = 0; pass < kCollisionPasses; ++pass) {
        // Copied because moveFreely overwrites the pose, while the bisection has to measure from
        // the start of the pass.
        const Vec3 startPosition = step.newPosition;
        const float startAzimuth = step.newAzimuth;
        if (moveFreely(step, startPosition, startAzimuth)) return;
        backUpToFreeMoment(step, startPosition, startAzimuth);
        riseFromBelowFloor(step);
        const Vec3 normal = struckFaceNormal(step);
        if (landOnTop(step, normal)) continue;
        slideAlongFace(step, normal);
    }
}

bool UserPlayer::moveFreely(MotionStep& step, const Vec3& startPosition, float startAzimuth) {
    // The end pose is written even if the move turns out blocked; backUpToFreeMoment takes it as
    // its first blocked pose.
    step.newAzimuth = startAzimuth + step.timeLeft * step.turnRate;
    bool grounded = false;
    step.newPosition = positionAfter(startPosition, step.timeLeft, step.velocity, step.floor, grounded);
    // An exploding tank stops where it touches the ground.
    if (grounded && location_ == TankLocation::Exploding) {
        step.newPosition.x = startPosition.x;
        step.newPosition.y = startPosition.y;
    }

    step.obstacle = blockingObstacleWhileMoving(startPosition, startAzimuth, step.newPosition,
                                                step.newAzimuth, step.phased, step.obstacleBlocks);
    // An obstacle that does not block ends the passes as well, but stays in the step so that
    // settleLocation can see it.
    return !step.obstacle || !step.obstacleBlocks;
}

// With 0.08 s left and a wall met at 0.053 s it tries 0.04 (free), 0.06 (blocked), 0.05 (free),
// 0.055 (blocked), 0.0525 (free) and so on. Free only moves forward to tried moments that were
// free, so it ends just before the wall.
void UserPlayer::backUpToFreeMoment(MotionStep& step, const Vec3& startPosition, float startAzimuth) const {
    // Holds if no try is blocked; struckFaceNormal needs a blocked pose in any case.
    step.blockedPosition = step.newPosition;
    step.blockedAzimuth = step.newAzimuth;
    float free = 0.0f;
    float searchStep = 0.5f * step.timeLeft;
    for (int attempt = 0; attempt < kBisectionTries && searchStep > 0.0001f; ++attempt) {
        const float t = free + searchStep;
        bool tryGrounded = false;
        const Vec3 tryPosition = positionAfter(startPosition, t, step.velocity, step.floor, tryGrounded);
        const float tryAzimuth = startAzimuth + t * step.turnRate;
        bool tryBlocked = false;
        const Obstacle* tryObstacle = blockingObstacleWhileMoving(startPosition, startAzimuth, tryPosition,
                                                                  tryAzimuth, step.phased, tryBlocked);
        if (!tryObstacle || !tryBlocked) {
            free = t;
        } else {
            // An earlier moment may meet another obstacle than the full move did, and the normal
            // must come from the one struck first.
            step.obstacle = tryObstacle;
            step.blockedPosition = tryPosition;
            step.blockedAzimuth = tryAzimuth;
        }
        searchStep *= 0.5f;
    }

    step.newPosition = startPosition + free * step.velocity;
    step.newAzimuth = startAzimuth + free * step.turnRate;
    // The time not yet travelled goes to the next pass, which slides or lands with it.
    step.timeLeft -= free;
}

void UserPlayer::riseFromBelowFloor(MotionStep& step) {
    const float z = step.oldPosition.z;
    // The deeper the tank, the faster it rises: at z = -1 at least 1 unit per second, at z = -4 at
    // least 2.5. A faster rise is kept.
    if (z < step.floor) step.velocity.z = std::max(step.velocity.z, 0.5f - 0.5f * z);
}

// When the two poses give no normal, the obstacle's face nearest the free pose serves instead.
Vec3 UserPlayer::struckFaceNormal(const MotionStep& step) const {
    Vec3 normal(0.0f, 0.0f, 0.0f);
    if (!blockingNormal(*step.obstacle, step.newPosition, step.newAzimuth, step.blockedPosition,
                        step.blockedAzimuth, normal))
        normal = step.obstacle->surfaceNormal(step.newPosition);
    return normal;
}

bool UserPlayer::landOnTop(MotionStep& step, const Vec3& normal) {
    // The small threshold keeps upright walls out, whose normal has no upward part. At ground
    // level a face is treated as a side even if it slopes upwards.
    if (!(step.newPosition.z > 0.0f && normal.z > 0.001f)) return false;
    // An exploding tank also comes to rest on top, but must stay Exploding for its explosion to
    // run its course.
    if (!isOutOfPlay(location_) && step.obstacleBlocks) location_ = TankLocation::OnBuilding;
    // Only the fall ends; the horizontal velocity carries the tank on over the roof in the next
    // pass.
    step.velocity.z = 0.0f;
    return true;
}

void UserPlayer::slideAlongFace(MotionStep& step, const Vec3& normal) {
    Vec3& velocity = step.velocity;
    // The horizontal speed along the normal: negative when the tank pushes into the face, positive
    // when it leaves it.
    float d = normal.x * velocity.x + normal.y * velocity.y;
    if (std::fabs(normal.z) >= kEpsilon) {
        // Sliding along a slanted face would turn this fall into a rise, so the fall is simply
        // stopped.
        if (velocity.z < 0.0f && velocity.z - normal.z * (normal.z * velocity.z + d) > 0.0f)
            velocity.z = 0.0f;
        const float horizontal = normal.x * normal.x + normal.y * normal.y;
        // The horizontal part of a slanted normal is shorter than 1, and the division makes up for
        // it. With normal (0.6, 0, 0.8) and x velocity -10, d is -6 and becomes about -16.7;
        // taking away -16.7 * 0.6 leaves 0.
        if (std::fabs(horizontal) >= kEpsilon) d = d / horizontal;
    }
    // With normal (1, 0, 0) and velocity (-10, 5), d is -10: the velocity becomes (0, 5) and the
    // tank is moved 0.01 units off the face, so that the next pass does not start in contact with
    // it.
    if (d < 0.0f) {
        velocity.x -= d * normal.x;
        velocity.y -= d * normal.y;
        step.newPosition.x -= 0.001f * d * normal.x;
        step.newPosition.y -= 0.001f * d * normal.y;
    }
    // A tank that does not push into the face stops turning.
    if (d > -0.01f) step.turnRate = 0.0f;
}

void UserPlayer::settleLocation(MotionStep& step) {
    // Only the provisional OnGround is refined; a landing on a roof or an explosion stands.
    if (location_ == TankLocation::OnGround) {
        if (step.obstacle && (!step.obstacleBlocks || step.startedStuck))
            location_ = TankLocation::InBuilding;
        else if (step.newPosition.z > 0.0f)
            location_ = TankLocation::InAir;
    }
    // Cleared whenever the tank is not inside a building, so the pointer never outlasts the stay.
    containingBuilding_ = location_ == TankLocation::InBuilding ? step.obstacle : nullptr;
}

void UserPlayer::updateWallCrossing(const MotionStep& step) {
    // The hull's own size, whatever the flag.
    const float halfLength = 0.5f * rule(GameVariables::TankLength);
    const float halfWidth = 0.5f * rule(GameVariables::TankWidth);
    bool crossing = false;
    // An Overthruster tank inside a building crosses the building's own walls; in the other cases
    // only teleporters count, and the world is given crossingPlane_ to fill.
    if (location_ == TankLocation::InBuilding && containingBuilding_ &&
        &getFlag() == &Flags::OscillationOverthruster) {
        crossing = containingBuilding_->crossingPlane(step.newPosition, step.newAzimuth, halfLength,
                                                      halfWidth, nullptr);
    } else if (const GameWorld* world = GameWorld::getWorld()) {
        crossing = world->crossingTeleporter(step.newPosition, step.newAzimuth, halfLength, halfWidth,
                                             &crossingPlane_) != nullptr;
    }
    if (crossing)
        setStatus(getStatus() | PlayerStatus::CrossingWall);
    else
        setStatus(getStatus() & ~PlayerStatus::CrossingWall);
}

// Tests the way from the old to the new position, so a fast tank that has both poses clear of the
// teleporter still passes through it.
void UserPlayer::passTeleporter(MotionStep& step) {
    const GameWorld* world = GameWorld::getWorld();
    if (!world) return;
    int face = 0;
    const Teleporter* teleporter = world->teleporterCrossedBy(step.oldPosition, step.newPosition, face);
    if (!teleporter) return;

    // In the Phantom Zone a teleporter switches the zoning instead.
    if (&getFlag() == &Flags::PhantomZone) {
        // The step's phased value was set at its start, so the tank's collisions change from the
        // next step on, though the firing state already follows in this one.
        setStatus(getStatus() ^ PlayerStatus::FlagActive);
        if (playsSounds_) playOwnSound(SoundEffect::Phantom);
        return;
    }

    const int from = world->teleporterFaceIndex(teleporter, face);
    const int to = world->linkTarget(from);
    int targetFace = 0;
    const Teleporter* target = world->teleporterOfFace(to, targetFace);
    // Without a valid face or a target the tank just drives on through.
    if (from < 0 || !target) return;

    // Copies, because transferThrough writes its results into the same step fields it would
    // otherwise be reading from.
    const Vec3 position = step.newPosition;
    const Vec3 velocity = step.velocity;
    const float azimuth = step.newAzimuth;
    teleporter->transferThrough(*target, face, targetFace, position, &velocity, azimuth, step.newPosition,
                                &step.velocity, &step.newAzimuth);
    // Starts the time after which a later stepMotion ends the Teleporting state.
    setTeleport(lastUpdateTime(), from, to);
    if (link_) link_->sendTeleported(static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to));
    if (playsSounds_) playOwnSound(SoundEffect::Teleport);
    step.teleported = true;
}

void UserPlayer::playMotionEffects(const MotionStep& step) const {
    if (!playsSounds_) return;
    // The location has already been settled for this step, so a landing shows as a change from
    // InAir to standing. The burrow sound needs a start at exactly 0, so it plays on going under
    // and not at each step below.
    if (step.oldLocation == TankLocation::InAir &&
        (location_ == TankLocation::OnGround || location_ == TankLocation::OnBuilding))
        playOwnSound(SoundEffect::Land);
    else if (location_ == TankLocation::OnGround && step.oldPosition.z == 0.0f && step.newPosition.z < 0.0f)
        playOwnSound(SoundEffect::Burrow);
}

void UserPlayer::updateFallingAndFiring(const MotionStep& step) {
    switch (location_) {
    case TankLocation::OnGround:
    case TankLocation::OnBuilding:
        setStatus(getStatus() & ~PlayerStatus::Falling);
        break;
    case TankLocation::InBuilding:
        // Inside a building only a tank at ground level stands; at another height it counts as
        // falling.
        if (step.newPosition.z == 0.0f)
            setStatus(getStatus() & ~PlayerStatus::Falling);
        else
            setStatus(getStatus() | PlayerStatus::Falling);
        break;
    case TankLocation::InAir:
        setStatus(getStatus() | PlayerStatus::Falling);
        break;
    case TankLocation::Dead:
    case TankLocation::Exploding:
        break;
    }

    const bool phantom = &getFlag() == &Flags::PhantomZone;
    // The first case that holds wins: a tank inside a building is Sealed even while it reloads,
    // and a zoned one does not show Loading.
    if (isOutOfPlay(location_))
        firingStatus_ = FiringStatus::Deceased;
    else if (location_ == TankLocation::InBuilding)
        firingStatus_ = phantom ? FiringStatus::Zoned : FiringStatus::Sealed;
    else if (phantom && isFlagActive())
        firingStatus_ = FiringStatus::Zoned;
    else if (getReloadTime() > 0.0f)
        firingStatus_ = FiringStatus::Loading;
    else
        firingStatus_ = FiringStatus::Ready;
}

void UserPlayer::checkAntidote(const MotionStep& step) {
    if (!antidoteNode_) return;
    if (location_ == TankLocation::OnGround) {
        const Vec3& position = getPosition();
        const float dx = position.x - antidotePosition_.x;
        const float dy = position.y - antidotePosition_.y;
        // The squares are compared, which saves the root: with a reach of 6.5, offsets of 5 and 4
        // give 41 against 42.25, so the antidote is reached.
        const float reach = getRadius() + VariableCache::flagRadius;
        // The request goes out again at each step within reach until setFlag takes the flag and
        // the marker away.
        if (dx * dx + dy * dy < reach * reach) dropFlag();
    }
    // Uses the step's own time, so the flag stops waving while the tank is paused.
    antidoteNode_->advanceWave(step.dt);
}

void UserPlayer::followWithListener(const MotionStep& step) const {
    if (!playsSounds_) return;
    const Vec3& position = getPosition();
    const float azimuth = getAzimuth();
    const bool stillStep = std::fabs(step.dt) < kEpsilon;
    if (position != step.oldPosition || azimuth != step.oldAzimuth)
        moveSoundListener(position.x, position.y, position.z, azimuth, stillStep || step.teleported);
    // Without elapsed time there is nothing to divide by, so the velocity stored in the step is
    // used.
    const Vec3 velocity = stillStep ? step.velocity : (position - step.oldPosition) / step.dt;
    setSoundListenerVelocity(velocity.x, velocity.y, velocity.z);
}

} // namespace vorlak
