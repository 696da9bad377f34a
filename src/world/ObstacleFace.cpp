/*
 * Produces the faces of each kind of obstacle, one per call, as a base point with two edge
 * vectors. Boxes, pyramids and bases look up corner numbers in a table and let faceFromCorners ask
 * the obstacle for the positions; a teleporter is built from a table of weighted measures, and a
 * wall directly from its fields. The running count in the generator is the only state: it selects
 * the next table entry and ends the sequence. The order of the two edges matters throughout, since
 * it decides which way a face looks.
 */
#include "world/ObstacleFace.h"

#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/PyramidBuilding.h"
#include "world/Teleporter.h"
#include "world/WallObstacle.h"

#include <array>
#include <cmath>

namespace vorlak {

namespace {

Vec3 minus(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
Vec3 plus(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }

/// A face from corner `base` with edges towards corners `s` and `t` of a corner function.
template <typename Corner>
ObstacleFace faceFromCorners(ObstacleFace::Shape shape, Corner corner, int base, int s, int t, float uRepeat,
                             float vRepeat, bool makeLevels) {
    ObstacleFace face;
    face.shape = shape;
    face.base = corner(base);
    // Edges are differences from the base, so they carry no position. A quad's fourth corner is
    // not asked for; it follows as base + s + t, which requires the corners to form a
    // parallelogram.
    face.sEdge = minus(corner(s), face.base);
    face.tEdge = minus(corner(t), face.base);
    face.uRepeat = uRepeat;
    face.vRepeat = vRepeat;
    face.makeLevels = makeLevels;
    return face;
}

// Corner numbers for the base and for the ends of the s and t edges. Swapping s and t reverses the
// normal and turns the face inside out.
struct CornerFace {
    int base, s, t;
};

constexpr std::array<CornerFace, 6> kBoxFaces{
    {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}, {4, 5, 7}, {0, 3, 1}}};

// Corner 4 is the apex, and 0 to 3 run anticlockwise seen from above. The square is listed as 0,
// 3, 1 so that s x t points down.
constexpr std::array<CornerFace, 5> kUprightPyramidFaces{
    {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}, {0, 3, 1}}};
// With the apex at the bottom the side edges start there and run up in reverse order, which keeps
// the normals outward. For half sizes 1 and 1 and height 1, face {4, 1, 0} has s = (-1, 1, 1) and
// t = (1, 1, 1), so s x t = (0, 2, -2): out towards +y and down.
constexpr std::array<CornerFace, 5> kFlippedPyramidFaces{
    {{4, 1, 0}, {4, 2, 1}, {4, 3, 2}, {4, 0, 3}, {0, 1, 3}}};

constexpr std::array<CornerFace, 6> kRaisedBaseFaces{
    {{4, 5, 7}, {0, 3, 1}, {0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}}};
// The same square as the raised base's {0, 3, 1} with s and t exchanged, so it faces the other
// way.
constexpr CornerFace kGroundBaseFace{0, 1, 3};

std::optional<Vec4> baseColor(TeamId team) {
    switch (team) {
    case TeamId::RedTeam:
        return Vec4(0.7f, 0.0f, 0.0f, 1.0f);
    case TeamId::GreenTeam:
        return Vec4(0.0f, 0.7f, 0.0f, 1.0f);
    case TeamId::BlueTeam:
        return Vec4(0.0f, 0.0f, 0.7f, 1.0f);
    case TeamId::PurpleTeam:
        return Vec4(0.7f, 0.0f, 0.7f, 1.0f);
    default:
        // Only the four colour teams have bases; any other keeps the node's own colour.
        return std::nullopt;
    }
}

/// The weights of the border R, the stored breadth B, the stored height H and the width w in
/// one coordinate of a teleporter face.
using W = std::array<float, 4>;

/// One teleporter face in the teleporter's frame, with its texture rectangle.
struct TeleporterFaceLayout {
    // Each holds x, y and z as weighted sums. The base is a point relative to the teleporter's
    // position; s and t are pure directions with length.
    std::array<W, 3> base, s, t;
    Vec4 texture;
    bool field;
};

// The names spell out the sums: kBMinusR is B - R, which is 4 for a border of 1 and a breadth of
// 5.
constexpr W k0{0, 0, 0, 0};
constexpr W kR{1, 0, 0, 0}, kHalfR{0.5f, 0, 0, 0}, kMinusHalfR{-0.5f, 0, 0, 0}, kMinusR{-1, 0, 0, 0};
constexpr W kB{0, 1, 0, 0}, kMinusB{0, -1, 0, 0};
constexpr W kBMinusR{-1, 1, 0, 0}, kMinusBPlusR{1, -1, 0, 0};
constexpr W kTwoB{0, 2, 0, 0}, kMinusTwoB{0, -2, 0, 0};
constexpr W kTwoBMinusTwoR{-2, 2, 0, 0}, kMinusTwoBPlusTwoR{2, -2, 0, 0};
constexpr W kH{0, 0, 1, 0}, kHMinusR{-1, 0, 1, 0};
constexpr W kWidth{0, 0, 0, 1}, kMinusWidth{0, 0, 0, -1};

// Posts and crossbar are R thick, centred on x = 0, and the crossbar fills the top R of the
// height. The outer post sides therefore run the full H and close the crossbar's ends, while the
// other post sides stop at H - R. With R 1, B 5 and H 10 the first entry has base (0.5, 5, 0), s
// (-1, 0, 0) and t (0, 0, 10), so its normal points to +y. The field's two faces stand at x = w
// and x = -w, inside the frame.
constexpr std::array<TeleporterFaceLayout, 14> kTeleporterFaces{{
    // outer side of the +y post
    {{kHalfR, kB, k0}, {kMinusR, k0, k0}, {k0, k0, kH}, Vec4(0.0f, 0.0f, 0.5f, 9.5f), false},
    // outer side of the -y post
    {{kMinusHalfR, kMinusB, k0}, {kR, k0, k0}, {k0, k0, kH}, Vec4(0.5f, 0.0f, 0.5f, 9.5f), false},
    // inner side of the +y post
    {{kMinusHalfR, kBMinusR, k0}, {kR, k0, k0}, {k0, k0, kHMinusR}, Vec4(0.0f, 0.0f, 0.5f, 9.0f), false},
    // inner side of the -y post
    {{kHalfR, kMinusBPlusR, k0}, {kMinusR, k0, k0}, {k0, k0, kHMinusR}, Vec4(0.5f, 0.0f, 0.5f, 9.0f), false},
    // +x side of the +y post
    {{kHalfR, kBMinusR, k0}, {k0, kR, k0}, {k0, k0, kHMinusR}, Vec4(0.5f, 0.0f, 0.5f, 9.0f), false},
    // -x side of the -y post
    {{kMinusHalfR, kMinusBPlusR, k0},
     {k0, kMinusR, k0},
     {k0, k0, kHMinusR},
     Vec4(0.0f, 0.0f, 0.5f, 9.0f),
     false},
    // -x side of the +y post
    {{kMinusHalfR, kB, k0}, {k0, kMinusR, k0}, {k0, k0, kHMinusR}, Vec4(0.5f, 0.0f, 0.5f, 9.0f), false},
    // +x side of the -y post
    {{kHalfR, kMinusB, k0}, {k0, kR, k0}, {k0, k0, kHMinusR}, Vec4(0.0f, 0.0f, 0.5f, 9.0f), false},
    // top of the crossbar
    {{kMinusHalfR, kMinusB, kH}, {kR, k0, k0}, {k0, kTwoB, k0}, Vec4(0.0f, 0.0f, 0.0f, 5.0f), false},
    // underside of the crossbar
    {{kHalfR, kMinusBPlusR, kHMinusR},
     {kMinusR, k0, k0},
     {k0, kTwoBMinusTwoR, k0},
     Vec4(0.0f, 0.0f, 0.0f, 4.0f),
     false},
    // +x side of the crossbar
    {{kHalfR, kMinusB, kHMinusR}, {k0, kTwoB, k0}, {k0, k0, kR}, Vec4(0.0f, 0.0f, 5.0f, 0.5f), false},
    // -x side of the crossbar
    {{kMinusHalfR, kB, kHMinusR}, {k0, kMinusTwoB, k0}, {k0, k0, kR}, Vec4(0.0f, 0.5f, 5.0f, 0.5f), false},
    // the field, +x side
    {{kWidth, kMinusBPlusR, k0},
     {k0, kTwoBMinusTwoR, k0},
     {k0, k0, kHMinusR},
     Vec4(0.0f, 0.0f, 1.0f, 1.0f),
     true},
    // the field, -x side
    {{kMinusWidth, kBMinusR, k0},
     {k0, kMinusTwoBPlusTwoR, k0},
     {k0, k0, kHMinusR},
     Vec4(0.0f, 0.0f, 1.0f, 1.0f),
     true},
}};

} // namespace

