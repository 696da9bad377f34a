/*
 * Moves shots along a path of straight pieces that is laid out once, in the constructor, and then
 * only followed by time. Each subclass constructor first scales the fire record if its kind needs
 * it and then builds the path, because the path is computed from the record's velocity and
 * lifetime. The polyline update advances a clock and a piece index, and checkHit sweeps the pieces
 * between the previous and the current time. Beams stop that clock with the whole path inside one
 * step, so the same hit test covers their full length on each call.
 */
#include "vorlak/shots/SegmentShotStrategy.h"

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/BoltSceneNode.h"
#include "geometry/effects/LaserSceneNode.h"
#include "ogl/GlPrimitive.h"
#include "ogl/TextureLibrary.h"
#include "render/SceneIndex.h"
#include "system/sound/Sound.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/tanks/UserPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vorlak {

namespace {

float variable(std::string_view name) { return VariableDatabase::instance().eval(name); }

// Flags are compared by address, so a flag kind counts as colour blindness only if it is the one
// shared object. With no user tank the answer is false.
bool userIsColorblind() {
    const UserPlayer* user = UserPlayer::current();
    return user && &user->getFlag() == &Flags::Colorblindness;
}

bool firedByUser(const FireRecord& record) {
    const UserPlayer* user = UserPlayer::current();
    return user && user->getId() == record.shot.playerId;
}

/// The texture of that name when the library has a picture for it.
const Texture* validTexture(const std::string& name) {
    const Texture* texture = TextureLibrary::instance().getTexture(name, false);
    return texture && texture->isValid() ? texture : nullptr;
}

} // namespace

// The path stays empty here; the subclass constructor fills it. Until then the end time equals the
// start time, so endTime() has a defined value. If no texture is found, the bolt keeps its own
// default.
PolylineShotStrategy::PolylineShotStrategy(ShotInstance& shot, bool superBullet)
    : ShotStrategy(shot), shooterTeam_(shooterTeamOf(shot.fireRecord())), superBullet_(superBullet),
      previousTime_(shot.getStartTime()), currentTime_(shot.getStartTime()),
      bolt_(std::make_unique<BoltSceneNode>(toArray(shot.getPosition()))) {
    path_.endTime = shot.getStartTime();
    bolt_->setColorArray(&teamRadarColor(shooterTeam_).x);
    if (const Texture* texture =
            validTexture(teamImagePrefix(shooterTeam_) +
                         (superBullet_ ? VariableDatabase::instance().get("superPrefix") : "") +
                         VariableDatabase::instance().get("boltTexture")))
        bolt_->setTexture(*texture);
}

// Defined here because the header only forward-declares BoltSceneNode, and unique_ptr needs the
// complete type to delete it.
PolylineShotStrategy::~PolylineShotStrategy() = default;

// Must run before buildPath, which reads the lifetime and velocity changed here. The method is
// const because it changes the shot and its record, not the strategy. With a reload time of 3 s
// and a divisor of 2, the shot reloads in 1.5 s.
void PolylineShotStrategy::adjustShot(float lifetimeFactor, float velocityFactor, float rateDivisor) const {
    FireRecord& record = fireRecord();
    record.lifetime *= lifetimeFactor;
    const Vec3& v = record.shot.velocity;
    setVelocity(Vec3(v.x * velocityFactor, v.y * velocityFactor, v.z * velocityFactor));
    setReloadTime(shot().getReloadTime() / rateDivisor);
}

void PolylineShotStrategy::buildPath(ShotPathType type) {
    const FireRecord& record = fireRecord();
    path_ = buildShotPath(GameWorld::getWorld(), record.shot.position, record.shot.velocity, record.lifetime,
                          shot().getStartTime(), type, variable(GameVariables::MuzzleFront));
}

// previousTime_ stays at the start time, so the step seen by checkHit spans the whole flight and
// its loop runs from piece 0 to the last. An empty path gives index -1, and the loop then tests
// nothing.
void PolylineShotStrategy::standWholePath() {
    currentTime_ = path_.endTime;
    segmentIndex_ = static_cast<int>(path_.segments.size()) - 1;
}

