#pragma once

/// A guided missile: it flies at `_shotSpeed` and turns at `_gMissileAng` radians a second
/// toward the tank its shooter has locked on, deciding its course one step at a time.
///
/// Each step is tested against buildings, teleporters and the ground; the last four steps are kept
/// for the hit test. The missile's owner tells the other players of every change of target with a
/// "gm" update, from which they turn the missile the same way.

#include "base/Timestamp.h"
#include "network/WireRecords.h"
#include "vorlak/shots/ShotPath.h"
#include "vorlak/shots/ShotStrategy.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vorlak {

class BoltSceneNode;
class Player;

class GuidedMissileShotStrategy final : public ShotStrategy {
public:
    /// The id of no target.
    static constexpr std::uint8_t kNoTarget = 0xFF;

    explicit GuidedMissileShotStrategy(ShotInstance& shot);
    ~GuidedMissileShotStrategy() override;

    void update(float dt) override;
    float checkHit(const ControlledPlayer& tank, Vec3& position) const override;
    void addToScene(SceneIndex& scene, bool colorblind) override;
    void expire() override;
    void drawOnRadar() const override;
    void sendUpdate(const FireRecord& record) override;
    void readUpdate(std::uint16_t code, std::span<const std::uint8_t> bytes) override;

    /// The "gm" payload: the record's shot update, then the target id.
    using UpdateMessage = std::array<std::uint8_t, ShotUpdateRecord::kWireSize + 1>;
    UpdateMessage updateMessage(const FireRecord& record) const;

    float azimuth() const { return azimuth_; }
    float elevation() const { return elevation_; }
    std::uint8_t targetId() const { return targetId_; }
    bool needsUpdate() const { return needsUpdate_; }
    /// Newest first.
    const std::array<ShotPathSegment, 4>& segments() const { return segments_; }

private:
    /// Whether the user's tank fired it; every other missile follows its owner's updates.
    bool isOwn() const;
    /// The tank to turn toward this step, or null; drops a target that hides or died.
    const Player* chooseTarget();
    /// The time along the step's ray at which it passed a teleporter or met a building, or -1.
    float checkBuildings(const Ray& ray);
    void takeHeadingFrom(const Vec3& velocity);

    Timestamp previousTime_;
    Timestamp currentTime_;
    std::array<ShotPathSegment, 4> segments_;
    int puffCounter_ = 0;
    float azimuth_ = 0.0f;
    float elevation_ = 0.0f;
    Vec3 position_{0.0f, 0.0f, 0.0f};
    std::unique_ptr<BoltSceneNode> bolt_;
    bool needsUpdate_ = true;
    std::uint8_t targetId_ = kNoTarget;
};

} // namespace vorlak
