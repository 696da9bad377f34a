#pragma once

/// The scene index for drawing without a depth buffer: the wall faces of the world in a binary
/// space partition tree, walked from the eye so that every node comes back to front.
///
/// A face that crosses a partitioning plane is cut in two when it is inserted; the two parts replace
/// it and keep its whole style, so nobody may keep a pointer to a face inserted here. The moving
/// nodes of a frame are sorted into the same tree, never cut: in front of or behind the plane of a
/// face by the centre of their sphere, and among themselves by their distance from the eye. They are
/// placed when a walk starts, and again whenever a walk starts from another eye (the second eye of
/// a stereo frame), so only one walk at a time is meaningful.

#include "render/SceneIndex.h"

#include <array>
#include <memory>
#include <vector>

namespace vorlak {

class BspSceneIndex final : public SceneIndex {
public:
    BspSceneIndex();
    ~BspSceneIndex() override;

    void insertFixed(std::unique_ptr<SceneNode> node) override;
    void insertMoving(SceneNode& node) override;
    /// Sorts the sphere's pieces one by one, so that each falls between the right walls.
    void insertMovingSphere(PiecedSceneNode& sphere) override;
    void clearMoving() override;
    void clearAll() override;
    bool drawsInOrder() const override { return true; }
    std::unique_ptr<SceneIndexIterator> newIterator() override;

    struct BspTreeNode {
        SceneNode* node = nullptr;
        /// Set for the fixed nodes, which the index owns.
        std::unique_ptr<SceneNode> owned;
        bool moving = false;
        /// Front: n.p + d >= 0 of this node's plane, or nearer the eye for a node without one.
        std::unique_ptr<BspTreeNode> front;
        std::unique_ptr<BspTreeNode> back;
    };

    const BspTreeNode* getRoot() const { return root.get(); }
    /// Places the frame's moving nodes as seen from the eye, unless they already are.
    void placeMovingFrom(const std::array<float, 3>& eye);

private:
    void insertPlacedMoving(SceneNode& node);
    void removePlacedMoving();
    void freeTree(std::unique_ptr<BspTreeNode> tree);
    std::unique_ptr<BspTreeNode> makeMovingTreeNode(SceneNode& node);

    std::unique_ptr<BspTreeNode> root;
    std::vector<SceneNode*> moving;
    bool movingPlaced = false;
    std::array<float, 3> referencePoint{};
    /// Tree nodes of earlier frames' moving nodes, kept for the next ones.
    std::vector<std::unique_ptr<BspTreeNode>> spareTreeNodes;
    std::vector<BspTreeNode*> walk;
};

} // namespace vorlak
