#pragma once

/// Every tank in a game: the user's own, the robots this program drives, the tanks of other
/// programs that the server relays, and the world-weapon pseudo-player that owns the shots of the
/// world's own weapons.
///
/// A player holds what every tank has: id, team, callsign, scores, the carried flag, the state
/// that travels on the wire, the scene nodes that draw it, and the dead-reckoning base. Dead
/// reckoning runs both ways: a remote tank is moved every frame along the prediction from its last
/// state, and a tank driven here sends its state only when its receivers' prediction from the last
/// sent state would be wrong.

#include "base/Timestamp.h"
#include "base/Vec.h"
#include "network/WireRecords.h"
#include "world/FlagKind.h"
#include "world/Team.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlak {

class SceneIndex;
class ShotInstance;
class SphereSceneNode;
class TankCrossingSceneNode;
class TankSceneNode;

/// The 16-bit status bits of a tank, kept in its state record and sent with it.
namespace PlayerStatus {
inline constexpr std::uint16_t Alive = 0x01;
inline constexpr std::uint16_t Paused = 0x02;
inline constexpr std::uint16_t Exploding = 0x04;
/// The tank passed a teleporter a moment ago.
inline constexpr std::uint16_t Teleporting = 0x08;
/// The carried flag's effect is on: with the Phantom Zone flag, the tank is zoned.
inline constexpr std::uint16_t FlagActive = 0x10;
/// The hull cuts a wall or teleporter plane.
inline constexpr std::uint16_t CrossingWall = 0x20;
inline constexpr std::uint16_t Falling = 0x40;
} // namespace PlayerStatus

/// Who drives a tank; sent in the enter request.
enum class PlayerType : std::int32_t {
    TankPlayer = 0,     ///< a person's tank
    ComputerPlayer = 1, ///< a robot, or the world-weapon pseudo-player
};

/// The player id of the world's own weapons.
inline constexpr std::uint8_t kWorldWeaponId = 253;

/// 0.5 with no games; otherwise w / (w + l) x (1 - 0.5 / sqrt(w + l)), each factor in single
/// precision.
float weightedWinRatio(int wins, int losses);

/// The common rule by which a tank ends one of its shots: the shot in the id's slot (low byte),
/// when it is still flying, its salt (bits 8 to 14) matches the id's, and it ends on a hit when
/// `hit` says it hit a tank. The shot is then set expired and its position handed back.
bool finishSlotShot(ShotInstance* shot, int shotId, bool hit, Vec3& position);

class Player {
public:
    Player(std::uint8_t id, TeamId team, std::string_view callsign, std::string_view email, PlayerType type);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    virtual ~Player();

    // Shots, by slot. The world-weapon player has its own count.
    virtual int getMaxShots() const;
    virtual ShotInstance* getShot(int index) const = 0;
    /// Every shot that is neither expiring nor expired, into this frame's scene.
    virtual void addShotsToScene(SceneIndex& scene, bool colorblind) const;
    virtual void setFlag(const FlagKind& flag);
    virtual void changeScore(int wins, int losses, int teamKills);
    /// Ends the shot whose slot and salt match the id; false when none does. On success the
    /// position receives where it ended.
    virtual bool finishShot(int shotId, bool hit, Vec3& position) = 0;

    // Identity.
    std::uint8_t getId() const { return id_; }
    TeamId getTeam() const { return team_; }
    const char* getCallSign() const { return callsign_.c_str(); }
    const char* getEmailAddress() const { return email_.c_str(); }
    PlayerType getPlayerType() const { return type_; }
    const FlagKind& getFlag() const { return *flag_; }

    // The state.
    std::uint16_t getStatus() const { return static_cast<std::uint16_t>(state_.status); }
    const Vec3& getPosition() const { return state_.position; }
    const Vec3& getVelocity() const { return state_.velocity; }
    /// Radians in [0, 2 pi).
    float getAzimuth() const { return state_.azimuth; }
    float getAngularVelocity() const { return state_.angularVelocity; }
    /// (cos azimuth, sin azimuth, 0).
    const Vec3& getForward() const { return forward_; }
    std::int32_t getStateOrder() const { return state_.order; }
    const PlayerStateRecord& getState() const { return state_; }
    const Timestamp& getExplodeTime() const { return explodeTime_; }
    const Timestamp& getTeleportTime() const { return teleportTime_; }
    int getTeleportFrom() const { return teleportFrom_; }
    int getTeleportTo() const { return teleportTo_; }
    /// 0 with no teleporter near, 1 inside a teleporter's field.
    float teleporterProximity() const { return teleporterProximity_; }

    bool isAlive() const { return hasStatus(PlayerStatus::Alive); }
    bool isPaused() const { return hasStatus(PlayerStatus::Paused); }
    bool isExploding() const { return hasStatus(PlayerStatus::Exploding); }
    bool isTeleporting() const { return hasStatus(PlayerStatus::Teleporting); }
    bool isFlagActive() const { return hasStatus(PlayerStatus::FlagActive); }
    bool isCrossingWall() const { return hasStatus(PlayerStatus::CrossingWall); }
    bool isFalling() const { return hasStatus(PlayerStatus::Falling); }
    bool isNotResponding() const { return notResponding_; }
    bool isAutoPilot() const { return autoPilot_; }
    bool isHunted() const { return hunted_; }