void PolylineShotStrategy::update(float dt) {
    previousTime_ = currentTime_;
    currentTime_ += dt;

    const int count = static_cast<int>(path_.segments.size());
    // A piece that ends exactly now counts as over, so the shot is already on the next one.
    const auto endsByNow = [&](int index) { return path_.segments[index].end - currentTime_ <= 0.0f; };
    if (segmentIndex_ < count && endsByNow(segmentIndex_)) {
        // Remembers the piece the frame began on before the loop walks on. If a long frame
        // finishes pieces 0 and 1, this holds 0 and segmentIndex_ becomes 2, so checkHit sweeps
        // all three.
        lastSegmentIndex_ = segmentIndex_;
        while (segmentIndex_ < count && endsByNow(segmentIndex_)) {
            ++segmentIndex_;
            // The reason belongs to the piece being entered, whose origin is the bounce point.
            // Each bounce passed within one frame plays its own sound.
            if (segmentIndex_ < count && path_.segments[segmentIndex_].reason == ShotPathReason::Ricochet) {
                const Vec3& at = path_.segments[segmentIndex_].ray.getOrigin();
                playSoundAt(SoundEffect::Ricochet, at.x, at.y, at.z, firedByUser(fireRecord()));
            }
        }
    }

    if (segmentIndex_ >= count) {
        // Only marks the shot as expiring, so checkHit still tests the last stretch flown in this
        // frame; the next stepFrame expires it. An empty path ends here too, without an explosion.
        setExpiring();
        if (count > 0) {
            // The explosion stands one unit short of the path's end, outside what it hit.
            const ShotPathSegment& last = path_.segments.back();
            const Vec3& d = last.ray.getDirection();
            const float speed = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Ray parameters are seconds and the direction is a velocity, so one unit of distance
            // is 1 / speed seconds. At speed 100 a piece of 0.5 s explodes at 0.49 s, which is 49
            // units along instead of 50.
            spawnShotExplosion(last.ray.pointAt((last.end - last.start) - 1.0f / speed));
        }
        return;
    }
    const ShotPathSegment& segment = path_.segments[segmentIndex_];
    setPosition(segment.ray.pointAt(currentTime_ - segment.start));
    // The record's velocity follows the current piece, so after a bounce the bolt is drawn
    // pointing the new way.
    setVelocity(segment.ray.getDirection());
}

ShotTarget PolylineShotStrategy::targetOf(const ControlledPlayer& tank) const {
    const float scale = tankSizeFactor(tank.getFlag());
    const Ray motion = tank.getLastMotion();
    Vec3 origin = motion.getOrigin();
    // Lifts the swept point from the tank's position by half its scaled height. The lift and the
    // radius follow the flag's size factor; the half length, half width and height below do not.
    origin.z += VariableCache::tankHeight * 0.5f * scale;

    ShotTarget target;
    target.id = tank.getId();
    target.motion = Ray(origin, motion.getDirection());
    target.box = tank.getLastMotionBBox();
    target.azimuth = tank.getAzimuth();
    target.radius = VariableCache::tankRadius * scale;
    target.narrow = &tank.getFlag() == &Flags::Narrow;
    target.halfLength = variable(GameVariables::TankLength) * 0.5f;
    target.halfWidth = narrowHalfWidth();
    target.height = VariableCache::tankHeight * 0.5f;
    return target;
}

float PolylineShotStrategy::checkHit(const ControlledPlayer& tank, Vec3& position) const {
    float best = kNoHitTime;
    if (shot().isExpired()) return best;
    const ShotTarget target = targetOf(tank);
    // A cheap rejection: a tank whose motion box misses the box of the whole path cannot meet any
    // piece of it.
    if (!boxesOverlap(path_.bounds, target.box)) return best;

    const float step = currentTime_ - previousTime_;
    const int count = static_cast<int>(path_.segments.size());
    const bool sparesShooter = sparesShooterWithFirstSegment() && tank.getId() == fireRecord().shot.playerId;
    for (int i = lastSegmentIndex_; i <= segmentIndex_ && i < count; ++i) {
        // Only the first piece is skipped, so a later one, such as a piece beyond a teleporter,
        // can still hit the shooter.
        if (i == 0 && sparesShooter) continue;
        const ShotPathSegment& segment = path_.segments[i];
        if (!boxesOverlap(segment.bounds, target.box)) continue;
        // Times are counted from the start of the frame. For a frame from 1.00 to 1.10 and a piece
        // from 0.50 to 1.04, the ray is entered at 0.50 and the limit is 0.04. The next piece,
        // starting at 1.04, gets an entry of -0.04 and a limit of up to 0.10. A piece finished
        // before this frame gets a limit of zero or less.
        const float maxTime = std::min(step, segment.end - previousTime_);
        acceptShotHit(segment.ray, previousTime_ - segment.start, target, maxTime, best, position);
    }
    return best;
}

void PolylineShotStrategy::setBoltLook(bool colorblind) {
    bolt_->setColorOverride(colorblind);
    // Colour-blind eyes see every bolt as a rogue's, picture and all.
    const TeamId look = colorblind ? TeamId::RogueTeam : shooterTeam_;
    bolt_->setColorArray(&teamRadarColor(look).x);
    if (const Texture* texture = validTexture(
            teamImagePrefix(look) + (superBullet_ ? VariableDatabase::instance().get("superPrefix") : "") +
            VariableDatabase::instance().get("boltTexture")))
        bolt_->setTexture(*texture);
}

void PolylineShotStrategy::addToScene(SceneIndex& scene, bool colorblind) {
    bolt_->moveShot(toArray(shot().getPosition()), toArray(shot().getVelocity()));
    // The bolt's override flag doubles as a record of the look last applied, so textures are
    // looked up again only when the viewer's colour blindness changes.
    if (colorblind != bolt_->hasColorOverride()) setBoltLook(colorblind);
    scene.insertMoving(*bolt_);
}

