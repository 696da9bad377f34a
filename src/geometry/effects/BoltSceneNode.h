#pragma once

/// A shot in flight: a glowing ball that faces the viewer, either one frame of an animated texture
/// or a translucent corona around a whitened core, optionally with a few random spikes of light,
/// and a point light in the shot's colour that lights the walls and tanks near it.
///
/// The flares change once a frame (both eyes of a stereo frame see the same ones), and the texture
/// frame moves on after the last pass of a frame. Drawing allocates nothing.

#include "ogl/DrawState.h"
#include "ogl/Light.h"
#include "render/DrawNode.h"
#include "render/SceneNode.h"

#include <array>

namespace vorlak {

class Texture;

/// What every shot node offers its shot.
class ProjectileSceneNode : public SceneNode {
public:
    virtual void moveShot(const std::array<float, 3>& position, const std::array<float, 3>& velocity) = 0;
};

class BoltSceneNode : public ProjectileSceneNode {
public:
    explicit BoltSceneNode(const std::array<float, 3>& position);
    BoltSceneNode(const BoltSceneNode&) = delete;
    BoltSceneNode& operator=(const BoltSceneNode&) = delete;

    /// The velocity plays no part in the drawing.
    void moveShot(const std::array<float, 3>& position, const std::array<float, 3>& velocity) override;
    void setSize(float size);
    void setColorRGB(float red, float green, float blue);
    void setColorArray(const float* rgb);
    void setFlares(bool on) { drawFlares = on; }
    void setTexture(const Texture& texture);
    /// The texture holds columns x rows frames; the animation starts at a random one. A grid below
    /// one frame a side counts as one.
    void setFrameGrid(int columns, int rows);
    /// Kept for the owner, which records in it whether the node is coloured for the colour-blind
    /// view; the node never reads it.
    bool hasColorOverride() const { return colorOverride; }
    void setColorOverride(bool on) { colorOverride = on; }

    void contributeLights(ViewRenderer& renderer) override;
    void applyRenderSettings(ViewRenderer& renderer) override;
    void queueDrawNodes(ViewRenderer& renderer) override;

    bool isTexturing() const { return texturing; }
    float getSize() const { return size; }
    const Light& getLight() const { return light; }
    const DrawState& getState() const { return state; }
    /// The texture frame to be shown next: column, row.
    std::array<int, 2> getFrame() const { return {piece.column, piece.row}; }
    int getFlareCount() const { return piece.flareCount; }
    float getFlareAzimuth(int index) const { return piece.flareAzimuths[static_cast<std::size_t>(index)]; }

private:
    class BoltDrawNode : public DrawNode {
    public:
        explicit BoltDrawNode(const BoltSceneNode& bolt) : bolt(bolt) {}
        const float* anchorPoint() const override { return sceneNodeAnchor(bolt); }
        void draw() override;
        void setColor(float red, float green, float blue);
        void setFrameGrid(int columns, int rows);

        int column = 0;
        int row = 0;
        int columns = 1;
        int rows = 1;
        float columnWidth = 1.0f;
        float rowHeight = 1.0f;
        std::array<float, 3> mainColor{};
        std::array<float, 3> innerColor{};
        std::array<float, 4> outerColor{};
        std::array<float, 4> coronaColor{};
        std::array<float, 4> flareColor{};
        int flareCount = 0;
        std::array<float, 6> flareAzimuths{};
        std::array<float, 6> flareElevations{};

    private:
        void makeFlares();
        void drawFlares(bool blended) const;
        void drawCorona(bool withColors) const;
        void drawCore() const;
        void nextFrame();
        const BoltSceneNode& bolt;
    };

    bool drawFlares = false;
    bool texturing = false;
    bool colorOverride = false;
    float size = 1.0f;
    std::array<float, 3> color{1.0f, 1.0f, 1.0f};
    Light light;
    DrawState state;
    BoltDrawNode piece{*this};
};

} // namespace vorlak
