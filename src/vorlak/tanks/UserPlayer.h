#pragma once

/// The user's own tank: its physics (driving, collisions and sliding, falling, jumping,
/// teleporting), its explosion and restart, its shots, its bad-flag limits with the antidote, its
/// pause, and the sound listener that follows it.
///
/// Robots derive from it and replace its driving. The process-wide user's tank is
/// `UserPlayer::current`, null between games.

#include "base/Timestamp.h"
#include "vorlak/tanks/ControlledPlayer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace vorlak {

class FlagSceneNode;
class LocalShotInstance;
class Obstacle;
class ServerLink;

/// Where a tank driven here is.
enum class TankLocation : std::int32_t {
    Dead = 0,       ///< not in play; does not move
    Exploding = 1,  ///< flies and falls, passes through buildings
    OnGround = 2,   ///< on the ground, or at the bottom of a burrow
    InBuilding = 3, ///< inside a building it may pass through
    OnBuilding = 4, ///< on top of a building
    InAir = 5,      ///< jumping or falling
};

/// Whether the tank can fire; the heads-up display shows it.
enum class FiringStatus : std::int32_t {
    Deceased = 0,
    Ready = 1,
    Loading = 2,
    Sealed = 3,
    Zoned = 4,
};

class UserPlayer : public ControlledPlayer {
public:
    UserPlayer(std::uint8_t id, std::string_view callsign, std::string_view email);
    ~UserPlayer() override;

    static UserPlayer* current();
    static void setCurrent(UserPlayer* tank);

    // Player and ControlledPlayer.
    ShotInstance* getShot(int index) const override;
    void setFlag(const FlagKind& flag) override;
    void changeScore(int wins, int losses, int teamKills) override;
    bool finishShot(int shotId, bool hit, Vec3& position) override;
    void blowUp() override;
    bool checkHit(const Player& source, const ShotInstance*& shot, float& time) const override;
    void stepFrame(float dt) override;
    void stepMotion(float dt) override;

    // Driving.
    /// A fraction of `_tankSpeed`, -0.5 to 1, changed by the carried flag.
    void requestSpeed(float fraction);
    /// A fraction of `_tankAngVel`, -1 (right) to 1 (left), changed by the carried flag.
    void requestTurnRate(float fraction);
    void limitAcceleration(float dt, float& speed, float& turnRate);
    void jump();
    /// Whether a shot left.
    bool fire();
    void setPause(bool on);
    /// The spawn the server ordered.
    void restart(const Vec3& position, float azimuth);
    void placeAntidote(SceneIndex& scene);

    // Obstacles, with the hull scaled by the carried flag.
    const Obstacle* blockingObstacle(const Vec3& position, float azimuth, bool phased, bool& blocked) const;
    const Obstacle* blockingObstacleWhileMoving(const Vec3& oldPosition, float oldAzimuth,
                                                const Vec3& newPosition, float newAzimuth, bool phased,
                                                bool& blocked) const;
    /// The normal of the obstacle's face between the free pose and the blocked pose; false when it
    /// gives none.
    bool blockingNormal(const Obstacle& obstacle, const Vec3& freePosition, float freeAzimuth,
                        const Vec3& blockedPosition, float blockedAzimuth, Vec3& normal) const;

    // Firing.
    /// Seconds until the tank can fire; 0 when it can.
    float getReloadTime() const;
    /// No shot before this many seconds from now.
    void startReload(float seconds);
    FiringStatus firingState() const { return firingStatus_; }

    // What the display, the commands and the robots read.
    float flagDropTimeLeft() const { return flagTimeLeft_; }
    int flagDropWinsLeft() const { return flagWinsLeft_; }
    /// Where the antidote flag stands, or null without one.
    const Vec3* antidotePosition() const;
    TankLocation getLocation() const { return location_; }
    const Obstacle* getContainingBuilding() const { return containingBuilding_; }
    Player* getTarget() const { return target_; }
    void setTarget(Player* target) { target_ = target; }
    Player* getNemesis() const { return nemesis_; }
    /// Remembered only for a person's tank, or none.
    void rememberNemesis(Player* player);
    Player* getRecipient() const { return recipient_; }
    /// Taken only for a player below id 244, or none.
    void chooseRecipient(Player* player);
    bool isSpawnRequested() const { return spawnRequested_; }
    void setSpawnRequested(bool requested) { spawnRequested_ = requested; }

