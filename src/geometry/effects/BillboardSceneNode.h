#pragma once

/// An animated sprite that always faces the viewer: one frame of a texture laid out as a grid of
/// frames, picked by the time elapsed, optionally with a point light that fades out towards the
/// end. Explosions are clones of a few lit templates.
///
/// A sprite without a usable texture is never drawn and gives no light; so is one that needs
/// blending while blending is off.

#include "ogl/DrawState.h"
#include "ogl/Light.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>
#include <memory>

namespace vorlak {

class Texture;

class BillboardSceneNode : public SceneNode {
public:
    explicit BillboardSceneNode(const std::array<float, 3>& position);
    BillboardSceneNode(const BillboardSceneNode&) = delete;
    BillboardSceneNode& operator=(const BillboardSceneNode&) = delete;

    /// A new sprite at this one's place, with its look, light and duration, at time 0.
    virtual std::unique_ptr<BillboardSceneNode> clone() const;

    void setLooping(bool on) { looping = on; }
    void setDuration(float seconds);
    void resetTime();
    void advanceTime(float seconds);
    bool isAtEnd() const { return time == duration; }
    void setLit(bool on);
    void setLightColor(float red, float green, float blue);
    void setLightScale(float scale);
    void setLightFadeStart(float seconds);
    void setLightAttenuation(float constant, float linear, float quadratic);
    void setSize(float width, float height);
    void setSizeSquare(float size) { setSize(size, size); }
    void setColorRGBA(float red, float green, float blue, float alpha);
    void setColorArray(const float* rgba);
    void setTexture(const Texture& texture);
    /// A grid below one frame a side counts as one.
    void setFrameGrid(int columns, int rows);
    void moveTo(const std::array<float, 3>& position);
    void setAngle(float radians);

    void contributeLights(ViewRenderer& renderer) override;
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    bool isShown() const { return shown; }
    bool isLit() const { return lit; }
    float getTime() const { return time; }
    float getDuration() const { return duration; }
    const Light& getLight() const { return light; }
    const DrawState& getState() const { return state; }
    /// The texture origin and size of the frame shown.
    std::array<float, 4> getFrame() const { return {piece.s0, piece.t0, piece.ds, piece.dt}; }

private:
    class BillboardDrawNode : public DrawNode {
    public:
        explicit BillboardDrawNode(const BillboardSceneNode& sprite) : sprite(sprite) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(sprite); }
        void draw() override;

        float s0 = 0.0f;
        float t0 = 0.0f;
        float ds = 1.0f;
        float dt = 1.0f;

    private:
        const BillboardSceneNode& sprite;
    };

    void chooseFrame();
    void updateLight();

    bool shown = false;
    bool blending = false;
    bool hasTexture = false;
    bool textureAlpha = false;
    bool looping = false;
    bool lit = false;
    float halfWidth = 0.5f;
    float halfHeight = 0.5f;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    float angle = 0.0f;
    std::array<float, 3> lightColor{1.0f, 1.0f, 1.0f};
    float lightScale = 1.0f;
    float lightFadeStart = 0.0f;
    int columns = 1;
    int rows = 1;
    float time = 0.0f;
    float duration = 0.0f;
    Light light;
    DrawState state;
    BillboardDrawNode piece{*this};
};

} // namespace vorlak
