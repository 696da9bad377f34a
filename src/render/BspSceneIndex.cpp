/*
 * Keeps fixed faces in a binary space partition tree and walks them together with the frame's
 * moving nodes, the far subtree of each node before the near one. insertFixed grows the permanent
 * tree, cutting faces at the planes they cross, while insertMoving notes a borrowed pointer. An
 * iterator's restart hangs the noted nodes into the tree for its eye, and next then steps through
 * it with a stack. Since moving tree nodes hang inside the fixed tree, they are taken out again
 * before faces are added or the tree is freed.
 */
#include "render/BspSceneIndex.h"

#include "render/ViewVolume.h"

#include <utility>

namespace vorlak {

namespace {

using BspTreeNode = BspSceneIndex::BspTreeNode;

// The result is scaled by the length of the normal, so callers use only its sign. The plane (0, 0,
// 1, -2) and the point (0, 0, 5) give 3, in front.
float planeDistance(const SceneNode::Plane& plane, const float* point) {
    return plane[0] * point[0] + plane[1] * point[1] + plane[2] * point[2] + plane[3];
}

} // namespace

/// Far side of every subtree first, then its node, then the near side; without recursion.
class BspSceneIterator final : public SceneIndexIterator {
public:
    explicit BspSceneIterator(BspSceneIndex& index) : index(index) { stack.reserve(64); }

    void setEye(const ViewVolume& view) override { eye = view.getEye(); }

    void restart() override {
        // Must come before the root is read: with no fixed nodes, the first moving node placed
        // becomes the root.
        index.placeMovingFrom(eye);
        stack.clear();
        if (const BspTreeNode* root = index.getRoot()) stack.push_back({root, State::Fresh});
    }

    SceneNode* next() override {
        while (!stack.empty()) {
            Entry& top = stack.back();
            switch (top.state) {
            case State::Fresh: {
                const SceneNode::Plane* plane = top.tree->node->facePlane();
                // An eye behind the plane has the front subtree on its far side, so that one goes
                // first. An eye exactly on the plane, or a node without one, starts with the back.
                if (plane && planeDistance(*plane, eye.data()) < 0.0f) {
                    // The state is written before the push, because the push may reallocate the
                    // stack and leave `top` dangling.
                    top.state = State::FrontDone;
                    pushIfPresent(top.tree->front.get());
                } else {
                    top.state = State::BackDone;
                    pushIfPresent(top.tree->back.get());
                }
                break;
            }
            case State::BackDone:
                top.state = State::ReturnedThenFront;
                return top.tree->node;
            case State::FrontDone:
                top.state = State::ReturnedThenBack;
                return top.tree->node;
            case State::ReturnedThenFront: {
                // The child is read before the pop destroys the entry. Popping first also keeps
                // finished nodes off the stack while their last subtree is walked.
                const BspTreeNode* child = top.tree->front.get();
                stack.pop_back();
                pushIfPresent(child);
                break;
            }
            case State::ReturnedThenBack: {
                const BspTreeNode* child = top.tree->back.get();
                stack.pop_back();
                pushIfPresent(child);
                break;
            }
            }
        }
        return nullptr;
    }

private:
    enum class State { Fresh, BackDone, FrontDone, ReturnedThenFront, ReturnedThenBack };
    struct Entry {
        const BspTreeNode* tree;
        State state;
    };

    void pushIfPresent(const BspTreeNode* tree) {
        if (tree) stack.push_back({tree, State::Fresh});
    }

