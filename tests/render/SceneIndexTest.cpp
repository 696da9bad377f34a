#include "ViewsFixtures.h"

#include "render/BspSceneIndex.h"
#include "render/ZBufferSceneIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace vorlak::views_test {
namespace {

using Nodes = std::vector<SceneNode*>;

/// A sphere of pieces, the first `visible` of which are above the ground.
class PiecedNode : public PiecedSceneNode {
public:
    PiecedNode(std::span<SceneNode* const> pieces) : pieces(pieces) {}
    std::span<SceneNode* const> visiblePieces() override { return pieces; }

private:
    std::span<SceneNode* const> pieces;
};

TEST(ZBufferSceneIndex, YieldsFixedThenMovingInInsertionOrderAndDeletesOnlyTheFixed) {
    int fixedDeleted = 0;
    int movingDeleted = 0;
    std::vector<std::unique_ptr<MovingNode>> moving;
    for (int i = 0; i < 3; ++i)
        moving.push_back(std::make_unique<MovingNode>(Point{0, float(i), 0}, &movingDeleted));
    {
        ZBufferSceneIndex index;
        Nodes expected;
        for (int i = 0; i < 16; ++i) {
            auto node = std::make_unique<MovingNode>(Point{float(i), 0, 0}, &fixedDeleted);
            expected.push_back(node.get());
            index.insertFixed(std::move(node));
        }
        for (auto& node : moving) {
            index.insertMoving(*node);
            expected.push_back(node.get());
        }
        auto iterator = index.newIterator();
        iterator->restart();
        Nodes seen;
        while (SceneNode* node = iterator->next()) seen.push_back(node);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(iterator->next(), nullptr);
        EXPECT_EQ(iterator->next(), nullptr);

        index.clearMoving();
        iterator->restart();
        int count = 0;
        while (iterator->next()) ++count;
        EXPECT_EQ(count, 16);
        EXPECT_EQ(movingDeleted, 0);

        index.insertMoving(*moving[0]);
        index.clearAll();
        EXPECT_EQ(fixedDeleted, 16);
        iterator->restart();
        EXPECT_EQ(iterator->next(), nullptr);

        index.insertFixed(std::make_unique<MovingNode>(Point{}, &fixedDeleted));
        index.insertMoving(*moving[1]);
    }
    EXPECT_EQ(fixedDeleted, 17);
    EXPECT_EQ(movingDeleted, 0);
}

TEST(ZBufferSceneIndex, TakesASphereWhole) {
    MovingNode piece({0, 0, 0});
    SceneNode* const pieces[] = {&piece};
    PiecedNode sphere(pieces);
    ZBufferSceneIndex index;
    index.insertMovingSphere(sphere);
    EXPECT_EQ(walk(index, {0, 0, 0}), Nodes{&sphere});
}

// Two vertical faces that cross: a along the x axis facing -y, b along the y axis facing +x.
std::unique_ptr<FaceNode> faceAlongX(int* deletions = nullptr) {
    return std::make_unique<FaceNode>(std::vector<Point>{{-2, 0, 0}, {2, 0, 0}, {2, 0, 1}, {-2, 0, 1}},
                                      Color{1, 0, 0, 1}, deletions);
}
std::unique_ptr<FaceNode> faceAlongY(int* deletions = nullptr) {
    return std::make_unique<FaceNode>(std::vector<Point>{{1, -2, 0}, {1, 2, 0}, {1, 2, 1}, {1, -2, 1}},
                                      Color{0, 1, 0, 1}, deletions);
}

float planeDistance(const SceneNode& face, const Point& p) {
    const auto& plane = *face.facePlane();
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

TEST(BspSceneIndex, CrossingFacesAreCutAndWalkedBackToFrontFromEitherSide) {
    int deletions = 0;
    BspSceneIndex index;
    index.insertFixed(faceAlongX(&deletions));
    index.insertFixed(faceAlongY(&deletions));
    EXPECT_EQ(deletions, 1) << "the face that was cut";

    for (const Point& eye : {Point{5, -6, 0.5f}, Point{-5, 6, 0.5f}, Point{0.5f, -6, 0.5f}}) {
        const Nodes order = walk(index, eye);
        ASSERT_EQ(order.size(), 3u);
        // Back to front: no face drawn later may lie behind an earlier one as seen from the eye.
        for (std::size_t later = 1; later < order.size(); ++later)
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                const auto& laterFace = static_cast<const FaceNode&>(*order[later]);
                const auto& earlierFace = static_cast<const FaceNode&>(*order[earlier]);
                // The earlier face must not cover the later one: the later face lies on the eye's
                // side of the earlier face's plane, or the earlier face on the far side of the later.
                const bool laterOnEyeSide = std::all_of(
                    laterFace.getCorners().begin(), laterFace.getCorners().end(), [&](const Point& p) {
                        return planeDistance(earlierFace, p) * planeDistance(earlierFace, eye) >= -1e-4f;
                    });
                const bool earlierAway = std::all_of(
                    earlierFace.getCorners().begin(), earlierFace.getCorners().end(), [&](const Point& p) {
                        return planeDistance(laterFace, p) * planeDistance(laterFace, eye) <= 1e-4f;
                    });
                EXPECT_TRUE(laterOnEyeSide || earlierAway) << "eye " << eye[0] << ", " << eye[1];
            }
    }
}

TEST(BspSceneIndex, OrdersMovingNodesFromTheEye) {
    BspSceneIndex index;
    MovingNode first({0, 10, 0});
    MovingNode nearer({0, 2, 0});
    MovingNode farther({0, 20, 0});
    for (MovingNode* node : {&first, &nearer, &farther}) index.insertMoving(*node);
    EXPECT_EQ(walk(index, {0, 0, 0}), (Nodes{&farther, &first, &nearer}));
    // From the far end the order turns round, though the nodes went in once.
    EXPECT_EQ(walk(index, {0, 30, 0}), (Nodes{&nearer, &first, &farther}));

    // Behind a wall along x facing -y, seen from y < 0: the node beyond the wall comes first.
    BspSceneIndex walled;
    walled.insertFixed(faceAlongX());
    MovingNode beyond({0, 3, 0.5f});
    MovingNode before({0, -3, 0.5f});
    walled.insertMoving(before);
    walled.insertMoving(beyond);
    const Nodes order = walk(walled, {0, -10, 0.5f});
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.front(), &beyond);
    EXPECT_EQ(order.back(), &before);
}

