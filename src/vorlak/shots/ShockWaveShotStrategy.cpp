/*
 * Grows a sphere around a fixed centre and reports a hit on a tank whose position lies within it.
 * The constructor sets the starting radius and scales the lifetime in the fire record, from which
 * update derives the rate of growth. Each update also refreshes the squared radius that checkHit
 * compares with, so the two must change together.
 */
#include "vorlak/shots/ShockWaveShotStrategy.h"

#include "base/Angles.h"
#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "geometry/effects/SphereSceneNode.h"
#include "ogl/GlPrimitive.h"
#include "render/SceneIndex.h"
#include "vorlak/play/ServerMessages.h"
#include "vorlak/shots/ShotInstance.h"
#include "vorlak/shots/ShotPath.h"
#include "vorlak/tanks/UserPlayer.h"

#include <array>
#include <cmath>

namespace vorlak {

namespace {

float variable(std::string_view name) { return VariableDatabase::instance().eval(name); }

} // namespace

ShockWaveShotStrategy::ShockWaveShotStrategy(ShotInstance& shot) : ShotStrategy(shot) {
    radius_ = variable(GameVariables::ShockInRadius);
    radiusSquared_ = radius_ * radius_;
    // Scaled once, in the record itself, because update reads the lifetime from there each frame.
    fireRecord().lifetime *= variable(GameVariables::ShockAdLife);
    sphere_ = std::make_unique<SphereSceneNode>(toArray(shot.getPosition()), radius_);
    const Vec3& color = teamRadarColor(shooterTeamOf(fireRecord()));
    sphere_->setColorRGBA(color.x, color.y, color.z, 0.75f);
}

// Defined where SphereSceneNode is complete, as the unique_ptr needs in order to delete it.
ShockWaveShotStrategy::~ShockWaveShotStrategy() = default;

void ShockWaveShotStrategy::update(float dt) {
    const float inner = variable(GameVariables::ShockInRadius);
    const float outer = variable(GameVariables::ShockOutRadius);
    const float lifetime = fireRecord().lifetime;
    // Growth is linear. From 5 to 55 units over 2 s, a frame of 0.1 s adds 50 * 0.1 / 2 = 2.5
    // units.
    radius_ += (outer - inner) * dt / lifetime;
    radiusSquared_ = radius_ * radius_;
    // A wave without a size it can grow to (a lifetime of 0, numbers that are not finite) is over,
    // and so is one whose lifetime, which a peer sends, is negative: it would shrink past its
    // centre and reach ever farther without end.
    if (!std::isfinite(radius_) || !(lifetime > 0.0f)) {
        setExpired();
        return;
    }
    sphere_->moveTo(toArray(shot().getPosition()), radius_);

    const UserPlayer* user = UserPlayer::current();
    const Player* shooter = findPlayerById(fireRecord().shot.playerId);
    // A missing shooter must give the rogue look, since the next line reads the shooter's team
    // only in the other case.
    const bool rogueLook = !shooter || (user && &user->getFlag() == &Flags::Colorblindness);
    const Vec3& color = teamRadarColor(rogueLook ? TeamId::RogueTeam : shooter->getTeam());
    // Opacity falls from 0.75 at the inner radius to 0.25 at the outer one, passing 0.5 halfway.
    sphere_->setColorRGBA(color.x, color.y, color.z, 0.75f - 0.5f * (radius_ - inner) / (outer - inner));

    if (outer <= radius_) setExpired();
}

float ShockWaveShotStrategy::checkHit(const ControlledPlayer& tank, Vec3& position) const {
    const Vec3& at = tank.getPosition();
    const Vec3& centre = shot().getPosition();
    const float dx = at.x - centre.x, dy = at.y - centre.y, dz = at.z - centre.z;
    // Compares squares to avoid a root, and the edge itself counts as a hit. The negation turns a
    // NaN distance into a miss.
    if (!(dx * dx + dy * dy + dz * dz <= radiusSquared_)) return kNoHitTime;
    position = at;
    // Nothing is swept here, so a hit gets this fixed time instead of a computed one.
    return 0.5f;
}

void ShockWaveShotStrategy::addToScene(SceneIndex& scene, bool) { scene.insertMovingSphere(*sphere_); }

void ShockWaveShotStrategy::drawOnRadar() const {
    const Vec3& centre = shot().getPosition();
    beginPrimitive(GL_LINE_LOOP, "ShotStrategy", __LINE__);
    // Twenty points, 18 degrees apart; the line loop joins the last to the first, so the starting
    // point is not repeated.
    for (int i = 0; i < 20; ++i) {
        const float angle = static_cast<float>(i) * kTwoPi / 20.0f;
        glVertex2f(centre.x + radius_ * std::cos(angle), centre.y + radius_ * std::sin(angle));
    }
    endPrimitive("ShotStrategy", __LINE__);
}

} // namespace vorlak
