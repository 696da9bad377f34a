/*
 * Keeps a tank's state, scores and scene nodes, and predicts its motion between state updates.
 * Packing or unpacking a state sets a prediction base, from which getPrediction extrapolates.
 * applyPrediction moves the tank to the result, while isPredictionStale compares the result with
 * the actual state to decide whether a new update is due. Drawing then places the nodes at the
 * current state and picks size, colour, clip plane and explosion progress. The world weapon's
 * player has no nodes, so code that touches them checks for null first.
 */
#include "vorlak/tanks/Player.h"

#include "base/Angles.h"
#include "config/GameVariables.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/TankCrossingSceneNode.h"
#include "geometry/TankSceneNode.h"
#include "geometry/effects/SphereSceneNode.h"
#include "ogl/Material.h"
#include "ogl/TextureLibrary.h"
#include "render/SceneIndex.h"
#include "vorlak/play/GameWorld.h"
#include "vorlak/play/MessagePosting.h"
#include "vorlak/shots/ShotInstance.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorlak {

namespace {

/// The callsign and the e-mail text keep at most this many characters.
constexpr std::size_t kCallsignLength = 31;
constexpr std::size_t kEmailLength = 127;
/// The status bits whose change is sent at once: alive, paused and falling.
constexpr std::uint16_t kUrgentStatusBits =
    PlayerStatus::Alive | PlayerStatus::Paused | PlayerStatus::Falling;
/// An exploding tank this close to the ground is no longer drawn.
constexpr float kExplosionGroundHeight = 0.000001f;

float gameVariable(std::string_view name) { return VariableDatabase::instance().eval(name); }

/// Like the fixed-size text fields of the wire: up to the first NUL, at most so many characters.
std::string boundedText(std::string_view text, std::size_t length) {
    // Without a NUL, find returns npos, which exceeds any limit, so the limit wins: a callsign of
    // 40 characters keeps its first 31.
    const std::size_t end = std::min(text.find('\0'), length);
    return std::string(text.substr(0, std::min(end, text.size())));
}

/// The factor by which the Obesity, Tiny and Thief flags scale a tank; 1 for every other kind.
float sizeFactor(const FlagKind& flag) {
    // Flag kinds are compared by address, so each kind must exist as one shared object; a copy
    // would match nothing and get factor 1.
    if (&flag == &Flags::Obesity) return gameVariable(GameVariables::ObeseFactor);
    if (&flag == &Flags::Tiny) return gameVariable(GameVariables::TinyFactor);
    if (&flag == &Flags::Thief) return gameVariable(GameVariables::ThiefTinyFactor);
    return 1.0f;
}

bool worldIsRabbitChase() {
    const GameWorld* world = GameWorld::getWorld();
    return world != nullptr && world->isRabbitChase();
}

// The height at which a falling tank counts as landed. Burrow has its own, so that a dug-in tank
// isn't lifted back to the ground at 0.
float floorHeight(const FlagKind& flag) {
    return &flag == &Flags::Burrow ? gameVariable(GameVariables::BurrowDepth) : 0.0f;
}

} // namespace

float weightedWinRatio(int wins, int losses) {
    const int games = wins + losses;
    if (games == 0) return 0.5f;
    const float share = static_cast<float>(static_cast<double>(wins) / static_cast<double>(games));
    const float confidence = static_cast<float>(1.0 - 0.5 / std::sqrt(static_cast<double>(games)));
    return share * confidence;
}

// Ends the shot in a slot if the id still means that shot, and writes the position only when it
// returns true. For example, id 1282 (salt 5, slot 2) doesn't end a shot with id 1538 (salt 6,
// slot 2).
bool finishSlotShot(ShotInstance* shot, int shotId, bool hit, Vec3& position) {
    if (shotId == -1 || shot == nullptr) return false;
    if (shot->isExpired() || shot->isExpiring()) return false;
    if (((shotId >> 8) & 0x7f) != ((shot->getShotId() >> 8) & 0x7f)) return false;
    // A shot that survives hits goes on flying; it can still be ended by a message that isn't a
    // hit.
    if (hit && !shot->endsOnHit()) return false;
    position = shot->getPosition();
    shot->setExpired();
    return true;
}