TEST(BspSceneIndex, ClearMovingKeepsExactlyTheFixedNodesAndNeverDeletesMovingOnes) {
    int fixedDeleted = 0;
    int movingDeleted = 0;
    MovingNode a({0, 3, 0.5f}, &movingDeleted);
    MovingNode b({0, -3, 0.5f}, &movingDeleted);
    SceneNode* const pieces[] = {&a, &b};
    PiecedNode sphere(pieces);
    {
        BspSceneIndex index;
        index.insertMoving(a);
        EXPECT_EQ(walk(index, {0, 0, 0}).size(), 1u);
        index.clearMoving();
        EXPECT_TRUE(walk(index, {0, 0, 0}).empty()) << "a moving root leaves an empty tree";

        index.insertFixed(faceAlongX(&fixedDeleted));
        index.insertFixed(faceAlongY(&fixedDeleted));
        const Nodes fixedOnly = walk(index, {0, -10, 0.5f});
        index.insertMovingSphere(sphere);
        const Nodes withPieces = walk(index, {0, -10, 0.5f});
        EXPECT_EQ(withPieces.size(), fixedOnly.size() + 2);
        EXPECT_EQ(std::count(withPieces.begin(), withPieces.end(), &sphere), 0) << "only its pieces";
        index.clearMoving();
        EXPECT_EQ(walk(index, {0, -10, 0.5f}), fixedOnly);

        // Left in at the end, as a game that forgets clearMoving would.
        index.insertMoving(b);
        walk(index, {0, 0, 0});
    }
    EXPECT_EQ(fixedDeleted, 4) << "both faces and the two parts of the cut one";
    EXPECT_EQ(movingDeleted, 0);
}

} // namespace
} // namespace vorlak::views_test