void PolylineShotStrategy::drawOnRadar() const { drawRadarTail(Vec3(0.75f, 0.75f, 0.75f)); }

StandardShotStrategy::StandardShotStrategy(ShotInstance& shot) : PolylineShotStrategy(shot, false) {
    buildPath(ShotPathType::StopAtBuildings);
}

RapidFireShotStrategy::RapidFireShotStrategy(ShotInstance& shot) : PolylineShotStrategy(shot, false) {
    adjustShot(variable(GameVariables::RFireAdLife), variable(GameVariables::RFireAdVel),
               variable(GameVariables::RFireAdRate));
    buildPath(ShotPathType::StopAtBuildings);
}

MachineGunShotStrategy::MachineGunShotStrategy(ShotInstance& shot) : PolylineShotStrategy(shot, false) {
    adjustShot(variable(GameVariables::MGunAdLife), variable(GameVariables::MGunAdVel),
               variable(GameVariables::MGunAdRate));
    buildPath(ShotPathType::StopAtBuildings);
}

RicochetShotStrategy::RicochetShotStrategy(ShotInstance& shot) : PolylineShotStrategy(shot, false) {
    buildPath(ShotPathType::Ricochet);
}

// Passing true makes the bolt's texture name include the super prefix.
SuperBulletShotStrategy::SuperBulletShotStrategy(ShotInstance& shot) : PolylineShotStrategy(shot, true) {
    buildPath(ShotPathType::ThroughBuildings);
}

BeamShotStrategy::BeamShotStrategy(ShotInstance& shot, std::string_view lifetimeFactor,
                                   std::string_view velocityFactor, std::string_view rateDivisor, Look look)
    : PolylineShotStrategy(shot, false) {
    adjustShot(variable(lifetimeFactor), variable(velocityFactor), variable(rateDivisor));
    buildPath(ShotPathType::StopAtBuildings);
    standWholePath();
    // Copied after adjustShot, so it already includes the lifetime factor.
    lifetime_ = fireRecord().lifetime;

    // The picture is chosen once, at firing. addToScene ignores its colour-blind argument, so a
    // later change of the user's flag does not alter a standing beam.
    const std::string textureName =
        look == Look::Thief
            ? std::string("thief")
            : teamImagePrefix(userIsColorblind() ? TeamId::RogueTeam : shooterTeam()) + "bolt";
    const Texture* texture = validTexture(textureName);
    for (const ShotPathSegment& segment : segments()) {
        const Vec3& d = segment.ray.getDirection();
        const float span = segment.end - segment.start;
        // The direction is a velocity, so multiplying by the span in seconds gives the vector to
        // the piece's end: 100 units a second for 0.2 s is a beam 20 units long.
        auto beam = std::make_unique<LaserSceneNode>(toArray(segment.ray.getOrigin()), toArray(d * span));
        if (texture) beam->setTexture(*texture);
        beams_.push_back(std::move(beam));
    }
}

BeamShotStrategy::~BeamShotStrategy() = default;

// Replaces the polyline update without calling it, which keeps the clock set by standWholePath.
// The beam expires directly, with no expiring step and no explosion. The finite test is needed
// because a NaN age would never compare as past the lifetime.
void BeamShotStrategy::update(float dt) {
    age_ += dt;
    // A beam that found no path has nothing to show or hit.
    if (age_ >= lifetime_ || segments().empty() || !std::isfinite(age_)) setExpired();
}

void BeamShotStrategy::addToScene(SceneIndex& scene, bool) {
    for (const auto& beam : beams_) scene.insertMoving(*beam);
}

void BeamShotStrategy::drawOnRadar() const {
    // GL_LINES takes vertices in pairs, so pieces separated by a teleporter are not joined by a
    // false line.
    beginPrimitive(GL_LINES, "ShotStrategy", __LINE__);
    for (const ShotPathSegment& segment : segments()) {
        const Vec3& o = segment.ray.getOrigin();
        const Vec3 e = segment.ray.pointAt(segment.end - segment.start);
        glVertex2f(o.x, o.y);
        glVertex2f(e.x, e.y);
    }
    endPrimitive("ShotStrategy", __LINE__);
}

ThiefShotStrategy::ThiefShotStrategy(ShotInstance& shot)
    : BeamShotStrategy(shot, GameVariables::ThiefAdLife, GameVariables::ThiefAdShotVel,
                       GameVariables::ThiefAdRate, Look::Thief) {}

LaserShotStrategy::LaserShotStrategy(ShotInstance& shot)
    : BeamShotStrategy(shot, GameVariables::LaserAdLife, GameVariables::LaserAdVel,
                       GameVariables::LaserAdRate, Look::TeamBolt) {}

} // namespace vorlak