Player::Player(std::uint8_t id, TeamId team, std::string_view callsign, std::string_view email,
               PlayerType type)
    : id_(id), team_(team), callsign_(boundedText(callsign, kCallsignLength)),
      email_(boundedText(email, kEmailLength)), type_(type) {
    // The state and the forward vector must be set before the nodes below are built from them.
    move(Vec3(0.0f, 0.0f, 0.0f), 0.0f);
    setVelocity(Vec3(0.0f, 0.0f, 0.0f));
    setAngularVelocity(0.0f);
    setPredictionBase();
    // The world weapon fires shots but has no tank to draw, so its node pointers stay null.
    if (id_ == kWorldWeaponId) return;
    tankNode_ = std::make_unique<TankSceneNode>(toArray(state_.position), toArray(forward_));
    crossingNode_ = std::make_unique<TankCrossingSceneNode>(*tankNode_);
    // Repeated although team_ is already set: the colouring does nothing until the tank node
    // exists.
    changeTeam(team);
    pausedSphere_ =
        std::make_unique<SphereSceneNode>(toArray(state_.position), 1.5f * VariableCache::tankRadius);
    pausedSphere_->setColorRGBA(0.0f, 0.0f, 0.0f, 0.5f);
}

// Defaulted here, where the scene node types are complete, as deleting them through unique_ptr
// requires.
Player::~Player() = default;

int Player::getMaxShots() const {
    const GameWorld* world = GameWorld::getWorld();
    return world != nullptr ? world->getMaxShots() : 0;
}

void Player::addShotsToScene(SceneIndex& scene, bool colorblind) const {
    const int count = getMaxShots();
    for (int i = 0; i < count; ++i) {
        // A slot may be empty, and an ended shot can stay in its slot, so both cases are skipped.
        ShotInstance* shot = getShot(i);
        if (shot != nullptr && !shot->isExpiring() && !shot->isExpired()) shot->addToScene(scene, colorblind);
    }
}

void Player::setFlag(const FlagKind& flag) { flag_ = &flag; }

void Player::changeScore(int wins, int losses, int teamKills) {
    wins_ = static_cast<std::int16_t>(wins_ + wins);
    losses_ = static_cast<std::int16_t>(losses_ + losses);
    teamKills_ = static_cast<std::int16_t>(teamKills_ + teamKills);
}

std::int16_t Player::getScore() const { return static_cast<std::int16_t>(wins_ - losses_); }

std::int16_t Player::getWinRatioPercent() const {
    // 3 wins and 1 loss show as 56, the fraction being cut off; a player without games shows 50.
    const float percent = 100.0f * weightedWinRatio(wins_, losses_);
    // A negative count of games (the server sends any scores) gives no ratio at all.
    if (!std::isfinite(percent)) return 0;
    return static_cast<std::int16_t>(truncateToInt32(percent));
}

void Player::changeLocalScore(int wins, int losses, int teamKills) {
    localWins_ = static_cast<std::int16_t>(localWins_ + wins);
    localLosses_ = static_cast<std::int16_t>(localLosses_ + losses);
    localTeamKills_ = static_cast<std::int16_t>(localTeamKills_ + teamKills);
}

void Player::setStatus(std::uint16_t status) { state_.status = static_cast<std::int16_t>(status); }

void Player::setVelocity(const Vec3& velocity) { state_.velocity = velocity; }

void Player::setAngularVelocity(float angularVelocity) { state_.angularVelocity = angularVelocity; }

void Player::changeTeam(TeamId team) {
    team_ = team;
    updateTankColor(team);
}

// Sets position and heading together with the values derived from them, the forward vector and the
// teleporter proximity, so other code should not write the state's position or azimuth directly.
// Headings are wrapped by a full turn: -0.5 becomes about 5.78 and 7.0 about 0.72. Without a world
// the proximity keeps its last value.
void Player::move(const Vec3& position, float azimuth) {
    state_.position = position;
    if (azimuth < 0.0f)
        azimuth = kTwoPi - std::fmod(-azimuth, kTwoPi);
    else if (azimuth >= kTwoPi)
        azimuth = std::fmod(azimuth, kTwoPi);
    state_.azimuth = azimuth;
    forward_ = Vec3(std::cos(azimuth), std::sin(azimuth), 0.0f);
    if (const GameWorld* world = GameWorld::getWorld())
        teleporterProximity_ = world->teleporterProximity(position, VariableCache::tankRadius);
}

