#pragma once

/// One face of an obstacle as plain data, and the generators that hand an obstacle's faces out
/// one by one.
///
/// A face is a base point and two edge vectors s and t: a quad spans base + a s + b t for a and b
/// in 0..1, a triangle base, base + s and base + t. The plane normal is s x t, which points out of
/// the solid. The scene code turns each face into a wall node with the texturing given here.

#include "base/Vec.h"

#include <optional>

namespace vorlak {

class BoxBuilding;
class PyramidBuilding;
class BaseBuilding;
class Teleporter;
class WallObstacle;

struct ObstacleFace {
    enum class Shape { Quad, Triangle };

    Shape shape = Shape::Quad;
    Vec3 base{0.0f, 0.0f, 0.0f};
    Vec3 sEdge{0.0f, 0.0f, 0.0f};
    Vec3 tEdge{0.0f, 0.0f, 0.0f};

    /// Texture repeats along s and t, with texture offsets 0, unless the face has a texture
    /// rectangle.
    float uRepeat = 1.0f;
    float vRepeat = 1.0f;
    /// u start, v start, u span, v span: the part of the texture that the face shows.
    std::optional<Vec4> textureRectangle;
    bool makeLevels = false;

    /// The colour the face is drawn in; none keeps the node's own.
    std::optional<Vec4> color;
    /// A teleporter's translucent field.
    bool isTeleporterField = false;

    /// s x t, not normalised.
    Vec3 normal() const;
    /// The quad's four corners (base, base + s, base + s + t, base + t), or the triangle's three
    /// followed by its base again.
    Vec3 corner(int index) const;
};

/// Hands out an obstacle's faces one per call; it keeps a plain reference to its obstacle, which
/// must outlive it.
class ObstacleFaceGenerator {
public:
    virtual ~ObstacleFaceGenerator() = default;

    /// The next face, built with these repeats and level flag where the face uses them, or none
    /// after the last.
    virtual std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) = 0;

    int faceCount() const { return faceCount_; }

protected:
    int advance() { return ++faceCount_; }

private:
    int faceCount_ = 0;
};

/// A box built without faces.
class EmptyFaceGenerator final : public ObstacleFaceGenerator {
public:
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;
};

/// Four sides (+y, -x, -y, +x), then the top, then the bottom.
class BoxFaceGenerator final : public ObstacleFaceGenerator {
public:
    explicit BoxFaceGenerator(const BoxBuilding& box) : box_(box) {}
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;

private:
    const BoxBuilding& box_;
};

/// Four triangles, then the square: the bottom of an upright pyramid, the top of a flipped one.
class PyramidFaceGenerator final : public ObstacleFaceGenerator {
public:
    explicit PyramidFaceGenerator(const PyramidBuilding& pyramid) : pyramid_(pyramid) {}
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;

private:
    const PyramidBuilding& pyramid_;
};

/// A raised base: top, bottom and four sides; a base on the ground: its top alone. Every face in
/// the team's base colour.
class BaseFaceGenerator final : public ObstacleFaceGenerator {
public:
    explicit BaseFaceGenerator(const BaseBuilding& base) : base_(base) {}
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;

private:
    const BaseBuilding& base_;
};

/// The posts, the crossbar and the two sides of the field, fourteen faces with fixed texture
/// rectangles.
class TeleporterFaceGenerator final : public ObstacleFaceGenerator {
public:
    explicit TeleporterFaceGenerator(const Teleporter& teleporter) : teleporter_(teleporter) {}
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;

private:
    const Teleporter& teleporter_;
};

/// The wall's one face, from the ground up.
class WallFaceGenerator final : public ObstacleFaceGenerator {
public:
    explicit WallFaceGenerator(const WallObstacle& wall) : wall_(wall) {}
    std::optional<ObstacleFace> nextFace(float uRepeat, float vRepeat, bool makeLevels) override;

private:
    const WallObstacle& wall_;
};

} // namespace vorlak
