#pragma once

/// One flag: a small textured cloth on a pole.
///
/// Lying on the ground or flying, the cloth turns to face the viewer and waves in two travelling
/// waves; carried flat along a tank's heading it is a still rectangle, seen from both sides. The
/// flag also lays its shape into the shadow pass. The shape of the cloth (its strips, whether the
/// pole is solid) is shared by every flag and follows the last settings refresh of any of them.

#include "ogl/DrawState.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>

namespace vorlak {

class Texture;

class FlagSceneNode : public SceneNode {
public:
    static constexpr float kFlagHeight = 0.8f;
    static constexpr float kFlagWidth = 1.5f * kFlagHeight;

    explicit FlagSceneNode(const std::array<float, 3>& position);
    FlagSceneNode(const FlagSceneNode&) = delete;
    FlagSceneNode& operator=(const FlagSceneNode&) = delete;

    void moveTo(const std::array<float, 3>& position);
    void setHeading(float radians);
    void setFacesViewer(bool faces);
    void setColorRGBA(float red, float green, float blue, float alpha);
    void setColorArray(const float* rgba);
    void setTexture(const Texture& texture);
    /// Moves both waves on; each phase wraps once at 2 pi.
    void advanceWave(float seconds);

    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    bool facesViewer() const { return faces; }
    float getHeading() const { return heading; }
    const std::array<float, 4>& getColor() const { return color; }
    float getAlpha() const { return color[3]; }
    bool isTransparent() const { return transparent; }
    bool isTexturing() const { return texturing; }
    float getPhase1() const { return phase1; }
    const DrawState& getState() const { return state; }

    /// The shared shape: strips of the waving cloth and whether the pole is a quad.
    static int chunkCount();
    static bool hasSolidPole();
    /// The strip count that a setting's value gives: its truncation within 1 and 64, or, when it is
    /// not a number, the preset of the quality level.
    static int chunksFromSetting(float value, int qualityLevel);

private:
    class FlagDrawNode : public DrawNode {
    public:
        explicit FlagDrawNode(const FlagSceneNode& flag) : flag(flag) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(flag); }
        void draw() override;

    private:
        void drawWavingCloth(float poleTop, float clothBottom) const;
        void drawFlatCloth(float clothBottom) const;
        void drawPole(float poleTop, float halfWidth) const;
        const FlagSceneNode& flag;
    };

    bool faces = true;
    float heading = 0.0f;
    float phase1;
    float phase2;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool transparent = false;
    bool texturing = false;
    DrawState state;
    FlagDrawNode piece{*this};
};

} // namespace vorlak
