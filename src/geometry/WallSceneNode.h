#pragma once

/// A flat face of an obstacle: wall, box side or top, pyramid face, base face, teleporter post or
/// field.
///
/// A wall node holds its plane, four colours for the four combinations of lighting and texturing,
/// its draw state and one or more levels of detail. The finer levels cut a large face into a grid
/// so that nearby point lights (shots, explosions) show on it; each frame the level is picked from
/// the distances of the lights in use. Faces are one-sided: seen from behind they are culled.

#include "ogl/DrawState.h"
#include "render/PointArrays.h"
#include "render/SceneNode.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class Material;
class Texture;
class ViewRenderer;

class WallSceneNode : public SceneNode {
public:
    using Color = std::array<float, 4>;

    /// The four ways a face is drawn, chosen from "lighting", "texture" and the draw state.
    enum class Style : int { Plain = 0, Lit = 1, Textured = 2, LitTextured = 3 };

    // The draw nodes point back at their face, so faces are never copied.
    WallSceneNode(const WallSceneNode&) = delete;
    WallSceneNode& operator=(const WallSceneNode&) = delete;

    const Plane* facePlane() const override { return &plane; }
    /// The squared distance of the eye from the face's plane, not from its sphere.
    float squaredDistanceFrom(const std::array<float, 3>& eye) const override;
    /// Culls faces seen from behind or edge-on, then tests the sphere and the disc of the face
    /// against the view's planes.
    bool isOutsideView(const ViewVolume& view) const override;
    int splitAlongPlane(const Plane& cut, std::unique_ptr<SceneNode>& front,
                        std::unique_ptr<SceneNode>& back) const override;
    void applyRenderSettings(ViewRenderer& renderer) override;

    void setColorRGBA(float red, float green, float blue, float alpha);
    void setColorArray(const float* rgba);
    void setTexturedColorRGBA(float red, float green, float blue, float alpha);
    void setTexturedColorArray(const float* rgba);
    void setLitColorRGBA(float red, float green, float blue, float alpha);
    void setLitColorArray(const float* rgba);
    void setLitTexturedColorRGBA(float red, float green, float blue, float alpha);
    void setLitTexturedColorArray(const float* rgba);
    void setMaterial(const Material& material);
    void setTexture(const Texture& texture);
    /// With "texture" on, a face with this flag is drawn in white, showing the texture's own colours.
    void setWhiteWhenTextured(bool on) { whiteWhenTextured = on; }
    /// Takes the other face's draw state, colours and white flag: both halves of a split look like
    /// the face they came from.
    void copyStyleFrom(const WallSceneNode& other);

    /// Sets the colour of the current style; every draw node calls it before its geometry.
    void applyFaceColor() const;

    /// The finest level that a light in use comes close enough to need, capped by "_maxLOD".
    int pickDetailLevel(const ViewRenderer& renderer) const;

    const Color& getColor() const { return color; }
    const Color& getTexturedColor() const { return texturedColor; }
    const Color& getLitColor() const { return litColor; }
    const Color& getLitTexturedColor() const { return litTexturedColor; }
    bool isWhiteWhenTextured() const { return whiteWhenTextured; }
    Style getStyle() const { return style; }
    const DrawState& getDrawState() const { return drawState; }
    int detailLevelCount() const { return static_cast<int>(levelAreas.size()); }
    float detailLevelArea(int level) const { return levelAreas[static_cast<std::size_t>(level)]; }

protected:
    WallSceneNode() = default;

    /// Stores the plane with its normal made unit length; a face without area gets a plane that
    /// no eye lies in front of, so it is never drawn.
    void setFacePlane(const Plane& values);
    /// The plane of the face spanned by two edges from a corner, and a bounding sphere about the
    /// middle of the parallelogram they span (which holds a triangle on the same edges too).
    void placeOnEdges(const std::array<float, 3>& base, const std::array<float, 3>& uEdge,
                      const std::array<float, 3>& vEdge);
    /// One area per level, from the whole face down to the finest cell.
    void setDetailLevels(std::vector<float> areas) { levelAreas = std::move(areas); }

    /// The face's outline at its coarsest, in drawing order, with its texture coordinates.
    virtual void outline(VertexArray& vertices, TexCoordArray& texCoords) const = 0;

private:
    void storeColor(Color& target, const Color& value);

    std::vector<float> levelAreas;
    Plane plane{0.0f, 0.0f, 0.0f, 0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color texturedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color litColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color litTexturedColor{1.0f, 1.0f, 1.0f, 1.0f};
    Style style = Style::Plain;
    DrawState drawState;
    bool whiteWhenTextured = false;
    /// "texture" as the settings were last applied, so drawing reads no variable.
    bool texturing = false;
};

/// Level counts, vertex limits and the shared cutting of convex faces.
namespace wall_geometry {

/// The number of levels that a side of this length allows: 1 below 4, then one more for each
/// doubling. Lengths that are not finite count as short.
int levelsForLength(float length);

/// No level of any face has more cells than this, however large the face: sizes come from the
/// network.
inline constexpr int kMaxCells = 16384;

/// A repeat below 0 stands for one texture repeat per -repeat units of the edge's length.
float resolveRepeat(float repeat, float edgeLength);

/// The length of an edge.
float edgeLength(const std::array<float, 3>& edge);

/// The point where the edge from a to b meets the plane, with its texture coordinate; the cut is
/// kept on the edge.
void intersectEdgeWithPlane(const float* a, const float* b, const float* ta, const float* tb,
                            const SceneNode::Plane& plane, float* point, float* texCoord);

} // namespace wall_geometry

/// Cuts a convex face: +1 wholly in front of the plane, -1 wholly behind, 0 split into two new
/// polygon faces (front and back) whose style the caller sets. Vertices within 0.1 of the plane
/// count as on it: a face with no vertex behind is in front, one with none in front behind, and
/// one lying in the plane goes to either side with even chance.
int splitPolygonByPlane(const SceneNode::Plane& plane, const VertexArray& vertices,
                        const TexCoordArray& texCoords, std::unique_ptr<WallSceneNode>& front,
                        std::unique_ptr<WallSceneNode>& back);

} // namespace vorlak
