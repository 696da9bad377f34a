#pragma once

/// The drawable form of one tank: where it stands and points, its colour, material and texture, its
/// size variant, how far its explosion has gone, an optional clip plane, and whether its body or its
/// whole drawing (shadow included) is hidden.
///
/// Each frame it hands the renderer one draw node chosen among three levels of detail by the tank's
/// apparent size on screen, and one shadow node. Without a depth buffer, or when translucent, the
/// draw node orders the parts from the side the eye is on. The game moves and recolours the node
/// every frame and adds it to the scene index anew.

#include "geometry/TankDrawNode.h"
#include "ogl/DrawState.h"
#include "render/SceneNode.h"

#include <array>
#include <optional>

namespace vorlak {

class TankSceneNode : public SceneNode {
public:
    using Vector = std::array<float, 3>;

    TankSceneNode(const Vector& position, const Vector& forward);
    TankSceneNode(const TankSceneNode&) = delete;
    TankSceneNode& operator=(const TankSceneNode&) = delete;
    ~TankSceneNode() override;

    void setColorRGBA(float red, float green, float blue, float alpha);
    void setColorArray(const float* rgba);
    void setMaterial(const Material& material);
    void setTexture(const Texture& texture);
    /// The forward vector need not be of unit length.
    void moveTo(const Vector& position, const Vector& forward);

    void useNormalSize();
    void useObeseSize();
    void useTinySize();
    void useNarrowSize();
    void useThiefSize();

    /// 0 is the whole tank, 1 its parts flown apart.
    void setExplosionProgress(float progress) { explosionProgress = progress; }
    /// Null stops clipping; otherwise what lies where a x + b y + c z + d < 0 is not drawn.
    void setClipPlane(const float* plane);
    /// Draws the shadow only.
    void setBodyHidden(bool hidden);
    /// Draws neither tank nor shadow.
    void setFullyHidden(bool hidden);

    /// -1 always the finest level; 2 the coarse two; 3 all three; 0 and 1 always the coarsest.
    static void setTankDetailMode(int mode);

    void applyRenderSettings(ViewRenderer& renderer) override;
    /// The draw states from "zbuffer", "texture", "lighting", "smooth" and "blend".
    void rebuildStates();
    void queueDrawNodes(ViewRenderer& renderer) override;
    void queueShadowNodes(ViewRenderer& renderer) override;

    /// The level the detail mode and the apparent size choose: 0 low, 1 medium, 2 high.
    static int chooseDetailLevel(int mode, float apparentSize);

    float getAzimuth() const { return azimuth; }
    float getElevation() const { return elevation; }
    const std::array<float, 3>& getColor() const { return color; }
    float getAlpha() const { return alpha; }
    bool isTransparent() const { return transparent; }
    bool hasDepthBuffer() const { return !noDepthBuffer; }
    float getExplosionProgress() const { return explosionProgress; }
    bool isClipping() const { return clipping; }
    const std::array<double, 4>& getClipPlane() const { return clipPlane; }
    TankSize getSize() const { return size; }
    bool isBodyHidden() const { return bodyHidden; }
    bool isFullyHidden() const { return fullyHidden; }
    float getBaseRadiusSquared() const { return baseRadiusSquared; }
    const DrawState& getState() const { return gstate; }
    const DrawState& getLightsState() const { return lightsState; }

    LowDetailTankDrawNode& lowDetail() { return lowNode; }
    MediumDetailTankDrawNode& mediumDetail() { return mediumNode; }
    HighDetailTankDrawNode& highDetail() { return highNode; }

private:
    void useSize(TankSize newSize, float factor);

    float azimuth = 0.0f;
    float elevation = 0.0f;
    float baseRadiusSquared = 0.0f;
    bool bodyHidden = false;
    bool fullyHidden = false;
    bool transparent = false;
    bool noDepthBuffer = false;
    float explosionProgress = 0.0f;
    bool clipping = false;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    std::array<double, 4> clipPlane{};
    TankSize size = TankSize::Normal;
    DrawState gstate;
    DrawState lightsState;
    LowDetailTankDrawNode lowNode;
    MediumDetailTankDrawNode mediumNode;
    HighDetailTankDrawNode highNode;
    LowDetailTankDrawNode shadowDrawNode;
};

} // namespace vorlak
