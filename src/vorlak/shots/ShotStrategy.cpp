/*
 * Chooses the strategy that flies a shot and supplies the helpers that strategies share.
 * makeShotStrategy reads the flag in the shot's fire record once and builds the matching class
 * around that shot. From then on the strategy holds no copy of the shot's state: its accessors and
 * setters pass straight through to the ShotInstance, which must outlive it. Obstacle and
 * teleporter queries go to the joined world, and sizes are read from the variable database at each
 * call.
 */
#include "vorlak/shots/ShotStrategy.h"

#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "ogl/GlPrimitive.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/shots/GuidedMissileShotStrategy.h"
#include "vorlak/shots/SegmentShotStrategy.h"
#include "vorlak/shots/ShockWaveShotStrategy.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/shots/ShotPath.h"

#include <cmath>

namespace vorlak {

// The player is looked up at each call rather than stored with the record, so the answer follows
// the current player list.
TeamId shooterTeamOf(const FireRecord& record) {
    const Player* shooter = findPlayerById(record.shot.playerId);
    return shooter ? shooter->getTeam() : TeamId::RogueTeam;
}

// These can be const because they change the shot behind the reference, not the strategy itself.
FireRecord& ShotStrategy::fireRecord() const { return shot_.fireRecord(); }
void ShotStrategy::setReloadTime(float seconds) const { shot_.setReloadTime(seconds); }
void ShotStrategy::setPosition(const Vec3& position) const { shot_.setPosition(position); }
void ShotStrategy::setVelocity(const Vec3& velocity) const { shot_.setVelocity(velocity); }
void ShotStrategy::setExpiring() const { shot_.setExpiring(); }
void ShotStrategy::setExpired() const { shot_.setExpired(); }

const Obstacle* ShotStrategy::firstObstacleHit(const Ray& ray, float minTime, float& limit) {
    const GameWorld* world = GameWorld::getWorld();
    // The vorlak:: prefix is needed: inside the class the bare name finds this member, which hides
    // the free function. Without a world the limit is left as it was.
    return world ? vorlak::firstObstacleHit(*world, ray, minTime, limit) : nullptr;
}

const Teleporter* ShotStrategy::firstTeleporterCrossing(const Ray& ray, float minTime, float& limit,
                                                        int& face) {
    const GameWorld* world = GameWorld::getWorld();
    return world ? vorlak::firstTeleporterCrossing(*world, ray, minTime, limit, face) : nullptr;
}

// Flag kinds are compared by address, so the argument must be the shared Flags object itself; a
// copy would get 1.
float ShotStrategy::tankSizeFactor(const FlagKind& flag) {
    auto& variables = VariableDatabase::instance();
    if (&flag == &Flags::Obesity) return variables.eval(GameVariables::ObeseFactor);
    if (&flag == &Flags::Tiny) return variables.eval(GameVariables::TinyFactor);
    if (&flag == &Flags::Thief) return variables.eval(GameVariables::ThiefTinyFactor);
    return 1.0f;
}

float ShotStrategy::narrowHalfWidth() {
    const float radius = VariableDatabase::instance().eval(GameVariables::ShotRadius);
    // NaN stands for a variable without a usable number; passed on, it would spoil every
    // comparison made with the width.
    return std::isnan(radius) ? 0.5f : radius;
}

// The line's length is measured along the flight in three dimensions but only x and y are drawn,
// so a climbing shot shows a shorter one. With velocity (60, 0, 80), a tail length of 4 and lined
// = 2, reach is 8 and the line covers 4.8 in x.
void ShotStrategy::drawRadarTail(const Vec3& dotColor) const {
    const Vec3& position = shot_.getPosition();
    const Vec3& velocity = shot_.getVelocity();
    const int lined = VariableCache::linedRadarShots;
    const int sized = VariableCache::sizedRadarShots;
    const float speed =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);

    // A shot at rest has no direction to divide out, so it falls through to the plain dot even
    // when lines are wanted.
    if (lined > 0 && speed > 0.0f) {
        const float reach =
            VariableDatabase::instance().eval(GameVariables::ShotTailLength) * static_cast<float>(lined);
        const float endX = position.x + velocity.x / speed * reach;
        const float endY = position.y + velocity.y / speed * reach;
        beginPrimitive(GL_LINES, "ShotStrategy", __LINE__);
        glVertex2f(position.x, position.y);
        glVertex2f(endX, endY);
        endPrimitive("ShotStrategy", __LINE__);
        if (sized > 0) {
            // Only the dot at the line's end takes this colour, and it stays the current GL colour
            // on return; the line and the plain dot use the caller's.
            glColor3f(dotColor.x, dotColor.y, dotColor.z);
            // The size is set before the primitive begins, since OpenGL does not accept
            // glPointSize inside one, and put back to 1 for whatever draws points next.
            glPointSize(static_cast<float>(sized));
            beginPrimitive(GL_POINTS, "ShotStrategy", __LINE__);
            glVertex2f(endX, endY);
            endPrimitive("ShotStrategy", __LINE__);
            glPointSize(1.0f);
        }
        return;
    }
    if (sized > 0) glPointSize(static_cast<float>(sized));
    beginPrimitive(GL_POINTS, "ShotStrategy", __LINE__);
    glVertex2f(position.x, position.y);
    endPrimitive("ShotStrategy", __LINE__);
    if (sized > 0) glPointSize(1.0f);
}

// The record's flag must be set before this call. The null and shotType 0 test comes first, so it
// wins even for a flag listed below.
std::unique_ptr<ShotStrategy> makeShotStrategy(ShotInstance& shot) {
    const FlagKind* flag = shot.fireRecord().flag;
    if (!flag || flag->shotType == 0) return std::make_unique<StandardShotStrategy>(shot);
    if (flag == &Flags::RapidFire) return std::make_unique<RapidFireShotStrategy>(shot);
    if (flag == &Flags::MachineGun) return std::make_unique<MachineGunShotStrategy>(shot);
    if (flag == &Flags::GuidedMissile) return std::make_unique<GuidedMissileShotStrategy>(shot);
    if (flag == &Flags::Laser) return std::make_unique<LaserShotStrategy>(shot);
    if (flag == &Flags::Ricochet) return std::make_unique<RicochetShotStrategy>(shot);
    if (flag == &Flags::SuperBullet) return std::make_unique<SuperBulletShotStrategy>(shot);
    if (flag == &Flags::ShockWave) return std::make_unique<ShockWaveShotStrategy>(shot);
    if (flag == &Flags::Thief) return std::make_unique<ThiefShotStrategy>(shot);
    // A flag with a shot type but no class of its own flies as a standard shot, so the result is
    // not null.
    return std::make_unique<StandardShotStrategy>(shot);
}

} // namespace vorlak
