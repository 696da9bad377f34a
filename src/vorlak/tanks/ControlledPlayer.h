#pragma once

/// A tank that this program drives and simulates itself, one step a frame: the user's tank and
/// the robots.
///
/// Each step moves the tank by its own physics and records the box its hull swept, which the
/// shots' hit tests use. Shot ids carry a salt in their high byte that the tank advances with
/// every shot, so that a late message about an earlier shot in the same slot ends nothing.

#include "base/Ray.h"
#include "base/Timestamp.h"
#include "vorlak/tanks/Player.h"

#include <string_view>

namespace vorlak {

/// An axis-aligned box: the minimum corner, then the maximum corner.
struct MotionBox {
    Vec3 min{0.0f, 0.0f, 0.0f};
    Vec3 max{0.0f, 0.0f, 0.0f};
};

class ControlledPlayer : public Player {
public:
    ControlledPlayer(std::uint8_t id, std::string_view callsign, std::string_view email);

    virtual void blowUp() = 0;
    /// The earliest of the source's shots that hits this tank, earlier than the time given; the
    /// shot and its time are handed back. False when none does.
    virtual bool checkHit(const Player& source, const ShotInstance*& shot, float& time) const = 0;
    virtual void stepFrame(float dt) = 0;
    virtual void stepMotion(float dt) = 0;

    /// One step of the frame: the motion, the swept box, then the rest of the frame's work. A step
    /// covers at least a millisecond: called again sooner, it does nothing, so that a tank never
    /// runs ahead of the clock.
    void update();
    /// The same step at a given frame time; `update` passes the frame's tick.
    void updateAt(const Timestamp& frameTime);
    /// The next shot salt, 1 to 127 then 0, in the high byte of a shot id.
    int nextShotSalt();
    /// From the position before the last step, along the velocity.
    Ray getLastMotion() const;
    const MotionBox& getLastMotionBBox() const { return motionBox_; }

protected:
    const Timestamp& lastUpdateTime() const { return lastUpdateTime_; }

private:
    Timestamp lastUpdateTime_;
    Vec3 lastPosition_{0.0f, 0.0f, 0.0f};
    MotionBox motionBox_;
    int shotSalt_ = 0;
};

} // namespace vorlak
