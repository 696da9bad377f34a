#include "vorlak/robots/Autopilot.h"

#include "base/Angles.h"
#include "base/Random.h"
#include "base/Ray.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "network/ServerLink.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/PlayingState.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/shots/ShotStrategy.h"
#include "vorlak/tanks/UserPlayer.h"
#include "world/BoxBuilding.h"
#include "world/Obstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlak {

namespace {

/// Wandering circles 30 degrees one way for 5 s, then 20 degrees the other way for 5 s.
constexpr float kWanderLeft = 0.5235988f;
constexpr float kWanderRight = -0.3490659f;
/// The zig-zag toward a far enemy, 20 degrees each side for 2 s.
constexpr float kZigZag = 0.3490659f;
/// cos 30 degrees: a heading further off than this turns hard first.
constexpr float kNearlyAhead = 0.866f;
/// Flags are looked for only while the nearest enemy is farther than this.
constexpr float kFlagHuntRange = 200.0f;
/// Shots from farther away are not dodged.
constexpr float kDodgeRange = 100.0f;
/// A shot must fly at least this straight at the tank to be dodged, and this straight to be
/// dodged sideways.
constexpr float kIncoming = 0.1f;
constexpr float kStraightAtUs = 0.97f;
/// Obstacles on the way count from this far behind the ray's start.
constexpr float kRayStart = -0.5f;
/// The aim leads the target by this many seconds of its motion.
constexpr float kLead = 0.1f;
/// A box in the way is jumped only at this distance range; the speed scales with the distance.
constexpr float kJumpNear = 20.0f;
constexpr float kJumpFar = 50.0f;

/// When the autopilot last fired, in frame time.
Timestamp lastAutopilotShot;

float gameVariable(std::string_view name) { return VariableDatabase::instance().eval(name); }

bool carries(const Player& tank, const FlagKind& flag) { return &tank.getFlag() == &flag; }

/// pi/2 with the sign of the turn; 0 for no turn.
float hardTurn(float turn) {
    if (turn > 0.0f) return kHalfPi;
    if (turn < 0.0f) return -kHalfPi;
    return 0.0f;
}

/// The whole seconds of a frame time.
long long wholeSeconds(const Timestamp& time) {
    const float seconds = time.getSeconds();
    if (!std::isfinite(seconds)) return 0;
    return static_cast<long long>(std::trunc(seconds));
}

/// The tanks in the used remote slots other than the user's own id.
template <typename Visit>
void forEachRemoteTank(const GameWorld& world, const UserPlayer& tank, Visit&& visit) {
    for (int slot = 0; slot < world.playerSlotCount(); ++slot)
        if (Player* player = world.playerInSlot(slot); player != nullptr && slot != tank.getId())
            visit(*player);
}

bool isLiveRival(const Player& player) {
    return player.isAlive() && !player.isPaused() && !player.isNotResponding();
}

/// Backs away from a building the tank is up against; false when none is in the way.
bool backAwayFromBuilding(const UserPlayer& tank, float& turn, float& speed) {
    const bool pass = carries(tank, Flags::OscillationOverthruster) || carries(tank, Flags::PhantomZone);
    const Vec3& pos = tank.getPosition();
    const float az = tank.getAzimuth();
    bool blocked = false;
    const Obstacle* obstacle = tank.blockingObstacle(pos, az, pass, blocked);
    if (obstacle == nullptr || pass) return false;
    Vec3 normal;
    if (!tank.blockingNormal(*obstacle, pos, az, pos, az, normal)) normal = obstacle->surfaceNormal(pos);
    turn = normal.y - normal.x;
    speed = -0.5f;
    return true;
}

/// The nearest enemy that the tank can see; `best` receives the distance of the nearest enemy,
/// seen or not (an unseen stealthy tank still hides those behind it).
Player* nearestEnemy(GameWorld& world, const UserPlayer& tank, float& best) {
    best = std::numeric_limits<float>::max();
    Player* target = nullptr;
    const Vec3& pos = tank.getPosition();
    const bool seer = carries(tank, Flags::Seer);
    forEachRemoteTank(world, tank, [&](Player& rival) {
        if (!isLiveRival(rival) || !tank.isEnemy(rival)) return;
        const float d = flatDistance(pos, rival.getPosition());
        if (d >= best) return;
        const bool hidden =
            carries(rival, Flags::Stealth) && !seer && isLineOfFireBlocked(pos, rival.getPosition());
        if (!hidden) target = &rival;
        best = d;
    });
    return target;
}

void wander(const Timestamp& frameTime, float& turn, float& speed) {
    const float base = wholeSeconds(frameTime) % 10 < 5 ? kWanderLeft : kWanderRight;
    turn = (static_cast<float>(randomValue()) / 32768.0f - 0.5f) * kPi / 12.0f + base;
    speed = 1.0f;
}

/// The shock wave goes off when only enemies are in its reach.
bool shockWaveWanted(GameWorld& world, const UserPlayer& tank) {
    const float reach = gameVariable(GameVariables::ShockOutRadius);
    bool wanted = false;
    bool friendNear = false;
    forEachRemoteTank(world, tank, [&](Player& rival) {
        if (friendNear || !isLiveRival(rival)) return;
        if (flatDistance(tank.getPosition(), rival.getPosition()) > reach) return;
        if (tank.isEnemy(rival)) {
            wanted = true;
        } else {
            wanted = false;
            friendNear = true;
        }
    });
    return wanted;
}

/// An enemy close enough to the heading, at the tank's height and in the open.
bool enemyInSights(GameWorld& world, const UserPlayer& tank, float best) {
    const float maxShots = static_cast<float>(world.getMaxShots());
    const float t1 = gameVariable(GameVariables::LockOnAngle) * maxShots / 8.0f;
    const float t2 = 2.0f * t1;
    const float shotSpeed = gameVariable(GameVariables::ShotSpeed);
    const float tankHeight = gameVariable(GameVariables::TankHeight);
    const bool guided = carries(tank, Flags::GuidedMissile);
    const bool superBullet = carries(tank, Flags::SuperBullet);
    const Vec3& pos = tank.getPosition();
    bool found = false;
    forEachRemoteTank(world, tank, [&](Player& rival) {
        if (found || !isLiveRival(rival) || !tank.isEnemy(rival)) return;
        const Vec3& at = rival.getPosition();
        if (!guided && std::fabs(pos.z - at.z) >= 2.0f * tankHeight) return;
        const float a = angleToTarget(pos, tank.getAzimuth(), at);
        if (!(a < t1 || (2.0f * shotSpeed > best && a < t2))) return;
        if (!superBullet && isLineOfFireBlocked(pos, at)) return;
        found = true;
    });
    return found;
}

void fireWhenReady(GameWorld& world, UserPlayer& tank, float best, const Timestamp& frameTime) {
    if (frameTime - lastAutopilotShot < 1.0f / static_cast<float>(world.getMaxShots())) return;
    const bool fireNow =
        carries(tank, Flags::ShockWave) ? shockWaveWanted(world, tank) : enemyInSights(world, tank, best);
    if (!fireNow) return;
    tank.fire();
    // Counted as a shot even when none left, so that the tank does not try every frame.
    lastAutopilotShot = frameTime;
}

/// The nearest flag lying on the ground at the tank's height within a few flag radii, or null.
const FlagRecord* flagWithinReach(GameWorld& world, const UserPlayer& tank) {
    const Vec3& pos = tank.getPosition();
    float bestDistance = 5.0f * VariableCache::flagRadius;
    const FlagRecord* best = nullptr;
    for (const FlagRecord& flag : world.getFlags()) {
        if (flag.kind == &Flags::Null || flag.status != FlagStatus::OnGround || flag.position.z != pos.z)
            continue;
        const float d = flatDistance(pos, flag.position);
        if (d < bestDistance) {
            bestDistance = d;
            best = &flag;
        }
    }
    return best;
}

void dropUselessFlag(UserPlayer& tank) {
    if (!carries(tank, Flags::Useless)) return;
    if (ServerLink* link = playingState().serverLink.get()) link->sendFlagDropped(tank.getPosition());
    onFlagLost(tank);
}

/// Jumps a box that stands in the way at a middling distance when a jump clears it.
void jumpBoxInWay(UserPlayer& tank, float best, float& speed) {
    const Vec3& pos = tank.getPosition();
    const Vec3& velocity = tank.getVelocity();
    float limit = best - 5.0f;
    const Obstacle* obstacle = nullptr;
    if ((!carries(tank, Flags::SuperBullet) && velocity.x > 3.0f) || velocity.y > 3.0f) {
        const float az = tank.getAzimuth();
        const Ray forward(Vec3(pos.x, pos.y, pos.z + gameVariable(GameVariables::MuzzleHeight)),
                          Vec3(std::cos(az), std::sin(az), 0.0f));
        obstacle = ShotStrategy::firstObstacleHit(forward, kRayStart, limit);
    }
    if (obstacle == nullptr || !(limit > kJumpNear && limit < kJumpFar)) return;
    if (obstacle->typeName() != BoxBuilding::className()) return;
    const float jumpVelocity = gameVariable(GameVariables::JumpVelocity);
    const float jumpHeight = jumpVelocity * jumpVelocity / (-2.0f * gameVariable(GameVariables::Gravity));
    const float top = obstacle->getPosition().z - pos.z + obstacle->getHeight();
    if (!(top < jumpHeight)) return;
    speed = limit / kJumpFar;
    tank.jump();
}

void steerToTarget(UserPlayer& tank, const Player& target, float best, const Timestamp& frameTime,
                   float& turn, float& speed) {
    const Vec3& pos = tank.getPosition();
    const float az = tank.getAzimuth();
    Vec3 aim = target.getPosition() + kLead * target.getVelocity();
    aim.z = std::max(aim.z, 0.0f);
    const float bearing = bearingTo(pos, aim);
    turn = angleDifference(az, bearing);

    if (std::fabs(turn) < gameVariable(GameVariables::LockOnAngle)) jumpBoxInWay(tank, best, speed);

    if (best > gameVariable(GameVariables::ShotSpeed) / 2.0f) {
        const float c = std::cos(bearing) * std::cos(az) + std::sin(bearing) * std::sin(az);
        if (c < kNearlyAhead) {
            turn = hardTurn(turn);
            speed = c;
        } else {
            turn += wholeSeconds(frameTime) % 4 < 2 ? kZigZag : -kZigZag;
            if (turn < -kPi)
                turn += kTwoPi;
            else if (turn > kPi)
                turn -= kTwoPi;
            speed = 1.0f;
        }
        return;
    }
    // Near: back away while turning, unless the locked target burrows.
    const Player* locked = tank.getTarget();
    if (locked != nullptr && carries(*locked, Flags::Burrow)) return;
    speed = -0.5f;
    turn = hardTurn(turn);
}

void dodgeShots(GameWorld& world, UserPlayer& tank, float& turn, float& speed) {
    if (carries(tank, Flags::Narrow) || carries(tank, Flags::Burrow)) return;
    const Vec3& pos = tank.getPosition();
    const float az = tank.getAzimuth();
    const float tankHeight = gameVariable(GameVariables::TankHeight);
    const float tankLength = gameVariable(GameVariables::TankLength);
    const bool canJump = world.hasJumping() || carries(tank, Flags::Jumping);
    bool jumped = false;
    forEachRemoteTank(world, tank, [&](Player& shooter) {
        for (int i = 0; i < shooter.getMaxShots() && !jumped; ++i) {
            const ShotInstance* shot = shooter.getShot(i);
            if (shot == nullptr || shot->isExpired() || &shot->getFlag() == &Flags::InvisibleBullet) continue;
            const Vec3& at = shot->getPosition();
            if (std::fabs(at.z - pos.z) > tankHeight && &shot->getFlag() != &Flags::GuidedMissile) continue;
            const float d = flatDistance(pos, at);
            if (!(d < kDodgeRange) || d <= 0.0f) continue;
            const float h = std::atan2(shot->getVelocity().y, shot->getVelocity().x);
            const float k = ((pos.x - at.x) / d) * std::cos(h) + ((pos.y - at.y) / d) * std::sin(h);
            if (!(k > kIncoming)) continue;
            if (canJump && tankLength * std::max(k, 0.5f) * 2.5f > d) {
                tank.jump();
                jumped = true;
            } else if (k > kStraightAtUs) {
                speed = 1.0f;
                const float left = angleDifference(az, h + kHalfPi);
                const float right = angleDifference(az, h - kHalfPi);
                turn = std::fabs(left) < std::fabs(right) ? left : right;
            }
        }
    });
}

} // namespace