void Player::setExplode(const Timestamp& time) {
    // A tank that is already exploding is no longer alive, so a second call can't restart the
    // explosion's clock.
    if (!isAlive()) return;
    explodeTime_ = time;
    // Falling is set so that prediction carries the wreck along a ballistic path; with Alive
    // cleared, it also stops turning.
    setStatus(static_cast<std::uint16_t>((getStatus() | PlayerStatus::Exploding | PlayerStatus::Falling) &
                                         ~(PlayerStatus::Alive | PlayerStatus::Paused)));
}

void Player::setTeleport(const Timestamp& time, int fromFace, int toFace) {
    if (!isAlive()) return;
    teleportTime_ = time;
    teleportFrom_ = static_cast<std::int16_t>(fromFace);
    teleportTo_ = static_cast<std::int16_t>(toFace);
    setStatus(getStatus() | PlayerStatus::Teleporting);
}

void Player::endShot(int shotId, bool hit, bool showExplosion) {
    Vec3 position(0.0f, 0.0f, 0.0f);
    // The position is meaningful only if finishShot reports that it ended the shot, so the order
    // of the two conditions matters.
    if (finishShot(shotId, hit, position) && showExplosion) spawnShotExplosion(position);
}

float Player::getRadius() const { return VariableCache::tankRadius * sizeFactor(*flag_); }

Vec3 Player::getMuzzle() const {
    // The size flags scale the forward distance but not the height. NetPlayer::addShot subtracts
    // the same offset to find the tank from its shot, so the two calculations must stay in step.
    const float front = gameVariable(GameVariables::MuzzleFront) * sizeFactor(*flag_);
    Vec3 muzzle = state_.position + front * forward_;
    muzzle.z += gameVariable(GameVariables::MuzzleHeight);
    return muzzle;
}

bool Player::isEnemy(const Player& other) const {
    if (team_ != other.team_) return true;
    // Rogues fight each other, except in a rabbit chase, where two rogues are on the same side.
    // Members of different teams are always enemies.
    if (team_ != TeamId::RogueTeam) return false;
    return !worldIsRabbitChase();
}

// Takes the current state as the start of extrapolation. Both times get the same tick, so the
// first prediction afterwards begins with zero time already covered.
void Player::setPredictionBase() {
    baseTime_ = lastPredictionTime_ = Timestamp::getTick();
    baseStatus_ = state_.status;
    basePosition_ = state_.position;
    const Vec3& v = state_.velocity;
    baseSpeed_ = std::hypot(v.x, v.y);
    // A negative speed marks a tank moving against its heading: at azimuth 0 with velocity (-10,
    // 0) the speed is -10 and the travel direction pi. Straight motion therefore uses the absolute
    // speed with the travel direction, and turning motion the signed speed with the heading.
    if (std::cos(state_.azimuth) * v.x + std::sin(state_.azimuth) * v.y < 0.0f) baseSpeed_ = -baseSpeed_;
    baseTravelDirection_ = baseSpeed_ != 0.0f ? std::atan2(v.y, v.x) : 0.0f;
    baseVerticalSpeed_ = v.z;
    baseAzimuth_ = state_.azimuth;
    baseTurnRate_ = state_.angularVelocity;
}