// The length equals the area of a quad, or twice that of a triangle, and is zero when the edges
// are parallel.
Vec3 ObstacleFace::normal() const {
    return Vec3(sEdge.y * tEdge.z - sEdge.z * tEdge.y, sEdge.z * tEdge.x - sEdge.x * tEdge.z,
                sEdge.x * tEdge.y - sEdge.y * tEdge.x);
}

Vec3 ObstacleFace::corner(int index) const {
    // Index 3 falls through to the base, so code that walks four corners closes the triangle with
    // a repeated point.
    if (shape == Shape::Triangle) {
        if (index == 1) return plus(base, sEdge);
        if (index == 2) return plus(base, tEdge);
        return base;
    }
    // Masking wraps the index, so corner 4 is corner 0 again.
    switch (index & 3) {
    case 1:
        return plus(base, sEdge);
    case 2:
        return plus(plus(base, sEdge), tEdge);
    case 3:
        return plus(base, tEdge);
    default:
        return base;
    }
}

std::optional<ObstacleFace> EmptyFaceGenerator::nextFace(float, float, bool) { return std::nullopt; }

std::optional<ObstacleFace> BoxFaceGenerator::nextFace(float uRepeat, float vRepeat, bool makeLevels) {
    // Testing before advancing keeps the count at the number of faces handed out, however often
    // the generator is called after the last.
    if (faceCount() >= static_cast<int>(kBoxFaces.size())) return std::nullopt;
    // advance() returns the count after the step, so the first call gets 1 and needs entry 0.
    const CornerFace& face = kBoxFaces[static_cast<std::size_t>(advance() - 1)];
    return faceFromCorners(
        ObstacleFace::Shape::Quad, [&](int i) { return box_.corner(i); }, face.base, face.s, face.t, uRepeat,
        vRepeat, makeLevels);
}