Vec3 flatDirection(const Vec3& from, const Vec3& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    return Vec3(dx / length, dy / length, 0.0f);
}

float flatDistance(const Vec3& from, const Vec3& to) { return std::hypot(to.x - from.x, to.y - from.y); }

float bearingTo(const Vec3& from, const Vec3& to) { return std::atan2(to.y - from.y, to.x - from.x); }

float angleDifference(float a, float b) {
    float c = b - a;
    if (c < -kPi) c += kTwoPi;
    if (c > kPi) c -= kTwoPi;
    return c;
}

float angleToTarget(const Vec3& position, float azimuth, const Vec3& target) {
    const Vec3 direction = flatDirection(position, target);
    const float dot = direction.x * std::cos(azimuth) + direction.y * std::sin(azimuth);
    // The product of two unit vectors can round past 1, where the arc cosine has no value.
    return std::acos(std::clamp(dot, -1.0f, 1.0f));
}

bool isLineOfFireBlocked(const Vec3& from, const Vec3& to) {
    float limit = flatDistance(from, to);
    // Nothing lies between a point and itself.
    if (!(limit > 0.0f)) return false;
    const Ray ray(from, flatDirection(from, to));
    return ShotStrategy::firstObstacleHit(ray, kRayStart, limit) != nullptr;
}

void computeAutopilotControls(UserPlayer& tank, float& turn, float& speed) {
    computeAutopilotControlsAt(tank, Timestamp::getTick(), turn, speed);
}

void computeAutopilotControlsAt(UserPlayer& tank, const Timestamp& frameTime, float& turn, float& speed) {
    GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) return;
    if (backAwayFromBuilding(tank, turn, speed)) return;

    float best = 0.0f;
    Player* target = nearestEnemy(*world, tank, best);
    if (target == nullptr) {
        wander(frameTime, turn, speed);
        return;
    }
    tank.setTarget(target);
    fireWhenReady(*world, tank, best, frameTime);

    const FlagRecord* flag = nullptr;
    if (best > kFlagHuntRange && carries(tank, Flags::Null))
        flag = flagWithinReach(*world, tank);
    else
        dropUselessFlag(tank);

    if (flag != nullptr) {
        turn = angleDifference(tank.getAzimuth(), bearingTo(tank.getPosition(), flag->position));
        speed = kHalfPi - std::fabs(turn);
    } else {
        steerToTarget(tank, *target, best, frameTime, turn, speed);
    }
    dodgeShots(*world, tank, turn, speed);
}

} // namespace vorlak
