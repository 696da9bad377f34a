/*
 * Holds what flat wall faces have in common: their plane and bounding sphere, view culling,
 * colours and draw state, detail choice by lighting, and splitting along a plane. A face is placed
 * first, which fixes the plane that culling, distance and detail choice all rely on. Setters may
 * ask for a settings refresh, and applyRenderSettings then works out the style that applyFaceColor
 * uses while drawing. Splitting takes the outline from the derived class and returns polygon walls
 * that inherit the look of the original.
 */
#include "geometry/WallSceneNode.h"

#include "base/Random.h"
#include "config/VariableCache.h"
#include "config/VariableDatabase.h"
#include "geometry/PolyWallSceneNode.h"
#include "ogl/Light.h"
#include "render/SceneColors.h"
#include "render/ViewRenderer.h"
#include "render/ViewVolume.h"

#include <algorithm>
#include <cmath>

namespace vorlak {

namespace {

float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Positive in front of the plane and negative behind it. It is a true distance only if the normal
// has unit length, which setFacePlane sees to for faces.
float planeDistance(const SceneNode::Plane& plane, const float* point) {
    return dot3(plane.data(), point) + plane[3];
}

} // namespace

// Measured to the endless plane, not to the face's edges, so an eye far to one side but near the
// plane counts as close.
float WallSceneNode::squaredDistanceFrom(const std::array<float, 3>& eye) const {
    const float distance = planeDistance(plane, eye.data());
    return distance * distance;
}

// Tests run from cheap to exact: side of the face, bounding sphere, then the disc. A false result
// means only that no test excluded the face. A face without a valid plane has all zeros there,
// giving distance 0, so it is always outside.
bool WallSceneNode::isOutsideView(const ViewVolume& view) const {
    // One-sided: an eye behind the face or in its plane never sees it.
    if (!(planeDistance(plane, view.getEye().data()) > 0.0f)) return true;

    const auto& sphere = getSphere();
    const float radiusSquared = sphere[3];
    std::array<float, 5> distances{};
    bool wholly = true;
    for (int index = 0; index < 5; ++index) {
        const auto& side = view.sidePlane(index);
        const float d = dot3(side.data(), sphere.data()) + side[3];
        // Comparing squares avoids a square root, and the sign check keeps a centre deep inside
        // from passing as outside. With a squared radius of 4, d = -3 gives 9 > 4, so the sphere
        // lies wholly beyond this side.
        if (d < 0.0f && d * d > radiusSquared) return true;
        distances[static_cast<std::size_t>(index)] = d;
        if (d < 0.0f) wholly = false;
    }
    // The centre is on the inner side of all five planes, so none of them can shut out the whole
    // disc.
    if (wholly) return false;

    // The face lies in a disc of the sphere's radius in its own plane, which reaches less far
    // across a view plane the more the two planes face the same way.
    for (int index = 0; index < 5; ++index) {
        const float d = distances[static_cast<std::size_t>(index)];
        if (d >= 0.0f) continue;
        // The cosine between the two normals. With c = 0.8 and a squared radius of 4, the disc
        // reaches 0.36 * 4 = 1.44; d = -1.5 gives 2.25, so the face is outside although its sphere
        // still crosses the plane.
        const float c = dot3(view.sidePlane(index).data(), plane.data());
        if ((1.0f - c * c) * radiusSquared < d * d) return true;
    }
    return false;
}

int WallSceneNode::splitAlongPlane(const Plane& cut, std::unique_ptr<SceneNode>& front,
                                   std::unique_ptr<SceneNode>& back) const {
    VertexArray vertices;
    TexCoordArray texCoords;
    outline(vertices, texCoords);
    std::unique_ptr<WallSceneNode> frontPart;
    std::unique_ptr<WallSceneNode> backPart;
    const int side = splitPolygonByPlane(cut, vertices, texCoords, frontPart, backPart);
    // With 1 or -1 the face lies whole on one side, and the caller's front and back are left
    // untouched.
    if (side != 0) return side;
    // New polygon walls start with default looks, so each takes over this face's state and colours
    // before being handed out.
    frontPart->copyStyleFrom(*this);
    backPart->copyStyleFrom(*this);
    front = std::move(frontPart);
    back = std::move(backPart);
    return 0;
}

void WallSceneNode::applyRenderSettings(ViewRenderer&) {
    auto& variables = VariableDatabase::instance();
    // Lighting needs both the user's setting and a draw state that is lighted; either one missing
    // gives the flat, unlit style.
    const bool lit = variables.isTrue("lighting") && drawState.isLighted();
    DrawStateBuilder builder(drawState);
    // Adds 1 for lit and 2 for textured, giving 0 to 3, so the Style values must run Plain, Lit,
    // Textured, LitTextured for the cast below to hold.
    int styleIndex = 0;
    if (lit) {
        styleIndex += 1;
        builder.setShadeModel(GL_SMOOTH);
    } else {
        builder.setShadeModel(GL_FLAT);
    }
    float alpha = 1.0f;
    texturing = variables.isTrue("texture");
    if (texturing && drawState.isTextured()) {
        styleIndex += 2;
        builder.useTexture(true);
        // Takes the alpha from the colour that belongs to the style being chosen, so a face may be
        // opaque when plain and translucent when textured.
        alpha = lit ? litTexturedColor[3] : texturedColor[3];
    } else {
        builder.useTexture(false);
        alpha = lit ? litColor[3] : color[3];
    }
    builder.useTextureReplace(variables.isTrue("_texturereplace"));
    builder.useMaterial(lit);
    // Without blending, translucency becomes a screen-door stipple.
    builder.setTranslucency(VariableCache::blend && alpha != 1.0f, alpha);
    style = static_cast<Style>(styleIndex);
    drawState = builder.getState();
}

void WallSceneNode::storeColor(Color& target, const Color& value) {
    // Whether the face blends depends on its opacity being exactly 1.
    const bool opaqueBefore = target[3] == 1.0f;
    target = value;
    if (opaqueBefore != (value[3] == 1.0f)) forceSettingsRefresh();
}

// There is one colour for each style, and all four are kept at once, so a change of settings can
// switch between them without the caller setting colours again.
void WallSceneNode::setColorRGBA(float red, float green, float blue, float alpha) {
    storeColor(color, {red, green, blue, alpha});
}
void WallSceneNode::setColorArray(const float* rgba) { setColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]); }
void WallSceneNode::setTexturedColorRGBA(float red, float green, float blue, float alpha) {
    storeColor(texturedColor, {red, green, blue, alpha});
}
void WallSceneNode::setTexturedColorArray(const float* rgba) {
    setTexturedColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
}
void WallSceneNode::setLitColorRGBA(float red, float green, float blue, float alpha) {
    storeColor(litColor, {red, green, blue, alpha});
}
void WallSceneNode::setLitColorArray(const float* rgba) {
    setLitColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
}
void WallSceneNode::setLitTexturedColorRGBA(float red, float green, float blue, float alpha) {
    storeColor(litTexturedColor, {red, green, blue, alpha});
}
void WallSceneNode::setLitTexturedColorArray(const float* rgba) {
    setLitTexturedColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void WallSceneNode::setMaterial(const Material& material) {
    DrawStateBuilder builder(drawState);
    builder.setMaterial(material);
    drawState = builder.getState();
    // Whether the face counts as lit is decided in applyRenderSettings from this state, so the
    // choice must be made again.
    forceSettingsRefresh();
}

void WallSceneNode::setTexture(const Texture& texture) {
    DrawStateBuilder builder(drawState);
    builder.setTexture(texture);
    drawState = builder.getState();
    forceSettingsRefresh();
}

void WallSceneNode::copyStyleFrom(const WallSceneNode& other) {
    drawState = other.drawState;
    setColorArray(other.color.data());
    setTexturedColorArray(other.texturedColor.data());
    setLitColorArray(other.litColor.data());
    setLitTexturedColorArray(other.litTexturedColor.data());
    whiteWhenTextured = other.whiteWhenTextured;
    // Asked for in any case, because the colour setters do so only when opacity changes, and the
    // style and texturing flags are not copied but worked out anew.
    forceSettingsRefresh();
}

void WallSceneNode::applyFaceColor() const {
    // White leaves a modulated texture its own colours. The test looks at the texture setting
    // alone, not at the style.
    if (whiteWhenTextured && texturing) {
        sceneColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    switch (style) {
    case Style::Plain:
        sceneColor4fv(color.data());
        break;
    case Style::Lit:
        sceneColor4fv(litColor.data());
        break;
    case Style::Textured:
        sceneColor4fv(texturedColor.data());
        break;
    case Style::LitTextured:
        sceneColor4fv(litTexturedColor.data());
        break;
    }
}

// Finer cells are wanted where a light is close, as OpenGL computes lighting at the vertices.
// Level 0 is the coarsest, and it is also the answer when no light is active or all are behind the
// face.
int WallSceneNode::pickDetailLevel(const ViewRenderer& renderer) const {
    const int levels = detailLevelCount();
    if (levels <= 1) return 0;
    const auto& sphere = getSphere();
    const float radiusSquared = sphere[3];
    int level = 0;
    const int lights = renderer.activeLightCount();
    for (int index = 0; index < lights; ++index) {
        const auto& position = renderer.getLight(index).getPosition();
        const float dp = planeDistance(plane, position.data());
        if (dp < 0.0f) continue; // behind the face
        const float dx = position[0] - sphere[0];
        const float dy = position[1] - sphere[1];
        const float dz = position[2] - sphere[2];
        const float dc = dx * dx + dy * dy + dz * dz;
        // Near the face, the distance to its plane matters; farther away, that to its centre.
        const float value = 1.5f * radiusSquared >= dc ? dp * dp : dc;
        // The finest level is the fallback when no coarser cell area is below the squared
        // distance. With areas 32, 8, 2, a value of 10 stops at level 1, while a value of 1 falls
        // through to level 2.
        int wanted = levels - 1;
        for (int j = 0; j < levels - 1; ++j) {
            if (levelAreas[static_cast<std::size_t>(j)] < value) {
                wanted = j;
                break;
            }
        }
        // The light that needs the most detail decides, whatever order the lights come in.
        level = std::max(level, wanted);
    }
    // A negative cap means no finer levels; one that is not a number caps nothing.
    const float cap = VariableCache::maxLOD;
    if (cap < 0.0f) return 0;
    // A fractional cap rounds down: 1.7 turns level 2 into level 1.
    if (cap < static_cast<float>(level)) level = static_cast<int>(cap);
    return level;
}

// The face looks along u x v, so swapping the edges turns it round and hides it from its former
// side. Edges (4, 0, 0) and (0, 2, 0) from the origin give normal (0, 0, 8), centre (2, 1, 0) and
// squared radius 5.
void WallSceneNode::placeOnEdges(const std::array<float, 3>& base, const std::array<float, 3>& uEdge,
                                 const std::array<float, 3>& vEdge) {
    const std::array<float, 3> normal{uEdge[1] * vEdge[2] - uEdge[2] * vEdge[1],
                                      uEdge[2] * vEdge[0] - uEdge[0] * vEdge[2],
                                      uEdge[0] * vEdge[1] - uEdge[1] * vEdge[0]};
    setFacePlane({normal[0], normal[1], normal[2],
                  -(normal[0] * base[0] + normal[1] * base[1] + normal[2] * base[2])});
    const std::array<float, 3> half{(uEdge[0] + vEdge[0]) / 2.0f, (uEdge[1] + vEdge[1]) / 2.0f,
                                    (uEdge[2] + vEdge[2]) / 2.0f};
    setCenterXYZ(base[0] + half[0], base[1] + half[1], base[2] + half[2]);
    setRadiusSquared(half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
}

// Divides all four values by the normal's length, which leaves the plane where it was: (0, 0, 8,
// -16) becomes (0, 0, 1, -2).
void WallSceneNode::setFacePlane(const Plane& values) {
    const float length = std::sqrt(values[0] * values[0] + values[1] * values[1] + values[2] * values[2]);
    // Written as a negated comparison so that a length that is not a number is caught along with
    // zero. Collapsed edges end up here.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(values[3])) {
        plane = {0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    plane = {values[0] / length, values[1] / length, values[2] / length, values[3] / length};
}

namespace wall_geometry {

int levelsForLength(float length) {
    if (!(length >= 4.0f) || !std::isfinite(length)) return 1; // short, or not a number
    int levels = 1;
    // Halving the length itself gives the same count as halving its integer part.
    for (float half = length / 2.0f; half >= 2.0f && levels < 64; half /= 2.0f) ++levels;
    return levels;
}

float edgeLength(const std::array<float, 3>& edge) {
    return std::sqrt(edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2]);
}

// A negative repeat is the size of one tile, a positive one the number of tiles: -2 on an edge of
// 10 gives 5 tiles.
float resolveRepeat(float repeat, float edgeLength) { return repeat < 0.0f ? -edgeLength / repeat : repeat; }

void intersectEdgeWithPlane(const float* a, const float* b, const float* ta, const float* tb,
                            const SceneNode::Plane& plane, float* point, float* texCoord) {
    const float edge[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float s = dot3(edge, plane.data());
    // The share of the way from a to b at which the distance reaches zero. Distances of 3 at a and
    // -1 at b give s = -4 and t = 0.75. An edge parallel to the plane gives s = 0, and a itself is
    // used.
    float t = s != 0.0f ? -planeDistance(plane, a) / s : 0.0f;
    // A vertex counted as on the plane may lie just past it: never cut outside the edge.
    t = std::clamp(t, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) point[i] = a[i] + t * edge[i];
    // The same t cuts the texture coordinates, so the texture runs on unbroken across the seam.
    for (int i = 0; i < 2; ++i) texCoord[i] = ta[i] + t * (tb[i] - ta[i]);
}

} // namespace wall_geometry

// Returns 1 if the polygon lies in front, -1 if behind, and 0 if it was cut, the only case in
// which front and back are set.
int splitPolygonByPlane(const SceneNode::Plane& plane, const VertexArray& vertices,
                        const TexCoordArray& texCoords, std::unique_ptr<WallSceneNode>& front,
                        std::unique_ptr<WallSceneNode>& back) {
    enum Side { Back = -1, On = 0, Front = 1 };
    constexpr float kOnPlane = 0.1f;
    const int count = vertices.count();
    std::vector<Side> sides(static_cast<std::size_t>(count));
    bool anyFront = false;
    bool anyBack = false;
    for (int k = 0; k < count; ++k) {
        const float dist = planeDistance(plane, vertices.item(k));
        Side side = On;
        // Vertices within 0.1 of the plane count as on it, which avoids cutting off slivers. A
        // distance that is not a number fails both comparisons and counts as behind.
        if (!(std::fabs(dist) < kOnPlane)) side = dist >= 0.0f ? Front : Back;
        sides[static_cast<std::size_t>(k)] = side;
        anyFront = anyFront || side == Front;
        anyBack = anyBack || side == Back;
    }
    // A polygon lying in the plane favours neither side, so a random value picks one; repeated
    // calls may answer differently.
    if (!anyFront && !anyBack) return randomValue() / 32768.0 >= 0.5 ? 1 : -1;
    // Vertices on the plane do not matter here: a polygon that only touches it stays whole.
    if (!anyBack) return 1;
    if (!anyFront) return -1;

    // A vertex on the plane belongs to both parts; an edge between the two sides is cut where it
    // crosses, and the point goes to both.
    std::vector<std::array<float, 3>> points[2];
    // In both arrays slot 0 is the front part and slot 1 the back.
    std::vector<std::array<float, 2>> coords[2];
    auto append = [&](int part, const float* point, const float* coord) {
        points[part].push_back({point[0], point[1], point[2]});
        coords[part].push_back({coord[0], coord[1]});
    };
    // Starting with the last vertex as the previous one brings in the closing edge. For a triangle
    // with A in front and B, C behind, the front part gets the cut on CA, A and the cut on AB,
    // while the back part gets both cuts, B and C.
    int last = count - 1;
    for (int k = 0; k < count; ++k) {
        const Side side = sides[static_cast<std::size_t>(k)];
        const Side previous = sides[static_cast<std::size_t>(last)];
        if (side == On) {
            append(0, vertices.item(k), texCoords.item(k));
            append(1, vertices.item(k), texCoords.item(k));
        } else {
            if (previous != On && previous != side) {
                float point[3];
                float coord[2];
                wall_geometry::intersectEdgeWithPlane(vertices.item(last), vertices.item(k),
                                                      texCoords.item(last), texCoords.item(k), plane, point,
                                                      coord);
                // The cut point goes in before the vertex that follows it, so both parts keep the
                // original winding and face the same way.
                append(0, point, coord);
                append(1, point, coord);
            }
            append(side == Front ? 0 : 1, vertices.item(k), texCoords.item(k));
        }
        last = k;
    }

    auto makePart = [&](int part) {
        const int size = static_cast<int>(points[part].size());
        VertexArray partVertices(size);
        TexCoordArray partCoords(size);
        for (int i = 0; i < size; ++i) {
            std::copy_n(points[part][static_cast<std::size_t>(i)].data(), 3, partVertices.item(i));
            std::copy_n(coords[part][static_cast<std::size_t>(i)].data(), 2, partCoords.item(i));
        }
        return std::make_unique<PolyWallSceneNode>(partVertices, partCoords);
    };
    front = makePart(0);
    back = makePart(1);
    return 0;
}

} // namespace vorlak