std::optional<ObstacleFace> PyramidFaceGenerator::nextFace(float uRepeat, float vRepeat, bool makeLevels) {
    // The flip is read on each call. Both tables have five entries, so the end of the sequence is
    // the same either way.
    const auto& faces = pyramid_.isFlipped() ? kFlippedPyramidFaces : kUprightPyramidFaces;
    if (faceCount() >= static_cast<int>(faces.size())) return std::nullopt;
    const int index = advance() - 1;
    const CornerFace& face = faces[static_cast<std::size_t>(index)];
    const auto shape = index < 4 ? ObstacleFace::Shape::Triangle : ObstacleFace::Shape::Quad;
    return faceFromCorners(
        shape, [&](int i) { return pyramid_.corner(i); }, face.base, face.s, face.t, uRepeat, vRepeat,
        makeLevels);
}

std::optional<ObstacleFace> BaseFaceGenerator::nextFace(float uRepeat, float vRepeat, bool makeLevels) {
    // What counts is the height of the top, compared exactly with 0. Position z 0 with height 0
    // gives the single ground face; z 0 with height 1 gives six.
    const bool raised = base_.getPosition().z + base_.getHeight() != 0.0f;
    const int count = raised ? static_cast<int>(kRaisedBaseFaces.size()) : 1;
    if (faceCount() >= count) return std::nullopt;
    const int index = advance() - 1;
    const CornerFace& face = raised ? kRaisedBaseFaces[static_cast<std::size_t>(index)] : kGroundBaseFace;
    ObstacleFace result = faceFromCorners(
        ObstacleFace::Shape::Quad, [&](int i) { return base_.corner(i); }, face.base, face.s, face.t, uRepeat,
        vRepeat, makeLevels);
    result.color = baseColor(base_.getTeam());
    return result;
}

// The repeats are ignored because the table gives each face its own texture rectangle.
std::optional<ObstacleFace> TeleporterFaceGenerator::nextFace(float, float, bool makeLevels) {
    if (faceCount() >= static_cast<int>(kTeleporterFaces.size())) return std::nullopt;
    const TeleporterFaceLayout& layout = kTeleporterFaces[static_cast<std::size_t>(advance() - 1)];
    const float r = teleporter_.getBorder(), b = teleporter_.getBreadth(), h = teleporter_.getHeight(),
                w = teleporter_.getWidth();
    // Turns one row of weights into a length: {-1, 0, 1, 0} with border 1 and height 10 gives 9.
    const auto measure = [&](const W& weights) {
        return weights[0] * r + weights[1] * b + weights[2] * h + weights[3] * w;
    };
    const auto local = [&](const std::array<W, 3>& v) {
        return Vec3(measure(v[0]), measure(v[1]), measure(v[2]));
    };
    const float c = std::cos(teleporter_.getRotation()), s = std::sin(teleporter_.getRotation());
    const auto rotate = [&](const Vec3& v) { return Vec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z); };

    ObstacleFace face;
    // Only the base is shifted by the position. Adding it to the edges as well would stretch them
    // by the teleporter's distance from the origin.
    face.base = plus(teleporter_.getPosition(), rotate(local(layout.base)));
    face.sEdge = rotate(local(layout.s));
    face.tEdge = rotate(local(layout.t));
    face.textureRectangle = layout.texture;
    face.makeLevels = makeLevels;
    face.isTeleporterField = layout.field;
    return face;
}

std::optional<ObstacleFace> WallFaceGenerator::nextFace(float uRepeat, float vRepeat, bool makeLevels) {
    if (faceCount() >= 1) return std::nullopt;
    advance();
    const float c = std::cos(wall_.getRotation()), s = std::sin(wall_.getRotation());
    const float b = wall_.getBreadth();
    const Vec3& p = wall_.getPosition();
    ObstacleFace face;
    // From the ground up, whatever the wall's own z.
    face.base = Vec3(p.x + b * s, p.y - b * c, 0.0f);
    // The base is the wall's local -y end, and this edge spans the full 2b to the other end. At
    // rotation 0 with breadth 100 and height 5, s is (0, 200, 0) and t is (0, 0, 5), so the normal
    // is (1000, 0, 0), towards local +x.
    face.sEdge = Vec3(-2.0f * b * s, 2.0f * b * c, 0.0f);
    face.tEdge = Vec3(0.0f, 0.0f, wall_.getHeight());
    face.uRepeat = uRepeat;
    face.vRepeat = vRepeat;
    face.makeLevels = makeLevels;
    return face;
}

} // namespace vorlak
