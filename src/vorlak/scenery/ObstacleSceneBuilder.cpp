/*
 * Each obstacle is drained face by face from its generator; every face becomes a wall node, gets
 * its look and is moved into the index, which then owns it. A face's look depends on its position
 * in the generator's sequence, so the colour tables and the counters here must keep step with the
 * order in which the generators deliver faces. Walls and pyramids share one loop, while boxes,
 * teleporters and bases have their own because their faces differ in texture or repeat. The
 * constructor works out the texture scales once, and each build refreshes the level flags before
 * it adds anything.
 */
#include "vorlak/scenery/ObstacleSceneBuilder.h"

#include "config/VariableDatabase.h"
#include "geometry/QuadWallSceneNode.h"
#include "geometry/TriWallSceneNode.h"
#include "ogl/Texture.h"
#include "ogl/TextureLibrary.h"
#include "render/BspSceneIndex.h"
#include "render/ZBufferSceneIndex.h"
#include "world/BaseBuilding.h"
#include "world/BoxBuilding.h"
#include "world/ObstacleFace.h"
#include "world/PyramidBuilding.h"
#include "world/Team.h"
#include "world/Teleporter.h"
#include "world/WallObstacle.h"
#include "world/WorldMap.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>

namespace vorlak {

namespace {

using Rgba = std::array<float, 4>;

// One colour for each combination of lighting and texturing, so a node can change drawing mode
// without being rebuilt. The initialisers below are positional: reordering the fields would
// silently swap colours.
struct FaceColors {
    Rgba color;
    Rgba textured;
    Rgba lit;
    Rgba litTextured;
};

// Under lights all faces of a wall share this colour; the differing shades below serve only the
// unlit modes.
constexpr Rgba kWallLit{0.5f, 0.5f, 0.5f, 1.0f};
// Handed out in turn by insertShadedFaces: the first face takes entry 0, the fifth entry 4, and a
// sixth would start again at entry 0.
constexpr std::array<Rgba, 5> kWallColors{{{0.5f, 0.5f, 0.5f, 1.0f},
                                           {0.4f, 0.4f, 0.4f, 1.0f},
                                           {0.5f, 0.5f, 0.5f, 1.0f},
                                           {0.6f, 0.6f, 0.6f, 1.0f},
                                           {0.5f, 0.5f, 0.5f, 1.0f}}};

/// Four sides, the top, the bottom; the sides of a base use the first four.
constexpr std::array<FaceColors, 6> kBoxColors{{
    {{0.75f, 0.25f, 0.25f, 1}, {0.75f, 0.75f, 0.75f, 1}, {0.75f, 0.25f, 0.25f, 1}, {0.75f, 0.75f, 0.75f, 1}},
    {{0.63f, 0.25f, 0.25f, 1}, {0.63f, 0.63f, 0.63f, 1}, {0.75f, 0.25f, 0.25f, 1}, {0.75f, 0.75f, 0.75f, 1}},
    {{0.75f, 0.25f, 0.25f, 1}, {0.75f, 0.75f, 0.75f, 1}, {0.75f, 0.25f, 0.25f, 1}, {0.75f, 0.75f, 0.75f, 1}},
    {{0.75f, 0.375f, 0.375f, 1},
     {0.69f, 0.69f, 0.69f, 1},
     {0.75f, 0.25f, 0.25f, 1},
     {0.75f, 0.75f, 0.75f, 1}},
    {{0.875f, 0.5f, 0.5f, 1},
     {0.875f, 0.875f, 0.875f, 1},
     {0.875f, 0.5f, 0.5f, 1},
     {0.875f, 0.875f, 0.875f, 1}},
    {{0.275f, 0.2f, 0.2f, 1},
     {0.375f, 0.375f, 0.375f, 1},
     {0.875f, 0.5f, 0.5f, 1},
     {0.875f, 0.875f, 0.875f, 1}},
}};

// Equal to the first unlit shade; with lights on, no pyramid face keeps a shade of its own.
constexpr Rgba kPyramidLit{0.25f, 0.25f, 0.63f, 1.0f};
// Follows the order of the pyramid's faces, the fifth being the darkest.
constexpr std::array<Rgba, 5> kPyramidColors{{{0.25f, 0.25f, 0.63f, 1.0f},
                                              {0.13f, 0.13f, 0.51f, 1.0f},
                                              {0.25f, 0.25f, 0.63f, 1.0f},
                                              {0.375f, 0.375f, 0.75f, 1.0f},
                                              {0.175f, 0.175f, 0.35f, 1.0f}}};

/// The posts and crossbar of a teleporter: its two outer faces, then the other ten.
constexpr FaceColors kTeleporterOuterColors{{1.0f, 0.875f, 0.0f, 1.0f},
                                            {1.0f, 1.0f, 1.0f, 1.0f},
                                            {1.0f, 0.875f, 0.0f, 1.0f},
                                            {1.0f, 1.0f, 1.0f, 1.0f}};
// Slightly darker than the outer faces when unlit, but identical to them when lit.
constexpr FaceColors kTeleporterFrameColors{
    {0.9f, 0.8f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.9f, 1.0f}, {1.0f, 0.875f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
// The alpha of 0.5 lets whatever lies behind the field show through by half when blended.
constexpr Rgba kTeleporterField{0.0f, 0.0f, 0.0f, 0.5f};
// Twelve frame faces come first, then two field faces; the counter in addTeleporterNodes wraps at
// this number.
constexpr int kTeleporterFaceCount = 14;
constexpr int kTeleporterFrameFaces = 12;

VariableDatabase& variables() { return VariableDatabase::instance(); }

/// A texture picked from a list of names, and whether faces using it show its own colours.
struct TextureChoice {
    // Null when none of the names gave a valid texture; setTexture then leaves the node without
    // one.
    const Texture* texture = nullptr;
    bool white = false;
};

// A name to try, with the flag that is handed to the library as the second argument of its lookup.
struct TextureName {
    std::string name;
    bool report;
};

/// The first valid texture of the names, with the index of the name that gave it (-1 for none).
std::pair<const Texture*, int> firstValidTexture(std::initializer_list<TextureName> names) {
    // Counts the names tried, so that a caller can tell a preferred picture from its fallback, as
    // addWallNodes does.
    int index = 0;
    for (const auto& candidate : names) {
        const Texture* texture = TextureLibrary::instance().getTexture(candidate.name, candidate.report);
        // A texture that is found but not valid is passed over just like a missing one, and the
        // search goes on.
        if (texture != nullptr && texture->isValid()) return {texture, index};
        ++index;
    }
    return {nullptr, -1};
}

// For callers that don't care which name succeeded: any texture found is shown in its own colours,
// and none found gives null and false.
TextureChoice chooseTexture(std::initializer_list<TextureName> names) {
    const auto [texture, index] = firstValidTexture(names);
    return {texture, texture != nullptr};
}

/// The wall node of a face, with the texture rectangle of the face where it has one.
std::unique_ptr<WallSceneNode> makeFaceNode(const ObstacleFace& face) {
    const std::array<float, 3> base = toArray(face.base);
    const std::array<float, 3> s = toArray(face.sEdge);
    const std::array<float, 3> t = toArray(face.tEdge);
    std::unique_ptr<WallSceneNode> node;
    // The shape is tested first, so a triangle uses its repeats even if it also carries a texture
    // rectangle.
    if (face.shape == ObstacleFace::Shape::Triangle) {
        node = std::make_unique<TriWallSceneNode>(base, s, t, face.uRepeat, face.vRepeat, face.makeLevels);
    } else if (face.textureRectangle) {
        // The rectangle replaces the repeats altogether: uRepeat and vRepeat are not read on this
        // path.
        const Vec4& r = *face.textureRectangle;
        node = std::make_unique<QuadWallSceneNode>(base, s, t, r.x, r.y, r.z, r.w, face.makeLevels);
    } else {
        node = std::make_unique<QuadWallSceneNode>(base, s, t, face.uRepeat, face.vRepeat, face.makeLevels);
    }
    // A colour from the generator fills all four modes. A later setColors overwrites it, so it
    // lasts only where the caller sets none, as for the tops and bottoms of bases.
    if (face.color) {
        const Vec4& c = *face.color;
        const float rgba[4] = {c.x, c.y, c.z, c.w};
        node->setColorArray(rgba);
        node->setTexturedColorArray(rgba);
        node->setLitColorArray(rgba);
        node->setLitTexturedColorArray(rgba);
    }
    return node;
}

void setColors(WallSceneNode& node, const FaceColors& colors) {
    node.setColorArray(colors.color.data());
    node.setTexturedColorArray(colors.textured.data());
    node.setLitColorArray(colors.lit.data());
    node.setLitTexturedColorArray(colors.litTextured.data());
}

// The white flag is set even without a texture, so the node never depends on its initial value.
void setTexture(WallSceneNode& node, const TextureChoice& choice) {
    if (choice.texture != nullptr) node.setTexture(*choice.texture);
    node.setWhiteWhenTextured(choice.white);
}

/// How the faces of a wall or a pyramid look: the shades of their kind in turn, face by face, one
/// lit colour, the kind's material and one texture.
struct ShadedFaces {
    // Must not be empty: the loop reads entry 0 first and takes the remainder by the size. The
    // struct holds only views and references, so what it names has to outlive the call.
    std::span<const Rgba> shades;
    const Rgba& lit;
    const Material& material;
    const TextureChoice& texture;
};

void insertShadedFaces(SceneIndex& index, ObstacleFaceGenerator& generator, float uRepeat, float vRepeat,
                       bool levels, const ShadedFaces& look) {
    std::size_t next = 0;
    // An empty result from the generator ends the loop; a generator with no faces inserts nothing.
    while (auto face = generator.nextFace(uRepeat, vRepeat, levels)) {
        auto node = makeFaceNode(*face);
        const Rgba& shade = look.shades[next];
        setColors(*node, {shade, shade, look.lit, look.lit});
        node->setMaterial(look.material);
        setTexture(*node, look.texture);
        index.insertFixed(std::move(node));
        next = (next + 1) % look.shades.size();
    }
}

/// The repeat of a face texture: the high-resolution value at the highest quality.
float textureRepeat(std::string_view normal, std::string_view highQuality) {
    // Both arguments are names of variables, not values. A quality of 3 or more selects the second
    // name, and the chosen variable is then evaluated.
    return variables().eval(variables().eval("useQuality") >= 3.0f ? highQuality : normal);
}

Material plainMaterial() { return Material({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f); }

} // namespace

// Reads the texture library and the variables once. The factors are not measured again, so a later
// change of "_boxHeight" or of a texture needs a new builder.
ObstacleSceneBuilder::ObstacleSceneBuilder(ViewRenderer& renderer)
    : renderer(renderer), wallMaterial(plainMaterial()), boxMaterial(plainMaterial()),
      pyramidMaterial(plainMaterial()), teleporterMaterial(plainMaterial()) {
    auto& library = TextureLibrary::instance();
    const Texture* wall = library.getTexture("wall", true);
    wallVFactor = 10.0f;
    // A picture twice as wide as high gives 2 * 10 = 20 units across for 10 upwards, which keeps
    // its proportions. Without a valid picture it counts as square.
    wallUFactor = wall != nullptr && wall->isValid() ? wall->getAspectRatio() * wallVFactor : 10.0f;

    // A fifth of the box height: a height of 10 gives 2. Pyramids use this factor too.
    boxVFactor = 0.2f * variables().eval("_boxHeight");
    const Texture* boxWall = library.getTexture("boxwall", true);
    boxUFactor =
        boxWall != nullptr && boxWall->isValid() ? boxWall->getAspectRatio() * boxVFactor : boxVFactor;
}

// The add methods read these flags but don't set them. Called on their own, they work with the
// flags of the last build, or with false before the first one.
void ObstacleSceneBuilder::setLevelFlags() {
    // Finer levels show only under lights, and only a depth-buffered index keeps grids whole.
    const bool levels = variables().isTrue("lighting") && variables().isTrue("zbuffer");
    wallLevels = boxLevels = pyramidLevels = teleporterLevels = levels;
}

std::unique_ptr<SceneIndex> ObstacleSceneBuilder::buildSceneIndex(const WorldMap& world) {
    // Has to come before the first face is made, because the flags are passed into the generators
    // and cannot reach nodes already inserted.
    setLevelFlags();
    std::unique_ptr<SceneIndex> index;
    if (variables().isTrue("zbuffer"))
        index = std::make_unique<ZBufferSceneIndex>();
    else
        index = std::make_unique<BspSceneIndex>();
    for (const auto& wall : world.getWalls()) addWallNodes(*index, wall);
    for (const auto& box : world.getBoxes()) addBoxNodes(*index, box);
    for (const auto& teleporter : world.getTeleporters()) addTeleporterNodes(*index, teleporter);
    for (const auto& pyramid : world.getPyramids()) addPyramidNodes(*index, pyramid);
    for (const auto& base : world.getBases()) addBaseNodes(*index, base);
    return index;
}

void ObstacleSceneBuilder::addWallNodes(SceneIndex& index, const WallObstacle& wall) {
    // Only the standard wall picture shows its own colours; the fallback is tinted by the faces.
    const auto [texture, from] = firstValidTexture({{"std_wall", false}, {"wall", true}});
    // Index 0 is "std_wall". When "wall" had to step in, the index is 1 and white stays false.
    const TextureChoice choice{texture, texture != nullptr && from == 0};
    const auto generator = wall.newFaceGenerator();
    // With a texture of aspect 2, a wall 40 broad and 5 high asks for 40 / 20 = 2 repeats across
    // and 5 / 10 = 0.5 upwards.
    insertShadedFaces(index, *generator, wall.getBreadth() / wallUFactor, wall.getHeight() / wallVFactor,
                      wallLevels, {kWallColors, kWallLit, wallMaterial, choice});
}

void ObstacleSceneBuilder::addBoxNodes(SceneIndex& index, const BoxBuilding& box) {
    const TextureChoice side = chooseTexture({{variables().get("boxWallTexture"), true}});
    const TextureChoice top = chooseTexture({{variables().get("boxTopTexture"), true}});
    // The same value serves both directions. With a variable of 2, a boxVFactor of 2 and an aspect
    // of 1.5, boxUFactor is 3 and the repeat is -6.
    const float repeat = -textureRepeat("boxWallTexRepeat", "boxWallHighResTexRepeat") * boxUFactor;
    auto generator = box.newFaceGenerator();
    int counter = 0;
    for (;;) {
        // The repeat must be known before the face is requested, so the counter is tested ahead of
        // nextFace. Face 5, the last of the six, leaves out both the repeat variable and the
        // picture's aspect.
        const bool bottom = counter == 5;
        const float faceRepeat = bottom ? -boxVFactor : repeat;
        auto face = generator->nextFace(faceRepeat, faceRepeat, boxLevels);
        if (!face) break;
        auto node = makeFaceNode(*face);
        setColors(*node, kBoxColors[static_cast<std::size_t>(counter)]);
        node->setMaterial(boxMaterial);
        setTexture(*node, counter < 4 ? side : top);
        index.insertFixed(std::move(node));
        // Wrapping after the sixth face keeps the index inside kBoxColors, however many faces the
        // generator delivers.
        counter = (counter + 1) % static_cast<int>(kBoxColors.size());
    }
}

void ObstacleSceneBuilder::addTeleporterNodes(SceneIndex& index, const Teleporter& teleporter) {
    TextureChoice choice = chooseTexture({{variables().get("cautionTexture"), true}});
    // With texturing switched off the frame must keep its yellow, so a texture that was found is
    // not enough.
    choice.white = choice.white && variables().isTrue("texture");
    const float breadth = teleporter.getBreadth();
    // One repeat across and height / breadth upwards keeps the picture square: a breadth of 5 and
    // a height of 20 give 4. A breadth of zero would divide by zero, so it falls back to 1.
    const float vRepeat = breadth != 0.0f ? teleporter.getHeight() / breadth : 1.0f;
    auto generator = teleporter.newFaceGenerator();
    int counter = 0;
    while (auto face = generator->nextFace(1.0f, vRepeat, teleporterLevels)) {
        auto node = makeFaceNode(*face);
        // Faces 0 and 1 take the outer colours, 2 to 11 the frame colours, and 12 and 13 are the
        // field.
        if (counter < kTeleporterFrameFaces) {
            setColors(*node, counter < 2 ? kTeleporterOuterColors : kTeleporterFrameColors);
            node->setMaterial(teleporterMaterial);
            setTexture(*node, choice);
        } else {
            // The field: translucent black, neither lit nor textured.
            node->setColorArray(kTeleporterField.data());
            node->setLitColorArray(kTeleporterField.data());
        }
        index.insertFixed(std::move(node));
        counter = (counter + 1) % kTeleporterFaceCount;
    }
}

void ObstacleSceneBuilder::addPyramidNodes(SceneIndex& index, const PyramidBuilding& pyramid) {
    const TextureChoice choice = chooseTexture({{variables().get("pyrWallTexture"), false}});
    // Scaled by the box factor in both directions; the aspect of the pyramid's own picture plays
    // no part.
    const float repeat = -textureRepeat("pryWallTexRepeat", "pryWallHighResTexRepeat") * boxVFactor;
    const auto generator = pyramid.newFaceGenerator();
    insertShadedFaces(index, *generator, repeat, repeat, pyramidLevels,
                      {kPyramidColors, kPyramidLit, pyramidMaterial, choice});
}

void ObstacleSceneBuilder::addBaseNodes(SceneIndex& index, const BaseBuilding& base) {
    const std::string prefix = teamImagePrefix(base.getTeam());
    // The team's own picture is preferred; without it the sides look like those of a box.
    const TextureChoice side = chooseTexture(
        {{prefix + variables().get("baseWallTexture"), false}, {variables().get("boxWallTexture"), true}});
    // No fallback here: without the team's picture the face stays untextured and shows the
    // generator's colour.
    const TextureChoice top = chooseTexture({{prefix + variables().get("baseTopTexture"), false}});
    auto generator = base.newFaceGenerator();
    for (int counter = 0;; ++counter) {
        // Bases deliver these two faces first, whereas boxes deliver them last. The counter never
        // wraps, so only the first two faces are treated this way.
        const bool topOrBottom = counter < 2;
        const float uRepeat = topOrBottom ? 1.0f : base.getBreadth();
        const float vRepeat = topOrBottom ? 1.0f : base.getHeight();
        auto face = generator->nextFace(uRepeat, vRepeat, boxLevels);
        if (!face) break;
        auto node = makeFaceNode(*face);
        if (topOrBottom) {
            // The generator has coloured the face in the team's colour.
            setTexture(*node, top);
        } else {
            // Faces 2 to 5 map to entries 0 to 3, the side colours of a box; the remainder keeps
            // further faces within those four.
            setColors(*node, kBoxColors[static_cast<std::size_t>((counter - 2) % 4)]);
            node->setMaterial(boxMaterial);
            setTexture(*node, side);
        }
        index.insertFixed(std::move(node));
    }
}

} // namespace vorlak
