/*
 * Checks the lists that collect pieces for drawing, the anchor used to sort them, the point arrays
 * and the colour calls that can be suppressed. Tests append NamedDrawNode pieces to a list, draw
 * or sort it, and read the resulting order back as a string of names. The lists refer to the
 * caller's nodes, so these must stay alive and in place while a list is used. Only the colour test
 * needs a GL context.
 */
#include "render/DrawNode.h"
#include "GlTestWindow.h"
#include "render/PointArrays.h"
#include "render/SceneColors.h"
#include "render/SceneNode.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlak {
namespace {

/// A piece anchored at its own point, that notes its name when drawn.
class NamedDrawNode : public DrawNode {
public:
    NamedDrawNode(std::string* log = nullptr, char name = '?', std::array<float, 3> anchor = {})
        : log(log), name(name), anchor(anchor) {}
    void draw() override {
        if (log) *log += name;
    }
    // The pointer leads into this object, so it is good only while the node lives and is not
    // moved.
    const float* anchorPoint() const override { return anchor.data(); }
    char getName() const { return name; }

private:
    std::string* log;
    char name;
    std::array<float, 3> anchor;
};

TEST(DrawNodeList, GrowsBy2nPlus1KeepingTheOrder) {
    std::string log;
    std::vector<NamedDrawNode> nodes;
    // All nodes are made before the first append, because a growing vector would move them away
    // from under the list.
    for (int i = 0; i < 64; ++i) nodes.emplace_back(&log, static_cast<char>('0' + i));
    DrawNodeList list;
    EXPECT_EQ(list.capacity(), 0);
    for (int i = 0; i < 31; ++i) list.append(nodes[static_cast<std::size_t>(i)]);
    // The capacity runs 0, 1, 3, 7, 15, 31, so 31 nodes fill it exactly and the next one raises it
    // to 2 * 31 + 1 = 63.
    EXPECT_EQ(list.capacity(), 31);
    list.append(nodes[31]);
    EXPECT_EQ(list.capacity(), 63);
    for (int i = 32; i < 64; ++i) list.append(nodes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(list.capacity(), 127);
    list.drawAll();
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += static_cast<char>('0' + i);
    EXPECT_EQ(log, expected);
    list.clear();
    EXPECT_EQ(list.size(), 0);
    // Clearing drops the entries but keeps the room, so refilling the list needs no new growth.
    EXPECT_EQ(list.capacity(), 127);
}

std::string order(const DrawNodeStateList& list) {
    std::string names;
    // The cast is valid because the tests put nothing but NamedDrawNode objects into these lists.
    for (int i = 0; i < list.size(); ++i) names += static_cast<NamedDrawNode*>(list.entry(i).node)->getName();
    return names;
}

TEST(DrawNodeStateList, SortsFarthestFirstBySelection) {
    const DrawState state;
    DrawNodeStateList list;
    list.sortFarthestFirst({0, 0, 0}); // empty: nothing happens
    NamedDrawNode closest(nullptr, 'n', {1, 0, 0}), farthest(nullptr, 'f', {9, 0, 0}),
        mid1(nullptr, '1', {0, 5, 0}), mid2(nullptr, '2', {0, 0, 5}), mid3(nullptr, '3', {-5, 0, 0});
    list.append(closest, state);
    list.sortFarthestFirst({0, 0, 0});
    EXPECT_EQ(order(list), "n");
    list.clear();
    // The squared distances are 1, 25, 25, 81 and 25. The first pass swaps 'f' with 'n', giving
    // f12n3; '1' and '2' then stay, and the last pass swaps 'n' with '3'.
    for (NamedDrawNode* node : {&closest, &mid1, &mid2, &farthest, &mid3}) list.append(*node, state);
    list.sortFarthestFirst({0, 0, 0});
    // Selection with swaps: 'f' changes places with 'n', so the equal ones end as 1, 2, 3 only as
    // far as the swaps leave them.
    EXPECT_EQ(order(list), "f123n");
    // Distances are left squared, 9 * 9 = 81, which gives the same order without a root.
    EXPECT_EQ(list.entry(0).distance, 81.0f);
    // The entry keeps the address of the state, so the state must outlive the list's use of it.
    EXPECT_EQ(list.entry(0).state, &state);
}

TEST(DrawNode, TheSharedAnchorIsTheSceneNodeCentre) {
    struct Anchored : DrawNode {
        explicit Anchored(const SceneNode& node) : node(node) {}
        void draw() override {}
        const float* anchorPoint() const override { return sceneNodeAnchor(node); }
        const SceneNode& node;
    };
    SceneNode scene;
    scene.setCenterXYZ(4, 5, 6);
    const Anchored piece(scene);
    EXPECT_EQ(piece.anchorPoint()[1], 5.0f);
}

TEST(PointArrays, CopiesAreDeep) {
    VertexArray points(3);
    points.item(2)[1] = 7.0f;
    VertexArray copy = points;
    copy.item(2)[1] = 1.0f;
    EXPECT_EQ(points.item(2)[1], 7.0f);
    // Self-assignment must not release the points before they are copied.
    copy = copy;
    EXPECT_EQ(copy.count(), 3);
    TexCoordArray coords(2);
    coords.item(1)[0] = 0.5f;
    const TexCoordArray other = coords;
    EXPECT_EQ(other.item(1)[0], 0.5f);
    EXPECT_EQ(other.count(), 2);
}

using SceneColorsGl = testing_support::GlTest;

TEST_F(SceneColorsGl, SuppressedCallsLeaveColourAndStippleAlone) {
    // Each suppressed call below asks for a different colour or stipple, so one that got through
    // would show.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    DrawState::setStipplePattern(0.5f);
    GLubyte before[128];
    glGetPolygonStipple(before);
    SceneNode::suppressColors(true);
    const float rgba[4] = {1, 1, 1, 1};
    sceneColor3f(1, 0, 0);
    sceneColor4f(1, 0, 0, 1);
    sceneColor3fv(rgba);
    sceneColor4fv(rgba);
    sceneStipple(1.0f);
    // The switch is static, so it must be turned off again or later drawing would lose its
    // colours.
    SceneNode::suppressColors(false);
    std::array<float, 4> color{};
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    EXPECT_EQ(color, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    GLubyte after[128];
    glGetPolygonStipple(after);
    EXPECT_EQ(std::string(before, before + 128), std::string(after, after + 128));

    // Green falls from 0.5 to 0, which proves that colours work again after the switch.
    sceneColor3f(1, 0, 0);
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    EXPECT_EQ(color[1], 0.0f);
}

} // namespace
} // namespace vorlak
