/*
 * Flies a homing missile by steering two angles, azimuth_ and elevation_, towards a target and
 * moving position_ along them at each update. Every step is tested against the ground, buildings
 * and teleporters, then stored in segments_, the recent path that checkHit compares with a tank's
 * motion. The client whose player fired the missile chooses the target, ends its lifetime and
 * reports both to the server; other clients take the target from readUpdate and steer by the same
 * code. update copies the working position and velocity into the shot, where drawing and messages
 * read them.
 */
#include "vorlak/shots/GuidedMissileShotStrategy.h"

#include "base/WireReader.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BoltSceneNode.h"
#include "network/MessageCode.h"
#include "network/ServerLink.h"
#include "ogl/TextureLibrary.h"
#include "render/SceneIndex.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/UserPlayer.h"

#include <cmath>

namespace vorlak {

namespace {

float variable(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// A missile that cannot say where it is heading has nowhere to fly.
bool isUsableVelocity(const Vec3& v) {
    // One nonzero component is enough; with all three at zero there is no length to divide by and
    // no direction.
    return isFiniteVector(v) && (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f);
}

/// The length of a horizontal vector in single precision, as every client computes it (the
/// library's hypot works in double and may round differently).
float horizontalLength(float x, float y) { return std::sqrt(x * x + y * y); }

} // namespace

GuidedMissileShotStrategy::GuidedMissileShotStrategy(ShotInstance& shot)
    : ShotStrategy(shot), bolt_(std::make_unique<BoltSceneNode>(toArray(shot.getPosition()))) {
    const Texture* texture = TextureLibrary::instance().getTexture("missile", false);
    // Without a usable texture the bolt keeps its default look; the flight doesn't depend on it.
    if (texture && texture->isValid()) {
        bolt_->setTexture(*texture);
        bolt_->setFrameGrid(4, 4);
        bolt_->setColorRGB(1.0f, 0.2f, 0.0f);
        bolt_->setFlares(true);
    }

    FireRecord& record = fireRecord();
    // Scaled in the record itself, so the lifetime test in update reads the shortened or
    // lengthened value. It must happen once per shot.
    record.lifetime *= variable(GameVariables::GMissileAdLife);

    const Vec3 v = record.shot.velocity;
    const float speedOfRecord = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Vec3 direction(v.x / speedOfRecord, v.y / speedOfRecord, v.z / speedOfRecord);
    azimuth_ = wrapAngle(std::atan2(direction.y, direction.x));
    elevation_ = wrapAngle(std::atan2(direction.z, horizontalLength(direction.x, direction.y)));

    currentTime_ = shot.getStartTime();
    // Every slot starts as an interval of no duration at the muzzle, so checkHit can walk the
    // whole array before the path has filled it.
    segments_.fill(ShotPathSegment(currentTime_, currentTime_, Ray(shot.getPosition(), direction),
                                   ShotPathReason::Fired));

    const float shotSpeed = variable(GameVariables::ShotSpeed);
    position_ = shot.getPosition();
    // shotSpeed divides below and in checkBuildings, so it has to be finite and above zero before
    // either is reached.
    if (!isUsableVelocity(v) || !isFiniteVector(position_) || !std::isfinite(shotSpeed) ||
        !(shotSpeed > 0.0f)) {
        // It expires at its first step, unseen and harmless.
        setExpiring();
        previousTime_ = currentTime_;
        return;
    }
    // Only the direction of the fired velocity survives; its length is replaced by shotSpeed. A
    // velocity of (3, 4, 0) at speed 100 becomes (60, 80, 0).
    setVelocity(Vec3(direction.x * shotSpeed, direction.y * shotSpeed, direction.z * shotSpeed));

    // The first test looks back from the muzzle to the tank's centre: a muzzle inside a building
    // explodes at once, one past a teleporter's field has gone through it.
    const float muzzleFront = variable(GameVariables::MuzzleFront);
    previousTime_ = currentTime_;
    // checkBuildings works out its reach from the two times, so the earlier one is moved back by
    // the time needed to cross the barrel. With a muzzle 5 units ahead and a speed of 100 that is
    // 0.05 seconds, a reach of 5 units.
    previousTime_ += -(muzzleFront / shotSpeed);
    const Vec3 back(position_.x - muzzleFront * direction.x, position_.y - muzzleFront * direction.y,
                    position_.z - muzzleFront * direction.z);
    checkBuildings(Ray(back, direction));
    previousTime_ = currentTime_;
    targetId_ = kNoTarget;
}

GuidedMissileShotStrategy::~GuidedMissileShotStrategy() = default;

// With no current player the answer is false, so each missile is then handled as someone else's.
bool GuidedMissileShotStrategy::isOwn() const {
    const UserPlayer* user = UserPlayer::current();
    return user && user->getId() == fireRecord().shot.playerId;
}

// Keeps the heading and drops the speed, as update always flies at shotSpeed. A velocity of (0,
// 50, 50) gives an azimuth of 90 degrees and an elevation of 45.
void GuidedMissileShotStrategy::takeHeadingFrom(const Vec3& v) {
    const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Vec3 direction(v.x / speed, v.y / speed, v.z / speed);
    azimuth_ = wrapAngle(std::atan2(direction.y, direction.x));
    elevation_ = wrapAngle(std::atan2(direction.z, horizontalLength(direction.x, direction.y)));
}

// Tests the stretch of ray covered between previousTime_ and currentTime_, and returns the seconds
// from its start to the hit, or -1 if nothing is met. The ray's direction must have unit length,
// since limit is a distance: a hit 12 units along at speed 100 returns 0.12. It also acts on the
// hit, either moving the missile through a teleporter or exploding it.
float GuidedMissileShotStrategy::checkBuildings(const Ray& ray) {
    const float shotSpeed = variable(GameVariables::ShotSpeed);
    float limit = (currentTime_ - previousTime_) * shotSpeed;
    const WorldMap* world = GameWorld::getWorld();
    if (!world) return -1.0f;

    const Obstacle* building = vorlak::firstObstacleHit(*world, ray, 1.0e-6f, limit);
    int face = 0;
    if (const Teleporter* teleporter = vorlak::firstTeleporterCrossing(*world, ray, 1.0e-6f, limit, face)) {
        const int from = world->teleporterFaceIndex(teleporter, face);
        int targetFace = 0;
        // An unknown face index has no link to look up. Without a target the crossing time is
        // still returned, but position and heading stay as they were.
        const Teleporter* target =
            from >= 0 ? world->teleporterOfFace(world->linkTarget(from), targetFace) : nullptr;
        if (target) {
            Vec3 moved;
            float turned = azimuth_;
            // position_ is already the end of the step, so what gets carried across is the point
            // the missile would have reached, not the crossing point. turned starts as the present
            // azimuth; elevation isn't part of the transfer.
            teleporter->transferThrough(*target, face, targetFace, position_, nullptr, azimuth_, moved,
                                        nullptr, &turned);
            position_ = moved;
            azimuth_ = turned;
        }
        return limit / shotSpeed;
    }
    if (building) {
        setExpiring();
        spawnShotExplosion(ray.pointAt(limit));
        return limit / shotSpeed;
    }
    return -1.0f;
}

// The owner's client follows its player's current target, while others look up the last id
// received. needsUpdate_ is raised when the id differs from the stored one, so holding the same
// live target asks for no further message.
const Player* GuidedMissileShotStrategy::chooseTarget() {
    const Player* target = nullptr;
    if (isOwn()) {
        const UserPlayer* user = UserPlayer::current();
        target = user ? user->getTarget() : nullptr;
        if (target && target->getId() != targetId_) {
            needsUpdate_ = true;
            targetId_ = target->getId();
        } else if (!target && targetId_ != kNoTarget) {
            needsUpdate_ = true;
            targetId_ = kNoTarget;
        }
    } else if (targetId_ != kNoTarget) {
        target = findPlayerById(targetId_);
    }
    // A target that hides from radar, or is no longer alive, is lost.
    if (target && (&target->getFlag() == &Flags::Stealth || !target->isAlive())) {
        // Clearing the id also stops a remote copy from homing until readUpdate names a target
        // again.
        targetId_ = kNoTarget;
        needsUpdate_ = true;
        target = nullptr;
    }
    return target;
}

void GuidedMissileShotStrategy::update(float dt) {
    const bool own = isOwn();
    if (!own && dt < 0.0f) return;
    // The old time has to be saved before the clock advances, because the two bound this step for
    // the hit tests and the path segment.
    previousTime_ = currentTime_;
    currentTime_ += dt;

    // Only the owner's client lets the missile run out of time, so one machine decides and expire
    // tells the server.
    if (own && currentTime_ - shot().getStartTime() >= fireRecord().lifetime) {
        spawnShotExplosion(position_);
        setExpiring();
        return;
    }

    if (const Player* target = chooseTarget()) {
        Vec3 d = target->getPosition();
        // Aims at muzzle height above the target's position, not at its base.
        d = Vec3(d.x - position_.x, d.y - position_.y,
                 d.z - position_.z + variable(GameVariables::MuzzleHeight));
        const float wantedAzimuth = std::atan2(d.y, d.x);
        const float wantedElevation = std::atan2(d.z, horizontalLength(d.x, d.y));
        // The largest turn for this step, applied to each angle separately: at 0.6 radians a
        // second, a step of 0.05 seconds allows 0.03.
        const float turn = dt * variable(GameVariables::GMissileAng);
        // A target somewhere that is not a place does not steer the missile.
        if (std::isfinite(wantedAzimuth) && std::isfinite(wantedElevation) && std::isfinite(turn)) {
            azimuth_ = turnToward(azimuth_, wantedAzimuth, turn);
            elevation_ = turnToward(elevation_, wantedElevation, turn);
        }
    }

    const float cosElevation = std::cos(elevation_);
    // Unit length by construction, so distances can be passed to pointAt. Azimuth 90 degrees and
    // elevation 30 give (0, 0.866, 0.5).
    const Vec3 direction(std::cos(azimuth_) * cosElevation, std::sin(azimuth_) * cosElevation,
                         std::sin(elevation_));
    const Ray ray(position_, direction);

    // One puff for every three updates, left where the step begins, since position_ hasn't moved
    // yet.
    if (++puffCounter_ % 3 == 0) spawnShotPuff(position_);

    const float shotSpeed = variable(GameVariables::ShotSpeed);
    position_ = ray.pointAt(dt * shotSpeed);
    Timestamp eventTime = currentTime_;
    if (position_.z <= 0.0f) {
        setExpiring();
        const float drop = ray.getOrigin().z - position_.z;
        // How far into the step the ground is met: from a height of 2 down to -3 the drop is 5, so
        // it is 2 / 5, or 0.4 of the step. The end time and the explosion point both use it. A
        // step that doesn't descend takes 0 and avoids the division.
        const float fraction = drop > 0.0f ? ray.getOrigin().z / drop : 0.0f;
        eventTime = previousTime_;
        eventTime += (currentTime_ - previousTime_) * fraction;
        position_ = ray.pointAt(fraction * dt * shotSpeed);
        spawnShotExplosion(position_);
    } else {
        const float t = checkBuildings(ray);
        // A hit ends the segment early, so the path kept for checkHit stops at the wall or
        // teleporter instead of running on beyond it. A negative time means the way was clear.
        if (t >= 0.0f) {
            eventTime = previousTime_;
            eventTime += t;
        }
    }

    // Runs from the oldest slot to the newest, so each one is copied before it is overwritten; the
    // other way round would spread the newest segment through the array.
    for (std::size_t i = segments_.size() - 1; i > 0; --i) segments_[i] = segments_[i - 1];
    // Stores the ray as it was before any teleport. The next step starts from the moved position_,
    // so the jump itself is never a segment that could hit a tank.
    segments_[0] = ShotPathSegment(previousTime_, eventTime, ray, ShotPathReason::Fired);

    setPosition(position_);
    setVelocity(Vec3(direction.x * shotSpeed, direction.y * shotSpeed, direction.z * shotSpeed));
}

float GuidedMissileShotStrategy::checkHit(const ControlledPlayer& tank, Vec3& position) const {
    float best = kNoHitTime;
    if (shot().isExpired()) return best;
    const bool isShooter = tank.getId() == fireRecord().shot.playerId;
    // The shooter cannot run into its own missile as it leaves the barrel.
    if (isShooter && Timestamp::getCurrent() - shot().getStartTime() < 0.5f) return best;

    const float scale = tankSizeFactor(tank.getFlag());
    const Ray motion = tank.getLastMotion();
    Vec3 origin = motion.getOrigin();
    // The motion starts at the tank's base, so it is raised to mid-height: a tank 2 units tall is
    // tested around a point 1 unit up.
    origin.z += VariableCache::tankHeight * 0.5f;

    ShotTarget target;
    target.id = tank.getId();
    target.motion = Ray(origin, motion.getDirection());
    target.azimuth = tank.getAzimuth();
    target.radius = VariableCache::tankRadius * scale;
    target.narrow = &tank.getFlag() == &Flags::Narrow;
    target.halfLength = variable(GameVariables::TankLength) * 0.5f;
    target.halfWidth = narrowHalfWidth();
    target.height = VariableCache::tankHeight;

    const float shotSpeed = variable(GameVariables::ShotSpeed);
    // The shooter is tested only against the oldest slot, others against the whole path. With four
    // slots that is index 3, which a new segment reaches three updates after it was stored, so a
    // player meets only the older part of the trail.
    const std::size_t first = isShooter && segments_.size() > 1 ? segments_.size() - 1 : 0;
    for (std::size_t i = first; i < segments_.size(); ++i) {
        const ShotPathSegment& segment = segments_[i];
        const Vec3& d = segment.ray.getDirection();
        // Scaling the unit direction by the speed makes the ray's parameter seconds, to match the
        // duration passed below. At speed 100 a segment of 0.05 seconds covers 5 units.
        const Ray shotRay(segment.ray.getOrigin(), Vec3(d.x * shotSpeed, d.y * shotSpeed, d.z * shotSpeed));
        acceptShotHit(shotRay, 0.0f, target, segment.end - segment.start, best, position);
    }
    return best;
}

void GuidedMissileShotStrategy::addToScene(SceneIndex& scene, bool) {
    // Uses the position and velocity that update stored in the shot, not the working members.
    bolt_->moveShot(toArray(shot().getPosition()), toArray(shot().getVelocity()));
    scene.insertMoving(*bolt_);
}

void GuidedMissileShotStrategy::expire() {
    // Otherwise each client showing the missile would report the same end.
    if (!isOwn()) return;
    if (ServerLink* link = currentServerLink())
        link->sendShotEnded(fireRecord().shot.playerId, static_cast<std::int16_t>(fireRecord().shot.shotId),
                            0);
}

GuidedMissileShotStrategy::UpdateMessage
GuidedMissileShotStrategy::updateMessage(const FireRecord& record) const {
    UpdateMessage bytes{};
    WireWriter out(bytes);
    // The shot comes first and the target id last. readUpdate takes the id from the very start of
    // its bytes, so it expects the shot part to be consumed already; the two must change together.
    record.shot.pack(out);
    out.write(targetId_);
    return bytes;
}

void GuidedMissileShotStrategy::sendUpdate(const FireRecord& record) {
    if (!needsUpdate_) return;
    // Cleared so that one change of target gives one message, however many updates follow.
    needsUpdate_ = false;
    if (ServerLink* link = currentServerLink())
        link->send(static_cast<std::uint16_t>(MessageCode::GuidedMissile), updateMessage(record));
}

void GuidedMissileShotStrategy::readUpdate(std::uint16_t code, std::span<const std::uint8_t> bytes) {
    if (code != static_cast<std::uint16_t>(MessageCode::GuidedMissile)) return;
    WireReader in(bytes);
    std::uint8_t target = kNoTarget;
    in.read(target);
    // The id is read into a local first, so a message too short to hold it leaves target, heading
    // and position unchanged.
    if (!in.ok()) return;
    targetId_ = target;
    // The working heading and position are taken anew from the shot, so the next update continues
    // from there and not from this client's own reckoning.
    takeHeadingFrom(shot().getVelocity());
    position_ = shot().getPosition();
}

void GuidedMissileShotStrategy::drawOnRadar() const { drawRadarTail(Vec3(1.0f, 0.75f, 0.75f)); }

} // namespace vorlak