    BspSceneIndex& index;
    std::array<float, 3> eye{};
    std::vector<Entry> stack;
};

BspSceneIndex::BspSceneIndex() = default;

// Left to the member destructors, the tree would be freed by recursion through its child pointers;
// clearAll empties it in a loop first.
BspSceneIndex::~BspSceneIndex() { clearAll(); }

void BspSceneIndex::insertFixed(std::unique_ptr<SceneNode> node) {
    if (!node) return;
    // Moving nodes hang below the fixed ones; take them out so that faces meet only faces.
    removePlacedMoving();

    const auto makeFixed = [](std::unique_ptr<SceneNode> part) {
        auto tree = std::make_unique<BspTreeNode>();
        tree->node = part.get();
        tree->owned = std::move(part);
        return tree;
    };
    if (!root) {
        root = makeFixed(std::move(node));
        return;
    }

    // Each entry pairs a part with the tree node whose plane it has to pass next. A part leaves
    // the list once it reaches an empty child, where it becomes a new leaf.
    std::vector<std::pair<BspTreeNode*, std::unique_ptr<SceneNode>>> work;
    work.emplace_back(root.get(), std::move(node));
    const auto sendTo = [&](std::unique_ptr<BspTreeNode>& child, std::unique_ptr<SceneNode> part) {
        if (!part) return;
        if (child)
            work.emplace_back(child.get(), std::move(part));
        else
            child = makeFixed(std::move(part));
    };
    while (!work.empty()) {
        // The entry is moved out before the pop, since sendTo may add to the list and reallocate
        // it.
        auto [tree, part] = std::move(work.back());
        work.pop_back();
        const SceneNode::Plane* plane = tree->node->facePlane();
        std::unique_ptr<SceneNode> frontPart;
        std::unique_ptr<SceneNode> backPart;
        // Positive means wholly in front, negative wholly behind, and zero that the face was cut.
        // A node without a plane cuts nothing and passes the part to its front.
        const int side = plane ? part->splitAlongPlane(*plane, frontPart, backPart) : 1;
        if (side > 0) {
            sendTo(tree->front, std::move(part));
        } else if (side < 0) {
            sendTo(tree->back, std::move(part));
        } else {
            // The parts replace the face, which goes with `part`.
            sendTo(tree->front, std::move(frontPart));
            sendTo(tree->back, std::move(backPart));
        }
    }
}

void BspSceneIndex::insertMoving(SceneNode& node) {
    moving.push_back(&node);
    // Once the others are placed, a latecomer has to join them at once, because placeMovingFrom
    // returns early for an unchanged eye and would leave it out.
    if (movingPlaced) insertPlacedMoving(node);
}

void BspSceneIndex::insertMovingSphere(PiecedSceneNode& sphere) {
    // Only the pieces are noted, not the sphere, so it is the pieces that must live until
    // clearMoving.
    for (SceneNode* piece : sphere.visiblePieces())
        if (piece) insertMoving(*piece);
}

void BspSceneIndex::clearMoving() {
    removePlacedMoving();
    moving.clear();
}

void BspSceneIndex::clearAll() {
    // Moving tree nodes go back to the spares first, which also resets movingPlaced before the
    // tree they hang in is freed.
    clearMoving();
    freeTree(std::move(root));
}

std::unique_ptr<SceneIndexIterator> BspSceneIndex::newIterator() {
    return std::make_unique<BspSceneIterator>(*this);
}

void BspSceneIndex::placeMovingFrom(const std::array<float, 3>& eye) {
    if (movingPlaced && eye == referencePoint) return;
    removePlacedMoving();
    // Set before the loop, since insertPlacedMoving measures distances from this point.
    referencePoint = eye;
    movingPlaced = true;
    for (SceneNode* node : moving) insertPlacedMoving(*node);
}

// A spare tree node has already lost its children, so it starts as a leaf like a new one. `owned`
// stays null, which leaves the scene node to its owner.
std::unique_ptr<BspTreeNode> BspSceneIndex::makeMovingTreeNode(SceneNode& node) {
    std::unique_ptr<BspTreeNode> tree;
    if (spareTreeNodes.empty()) {
        tree = std::make_unique<BspTreeNode>();
    } else {
        tree = std::move(spareTreeNodes.back());
        spareTreeNodes.pop_back();
    }
    tree->node = &node;
    tree->moving = true;
    return tree;
}

void BspSceneIndex::insertPlacedMoving(SceneNode& node) {
    // Following the owning pointer rather than the tree node lets an empty root and an empty child
    // be filled in the same way.
    std::unique_ptr<BspTreeNode>* slot = &root;
    const float* centre = node.boundingSphere();
    while (*slot) {
        const BspTreeNode& tree = **slot;
        const SceneNode::Plane* plane = tree.moving ? nullptr : tree.node->facePlane();
        // Without a plane to test, the squared distances from the eye decide: 100 for the tree
        // node and 36 for the new one give 64, so the new one goes to the front as the nearer.
        // Equal distances also go to the front.
        const float side =
            plane ? planeDistance(*plane, centre)
                  : tree.node->squaredDistanceFrom(referencePoint) - node.squaredDistanceFrom(referencePoint);
        slot = side >= 0.0f ? &(*slot)->front : &(*slot)->back;
    }
    *slot = makeMovingTreeNode(node);
}

void BspSceneIndex::removePlacedMoving() {
    if (!movingPlaced) return;
    movingPlaced = false;
    // Moving tree nodes hang only below fixed ones or each other, so every moving subtree is cut
    // off whole at its top.
    walk.clear();
    std::vector<std::unique_ptr<BspTreeNode>> cut;
    // The root itself is a moving node when no face has been inserted, and then the whole tree is
    // cut.
    if (root && root->moving) {
        cut.push_back(std::move(root));
    } else if (root) {
        walk.push_back(root.get());
    }
    while (!walk.empty()) {
        BspTreeNode* tree = walk.back();
        walk.pop_back();
        for (std::unique_ptr<BspTreeNode>* child : {&tree->front, &tree->back}) {
            if (!*child) continue;
            if ((*child)->moving)
                cut.push_back(std::move(*child));
            else
                walk.push_back(child->get());
        }
    }
    // Each subtree is taken apart into single tree nodes, so a spare never brings old children
    // into a later frame.
    while (!cut.empty()) {
        std::unique_ptr<BspTreeNode> tree = std::move(cut.back());
        cut.pop_back();
        if (tree->front) cut.push_back(std::move(tree->front));
        if (tree->back) cut.push_back(std::move(tree->back));
        // A spare may outlast the scene node it pointed to, so the pointer is dropped here.
        tree->node = nullptr;
        tree->moving = false;
        spareTreeNodes.push_back(std::move(tree));
    }
}

void BspSceneIndex::freeTree(std::unique_ptr<BspTreeNode> tree) {
    // Freed from a list of its own: a tree of many parallel faces is deep.
    std::vector<std::unique_ptr<BspTreeNode>> pending;
    if (tree) pending.push_back(std::move(tree));
    while (!pending.empty()) {
        std::unique_ptr<BspTreeNode> next = std::move(pending.back());
        pending.pop_back();
        // With both children moved out, the end of the loop body destroys just one tree node.
        if (next->front) pending.push_back(std::move(next->front));
        if (next->back) pending.push_back(std::move(next->back));
    }
}

} // namespace vorlak