    // Keyboard driving.
    bool isKeyboardDriving() const { return keyboardDriving_; }
    void setKeyboardDriving(bool on) { keyboardDriving_ = on; }
    float getKeyTurn() const { return keyTurn_; }
    void setKeyTurn(float turn) { keyTurn_ = turn; }
    float getKeyDrive() const { return keyDrive_; }
    void setKeyDrive(float drive) { keyDrive_ = drive; }
    int getDrivingKey() const { return drivingKey_; }
    bool isDrivingKeyHeld() const { return drivingKeyHeld_; }
    void setDrivingKey(int key, bool held) {
        drivingKey_ = key;
        drivingKeyHeld_ = held;
    }
    void clearKeyMotion() { setDrivingKey(0, false); }

    // What robots change.
    void setPlaysSounds(bool plays) { playsSounds_ = plays; }
    bool playsSounds() const { return playsSounds_; }
    void setLink(ServerLink* link) { link_ = link; }
    ServerLink* getLink() const { return link_; }

protected:
    float getDesiredSpeed() const { return desiredSpeed_; }
    float getDesiredTurnRate() const { return desiredTurnRate_; }

private:
    /// The hull's half sizes, changed by the carried flag.
    struct HullSize {
        float halfLength;
        float halfWidth;
    };
    /// The working values of one motion step.
    struct MotionStep;

    HullSize hullSize() const;
    /// Whether an obstacle that the hull overlaps stops the tank.
    bool isBlockedBy(const Obstacle* obstacle, bool phased) const;
    /// The lowest the tank goes: the burrow depth with Burrow, else the ground.
    float floorLevel() const;
    bool isZoned() const;
    void dropFlag();
    void placeAntidoteFlag();

    // The steps of stepMotion, in order.
    void chooseStepVelocity(MotionStep& step);
    void unstick(MotionStep& step);
    /// Up to four passes, each moving the tank as far as it is free and then landing it on what
    /// it struck or sliding it along the face.
    void moveWithCollisions(MotionStep& step);
    void settleLocation(MotionStep& step);
    void updateWallCrossing(const MotionStep& step);
    void passTeleporter(MotionStep& step);
    void playMotionEffects(const MotionStep& step) const;
    void updateFallingAndFiring(const MotionStep& step);
    void checkAntidote(const MotionStep& step);
    void followWithListener(const MotionStep& step) const;

    // The steps of one collision pass, in order.
    /// Moves the tank for all the time left; false when an obstacle blocks that move.
    bool moveFreely(MotionStep& step, const Vec3& startPosition, float startAzimuth);
    /// Backs the tank up to the last moment of the pass at which it is still free, found by
    /// bisection, and keeps the blocked pose nearest it.
    void backUpToFreeMoment(MotionStep& step, const Vec3& startPosition, float startAzimuth) const;
    /// Below the floor the tank rises back out.
    static void riseFromBelowFloor(MotionStep& step);
    /// The normal of the face struck between the free pose and the blocked one.
    Vec3 struckFaceNormal(const MotionStep& step) const;
    /// Struck from above, the tank lands on top; false when the face was struck from the side.
    bool landOnTop(MotionStep& step, const Vec3& normal);
    /// Struck from the side, the velocity into the face is taken away and the tank is nudged off
    /// the face.
    static void slideAlongFace(MotionStep& step, const Vec3& normal);

    std::vector<std::unique_ptr<LocalShotInstance>> shots_;
    bool playsSounds_ = true;
    ServerLink* link_ = nullptr;
    TankLocation location_ = TankLocation::Dead;
    FiringStatus firingStatus_ = FiringStatus::Deceased;
    Timestamp reloadHoldOff_;
    float flagTimeLeft_ = 0.0f;
    int flagWinsLeft_ = 0;
    Vec3 antidotePosition_{0.0f, 0.0f, 0.0f};
    std::unique_ptr<FlagSceneNode> antidoteNode_;
    float desiredSpeed_ = 0.0f;
    float desiredTurnRate_ = 0.0f;
    float lastSpeed_ = 0.0f;
    const Obstacle* containingBuilding_ = nullptr;
    Vec4 crossingPlane_{0.0f, 0.0f, 0.0f, 0.0f};
    bool anyShotLive_ = false;
    Player* target_ = nullptr;
    Player* nemesis_ = nullptr;
    Player* recipient_ = nullptr;
    bool keyboardDriving_ = false;
    float keyTurn_ = 0.0f;
    float keyDrive_ = 0.0f;
    int drivingKey_ = 0;
    bool drivingKeyHeld_ = false;
    int stuckCount_ = 0;
    bool spawnRequested_ = false;
    /// When this pause began, in real time; each tank has its own, so that a robot driving on
    /// does not restart the user's.
    bool pauseClockRunning_ = false;
    Timestamp pauseStart_;
};

} // namespace vorlak
