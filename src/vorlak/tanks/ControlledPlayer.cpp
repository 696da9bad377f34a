#include "vorlak/tanks/ControlledPlayer.h"

#include "config/VariableCache.h"

namespace vorlak {

namespace {

/// The shortest step a tank takes, in seconds.
constexpr float kMinimumStep = 0.001f;

} // namespace

ControlledPlayer::ControlledPlayer(std::uint8_t id, std::string_view callsign, std::string_view email)
    : Player(id, TeamId::RogueTeam, callsign, email, PlayerType::TankPlayer),
      lastUpdateTime_(Timestamp::getTick()) {}

void ControlledPlayer::update() { updateAt(Timestamp::getTick()); }

void ControlledPlayer::updateAt(const Timestamp& frameTime) {
    // Stepping less than a millisecond at a time would move the tank faster than the clock: the
    // time carries over to the next call instead.
    const float dt = frameTime - lastUpdateTime_;
    if (dt < kMinimumStep) return;
    lastPosition_ = getPosition();
    lastUpdateTime_ = frameTime;

    stepMotion(dt);

    // The box from the new position to where the velocity takes it in another step, widened by
    // the hull's radius and raised by its height.
    const Vec3& position = getPosition();
    const Vec3& velocity = getVelocity();
    motionBox_.min = position;
    motionBox_.max = position;
    for (int axis = 0; axis < 3; ++axis) {
        if (velocity[axis] > 0.0f)
            motionBox_.max[axis] += dt * velocity[axis];
        else
            motionBox_.min[axis] += dt * velocity[axis];
    }
    const float radius = getRadius();
    motionBox_.min.x -= radius;
    motionBox_.max.x += radius;
    motionBox_.min.y -= radius;
    motionBox_.max.y += radius;
    motionBox_.max.z += VariableCache::tankHeight;

    stepFrame(dt);
}

int ControlledPlayer::nextShotSalt() {
    shotSalt_ = (shotSalt_ + 1) & 0x7f;
    return shotSalt_ * 256;
}

Ray ControlledPlayer::getLastMotion() const { return Ray(lastPosition_, getVelocity()); }

} // namespace vorlak