// Extrapolates from the base to now and returns false once the base is at least NotRespondingTime
// old. It isn't a pure query: each call advances the last prediction time and, during a fall, the
// base height and vertical speed.
bool Player::getPrediction(Vec3& position, float& azimuth, Vec3& velocity) {
    // Must be read before the next line overwrites the time. The difference t - t0 is then the
    // interval since the previous prediction, which the fall needs so that no time is counted
    // twice.
    const float t0 = lastPredictionTime_ - baseTime_;
    lastPredictionTime_ = Timestamp::getTick();
    const float t = lastPredictionTime_ - baseTime_;
    const float speed = std::fabs(baseSpeed_);
    const float travelX = std::cos(baseTravelDirection_);
    const float travelY = std::sin(baseTravelDirection_);

    if ((baseStatus_ & PlayerStatus::Paused) != 0) {
        // The tank stands still while paused, but the velocity it had is still reported.
        position = basePosition_;
        azimuth = baseAzimuth_;
        velocity.x = speed * travelX;
        velocity.y = speed * travelY;
    } else if ((baseStatus_ & PlayerStatus::Falling) != 0) {
        velocity.x = speed * travelX;
        velocity.y = speed * travelY;
        // Horizontal motion is recomputed from the base with the whole time t, unlike the height,
        // which accumulates call by call.
        position.x = basePosition_.x + t * velocity.x;
        position.y = basePosition_.y + t * velocity.y;
        azimuth = (baseStatus_ & PlayerStatus::Alive) != 0 ? baseAzimuth_ + t * baseTurnRate_ : baseAzimuth_;
        // The fall is integrated from one prediction to the next and kept in the base.
        baseVerticalSpeed_ += gameVariable(GameVariables::Gravity) * (t - t0);
        // Uses the speed just updated: from rest, with a gravity of -10 and a step of 0.1, the
        // speed becomes -1 and the height drops by 0.1.
        basePosition_.z += (t - t0) * baseVerticalSpeed_;
    } else {
        azimuth = baseAzimuth_ + t * baseTurnRate_;
        // Straight motion needs its own case, because the arc's radius divides by the turn rate.
        if (baseTurnRate_ == 0.0f) {
            velocity.x = speed * travelX;
            velocity.y = speed * travelY;
            position.x = basePosition_.x + t * velocity.x;
            position.y = basePosition_.y + t * velocity.y;
        } else {
            // Along the arc; the velocity is that of the heading at the previous prediction.
            const float heading = baseAzimuth_ + t0 * baseTurnRate_;
            velocity.x = baseSpeed_ * std::cos(heading);
            velocity.y = baseSpeed_ * std::sin(heading);
            // Speed 10 and turn rate 2 give radius 5. From azimuth 0, after a quarter turn, the
            // angle goes from -pi/2 to 0 and the tank has moved by (5, 5). A reversing tank gets a
            // negative radius, which traces the arc backwards.
            const float radius = baseSpeed_ / baseTurnRate_;
            const float startAngle = baseAzimuth_ - kHalfPi;
            const float angle = startAngle + t * baseTurnRate_;
            position.x = basePosition_.x + radius * (std::cos(angle) - std::cos(startAngle));
            position.y = basePosition_.y + radius * (std::sin(angle) - std::sin(startAngle));
        }
    }
    velocity.z = baseVerticalSpeed_;
    position.z = basePosition_.z;
    return gameVariable(GameVariables::NotRespondingTime) > t;
}

void Player::applyPrediction() {
    if (!isAlive() && !isExploding()) return;
    Vec3 position(0.0f, 0.0f, 0.0f);
    Vec3 velocity(0.0f, 0.0f, 0.0f);
    float azimuth = 0.0f;
    // The prediction must stay on the left of the &&: it fills the three outputs, which an
    // exploding tank needs too. Only a living tank is marked as not responding.
    notResponding_ = !getPrediction(position, azimuth, velocity) && isAlive();
    const float floor = floorHeight(*flag_);
    if (position.z < floor) {
        // Landed: from now on the tank is predicted on the ground, heading where it points.
        position.z = floor;
        velocity.z = 0.0f;
        // Only the base leaves the fall; the status in state_ stays as received. The base height
        // isn't raised either, so this clamp keeps catching the tank on later calls until a new
        // base is set.
        baseStatus_ &= ~static_cast<std::int32_t>(PlayerStatus::Falling);
        baseVerticalSpeed_ = 0.0f;
        baseTravelDirection_ = baseAzimuth_;
    }
    move(position, azimuth);
    setVelocity(velocity);
}

