#pragma once

/// A shock wave: a sphere around the point it was fired from that grows from `_shockInRadius` to
/// `_shockOutRadius` over its lifetime, fading as it grows, and hits every tank inside it.

#include "vorlak/shots/ShotStrategy.h"

#include <memory>

namespace vorlak {

class SphereSceneNode;

class ShockWaveShotStrategy final : public ShotStrategy {
public:
    explicit ShockWaveShotStrategy(ShotInstance& shot);
    ~ShockWaveShotStrategy() override;

    void update(float dt) override;
    float checkHit(const ControlledPlayer& tank, Vec3& position) const override;
    bool endsOnHit() const override { return false; }
    void addToScene(SceneIndex& scene, bool colorblind) override;
    void drawOnRadar() const override;

    float radius() const { return radius_; }
    const SphereSceneNode& sphere() const { return *sphere_; }

private:
    std::unique_ptr<SphereSceneNode> sphere_;
    float radius_ = 0.0f;
    float radiusSquared_ = 0.0f;
};

} // namespace vorlak