    // Scores.
    std::int16_t getWins() const { return wins_; }
    std::int16_t getLosses() const { return losses_; }
    std::int16_t getTeamKills() const { return teamKills_; }
    /// This player's kills of the user's tank, deaths by it, and team kills between the two.
    std::int16_t getLocalWins() const { return localWins_; }
    std::int16_t getLocalLosses() const { return localLosses_; }
    std::int16_t getLocalTeamKills() const { return localTeamKills_; }
    /// Wins minus losses.
    std::int16_t getScore() const;
    std::int16_t getWinRatioPercent() const;
    void changeLocalScore(int wins, int losses, int teamKills);

    // Changes.
    void setStatus(std::uint16_t status);
    void setVelocity(const Vec3& velocity);
    void setAngularVelocity(float angularVelocity);
    void setAutoPilot(bool autoPilot) { autoPilot_ = autoPilot; }
    void setHunted(bool hunted) { hunted_ = hunted; }
    /// Stores the team and colours the tank for it.
    void changeTeam(TeamId team);
    /// Stores the position and the azimuth wrapped into [0, 2 pi), and the teleporter proximity.
    void move(const Vec3& position, float azimuth);
    /// Only while alive: starts the explosion (exploding and falling, no longer alive or paused).
    void setExplode(const Timestamp& time);
    /// Only while alive: records the teleport and sets the teleporting bit.
    void setTeleport(const Timestamp& time, int fromFace, int toFace);
    /// Ends the shot and, when asked and it ended, shows a shot explosion where it did.
    void endShot(int shotId, bool hit, bool showExplosion);

    // Sizes by carried flag.
    /// `_tankRadius`, scaled by the Obesity, Tiny or Thief factor.
    float getRadius() const;
    /// Where shots leave the barrel.
    Vec3 getMuzzle() const;
    bool isEnemy(const Player& other) const;

    // Dead reckoning; all times are frame times.
    void setPredictionBase();
    /// The position, azimuth and velocity predicted for this frame; false once the base is older
    /// than `_notRespondingTime`.
    bool getPrediction(Vec3& position, float& azimuth, Vec3& velocity);
    /// Moves a remote tank along its prediction; a fall stops at the floor.
    void applyPrediction();
    /// For a tank driven here: whether its receivers' prediction is off and its state must go out.
    bool isPredictionStale();
    /// Takes the state as the new base and writes it with the next order number.
    WireWriter& packState(WireWriter& out);
    /// Reads a state record and takes it as the new base; a short record changes nothing.
    WireReader& unpackState(WireReader& in);

    // Drawing.
    /// The alpha of a tank driven elsewhere, taken every frame: 0.25 while zoned, else fading as
    /// the tank nears a teleporter's field. From the first call on, the colour step keeps it.
    void updateTankTransparency();
    /// The colour, material and picture of a tank of the team. The alpha is the transparency
    /// step's; a tank that never takes that step (the user's own) is opaque, half while zoned.
    void updateTankColor(TeamId team);
    /// The tank, its wall crossing and its pause bubble into this frame's scene, looking like a
    /// tank of the given team.
    void addPlayerToScene(SceneIndex& scene, TeamId colorTeam, bool showCrossing);
    void setBodyHidden(bool hidden);
    void setFullyHidden(bool hidden);
    /// Null for the world-weapon player.
    TankSceneNode* getTankNode() const { return tankNode_.get(); }
    TankCrossingSceneNode* getCrossingNode() const { return crossingNode_.get(); }
    SphereSceneNode* getPausedSphere() const { return pausedSphere_.get(); }
    /// The colour last handed to the tank node.
    const Vec4& getColor() const { return color_; }

protected:
    bool hasStatus(std::uint16_t bit) const { return (getStatus() & bit) != 0; }
    PlayerStateRecord& state() { return state_; }

private:
    /// The streaks and the clip plane of a tank whose hull cuts a wall or a teleporter.
    void addWallCrossing(SceneIndex& scene, bool showCrossing);

    bool notResponding_ = false;
    bool autoPilot_ = false;
    bool hunted_ = false;
    std::uint8_t id_;
    std::unique_ptr<TankSceneNode> tankNode_;
    std::unique_ptr<TankCrossingSceneNode> crossingNode_;
    std::unique_ptr<SphereSceneNode> pausedSphere_;
    Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
    /// The alpha of the last transparency step; none before the first.
    std::optional<float> fadeAlpha_;
    TeamId team_;
    std::string callsign_;
    std::string email_;
    PlayerType type_;
    const FlagKind* flag_ = &Flags::Null;
    Timestamp explodeTime_;
    Timestamp teleportTime_;
    std::int16_t teleportFrom_ = 0;
    std::int16_t teleportTo_ = 0;
    float teleporterProximity_ = 0.0f;
    std::int16_t wins_ = 0;
    std::int16_t losses_ = 0;
    std::int16_t teamKills_ = 0;
    std::int16_t localWins_ = 0;
    std::int16_t localLosses_ = 0;
    std::int16_t localTeamKills_ = 0;
    PlayerStateRecord state_;
    Vec3 forward_{1.0f, 0.0f, 0.0f};
    Timestamp baseTime_;
    Timestamp lastPredictionTime_;
    std::int32_t baseStatus_ = 0;
    Vec3 basePosition_{0.0f, 0.0f, 0.0f};
    float baseSpeed_ = 0.0f;
    float baseVerticalSpeed_ = 0.0f;
    float baseAzimuth_ = 0.0f;
    float baseTravelDirection_ = 0.0f;
    float baseTurnRate_ = 0.0f;
};

} // namespace vorlak