// Tells whether an update should be sent, testing the most pressing reasons first. Changed urgent
// bits, an age of one second and a predicted landing bypass the throttle; plain drift in position
// or heading has to wait for it.
bool Player::isPredictionStale() {
    // The exclusive or leaves the bits that differ, so pausing or dying triggers an update even
    // right after the last one. This precedes the test for life, or a death would go unsent.
    if (((state_.status ^ baseStatus_) & kUrgentStatusBits) != 0) return true;
    if (!isAlive()) return false;
    const float age = Timestamp::getTick() - baseTime_;
    if (age >= 1.0f) return true;

    Vec3 position(0.0f, 0.0f, 0.0f);
    Vec3 velocity(0.0f, 0.0f, 0.0f);
    float azimuth = 0.0f;
    getPrediction(position, azimuth, velocity);
    if (position.z < floorHeight(*flag_)) return true;

    // A rate of 30 allows a drift update about every 0.033 seconds. The rate is truncated first,
    // so 0.5 becomes 0, which like a negative value means no throttle and avoids a division by
    // zero.
    const std::int32_t rate = truncateToInt32(gameVariable(GameVariables::UpdateThrottleRate));
    const float minimumInterval = rate > 0 ? 1.0f / static_cast<float>(rate) : 0.0f;
    if (age < minimumInterval) return false;

    const float tolerance = gameVariable(GameVariables::PositionTolerance);
    const Vec3& actual = state_.position;
    // Each axis is tested on its own, so the tolerance describes a box around the prediction and
    // not a sphere.
    if (std::fabs(actual.x - position.x) > tolerance || std::fabs(actual.y - position.y) > tolerance ||
        std::fabs(actual.z - position.z) > tolerance)
        return true;
    // Not wrapped: a heading that crosses 0 or 2 pi sends an update.
    return std::fabs(state_.azimuth - azimuth) > gameVariable(GameVariables::AngleTolerance);
}

WireWriter& Player::packState(WireWriter& out) {
    // The base is set to the very state being sent, so that isPredictionStale measures the drift
    // from what receivers extrapolate.
    setPredictionBase();
    return state_.pack(out);
}

WireReader& Player::unpackState(WireReader& in) {
    state_.unpack(in);
    // After a failed read the old base stays in force, and prediction goes on from the last good
    // state.
    if (in.ok()) setPredictionBase();
    return in;
}

void Player::updateTankTransparency() {
    float alpha = 0.25f;
    if (flag_ != &Flags::PhantomZone || !isFlagActive()) {
        const GameWorld* world = GameWorld::getWorld();
        teleporterProximity_ =
            world != nullptr ? world->teleporterProximity(state_.position, VariableCache::tankRadius) : 0.0f;
        // Fades the tank near a teleporter: proximity 0 gives 1, 0.5 gives 0.625 and 1 gives 0.25,
        // the same value an active Phantom Zone flag gets everywhere.
        alpha = 1.0f - 0.75f * teleporterProximity_;
    }
    // Remembered because updateTankColor rebuilds the colour each time the tank is drawn and would
    // otherwise lose the fade.
    fadeAlpha_ = alpha;
    color_.a = alpha;
    if (tankNode_) tankNode_->setColorArray(&color_.r);
}

void Player::updateTankColor(TeamId team) {
    if (!tankNode_) return;
    auto& variables = VariableDatabase::instance();
    const float shininess = team == TeamId::RabbitTeam ? 100.0f : 20.0f;
    const bool hunter = worldIsRabbitChase() && team != TeamId::RabbitTeam;
    // The picture is looked up only while textures are on: the library needs a GL context.
    Texture texture;
    if (variables.isTrue("texture")) {
        const std::string name = (hunter ? variables.get("hunterTeamPrefix") : teamImagePrefix(team)) +
                                 variables.get("tankTexture");
        if (const Texture* found = TextureLibrary::instance().getTexture(name, false)) texture = *found;
    }
    const bool textured = texture.isValid();

    Vec3 rgb(1.0f, 1.0f, 1.0f);
    // The team or hunter colour is a fallback for a tank without a valid texture; a textured one
    // stays white.
    if (!textured) rgb = hunter ? Vec3(1.0f, 0.5f, 0.0f) : teamTankColor(team);
    const bool zoned = flag_ == &Flags::PhantomZone && isFlagActive();
    // The stored fade takes precedence once there is one. Until then an active Phantom Zone flag
    // gives 0.5 and everything else 1.
    color_ = Vec4(rgb, fadeAlpha_.value_or(zoned ? 0.5f : 1.0f));
    tankNode_->setColorArray(&color_.r);
    tankNode_->setMaterial(Material({0.1f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f}, shininess));
    tankNode_->setTexture(texture);
}

void Player::addPlayerToScene(SceneIndex& scene, TeamId colorTeam, bool showCrossing) {
    if (!tankNode_ || (!isAlive() && !isExploding())) return;
    tankNode_->moveTo(toArray(state_.position), toArray(forward_));
    updateTankColor(colorTeam);

    // The node is reused from frame to frame, so size, explosion progress and clip plane are set
    // anew here; otherwise a tank that dropped its flag or came back to life would keep its old
    // look.
    if (isAlive()) {
        if (flag_ == &Flags::Obesity)
            tankNode_->useObeseSize();
        else if (flag_ == &Flags::Tiny)
            tankNode_->useTinySize();
        else if (flag_ == &Flags::Narrow)
            tankNode_->useNarrowSize();
        else if (flag_ == &Flags::Thief)
            tankNode_->useThiefSize();
        else
            tankNode_->useNormalSize();
        tankNode_->setExplosionProgress(0.0f);
        scene.insertMoving(*tankNode_);

        if (isCrossingWall()) {
            addWallCrossing(scene, showCrossing);
        } else if (flag_ == &Flags::Burrow && state_.position.z < 0.0f) {
            // Only what is above the ground is drawn.
            static constexpr float kGroundPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
            tankNode_->setClipPlane(kGroundPlane);
        } else {
            // Removes the plane left from an earlier frame in which the tank was in a wall or
            // below ground.
            tankNode_->setClipPlane(nullptr);
        }
    } else if (state_.position.z > kExplosionGroundHeight) {
        const float elapsed = Timestamp::getTick() - explodeTime_;
        const float progress = std::clamp(elapsed / gameVariable(GameVariables::ExplodeTime), 0.0f, 1.0f);
        // If ExplodeTime and the elapsed time are both 0, the division gives NaN, which clamp
        // passes through; it counts as a finished explosion.
        tankNode_->setExplosionProgress(std::isnan(progress) ? 1.0f : progress);
        scene.insertMoving(*tankNode_);
    }

    if (isAlive() && (isPaused() || notResponding_)) {
        // No null check is needed: the constructor creates the sphere whenever it creates the tank
        // node, which was tested on entry.
        pausedSphere_->moveTo(toArray(state_.position), 1.5f * VariableCache::tankRadius);
        scene.insertMovingSphere(*pausedSphere_);
    }
}

// Finds the plane of the wall or teleporter the tank stands in and clips the tank with it.
// Obstacles are asked first, teleporters only if none yields a plane.
void Player::addWallCrossing(SceneIndex& scene, bool showCrossing) {
    const GameWorld* world = GameWorld::getWorld();
    if (world == nullptr) return;
    const float halfLength = 0.5f * gameVariable(GameVariables::TankLength);
    const float halfWidth = 0.5f * gameVariable(GameVariables::TankWidth);
    const float heading = std::atan2(forward_.y, forward_.x);
    Vec4 plane(0.0f, 0.0f, 0.0f, 0.0f);
    const Obstacle* obstacle =
        world->obstacleOverlappingTank(state_.position, heading, halfLength, halfWidth);
    bool found = obstacle != nullptr &&
                 obstacle->crossingPlane(state_.position, heading, halfLength, halfWidth, &plane);
    if (!found)
        found = world->crossingTeleporter(state_.position, heading, halfLength, halfWidth, &plane) != nullptr;
    // Without a plane the tank keeps the clip plane it had.
    if (!found) return;
    // The option affects only the extra crossing node; the tank itself is clipped in either case.
    if (showCrossing) {
        crossingNode_->setCrossingPlane(&plane.x);
        scene.insertMoving(*crossingNode_);
    }
    tankNode_->setClipPlane(&plane.x);
}

void Player::setBodyHidden(bool hidden) {
    // Does nothing for the world weapon's player, which has no tank node.
    if (tankNode_) tankNode_->setBodyHidden(hidden);
}

void Player::setFullyHidden(bool hidden) {
    if (tankNode_) tankNode_->setFullyHidden(hidden);
}

} // namespace vorlak
