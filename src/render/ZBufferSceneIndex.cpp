/*
 * Keeps the nodes in two lists that differ in ownership: fixed nodes belong to the index and are
 * destroyed by clearAll, while moving ones are borrowed and must stay alive as long as a walk can
 * still return them.
 */
#include "render/ZBufferSceneIndex.h"

namespace vorlak {

namespace {

// Room for a busy frame's tanks, shots and effects from the start.
constexpr std::size_t kExpectedMovingNodes = 256;

} // namespace

/// The fixed nodes in insertion order, then the moving ones.
class ZBufferSceneIterator final : public SceneIndexIterator {
public:
    explicit ZBufferSceneIterator(const ZBufferSceneIndex& index) : index(index) {}

    void setEye(const ViewVolume&) override {}
    void restart() override {
        fixedPosition = 0;
        movingPosition = 0;
    }
    // The positions are indexes checked against the current sizes, so a list may grow during a
    // walk; once both lists are used up, null repeats until restart.
    SceneNode* next() override {
        if (fixedPosition < index.fixed.size()) return index.fixed[fixedPosition++].get();
        if (movingPosition < index.moving.size()) return index.moving[movingPosition++];
        return nullptr;
    }

private:
    const ZBufferSceneIndex& index;
    std::size_t fixedPosition = 0;
    std::size_t movingPosition = 0;
};

void ZBufferSceneIndex::insertFixed(std::unique_ptr<SceneNode> node) {
    if (node) fixed.push_back(std::move(node));
}

void ZBufferSceneIndex::insertMoving(SceneNode& node) {
    if (moving.capacity() == 0) moving.reserve(kExpectedMovingNodes);
    moving.push_back(&node);
}

void ZBufferSceneIndex::insertMovingSphere(PiecedSceneNode& sphere) { insertMoving(sphere); }

void ZBufferSceneIndex::clearAll() {
    fixed.clear();
    moving.clear();
}

// The iterator refers to this index, so it must not outlive it.
std::unique_ptr<SceneIndexIterator> ZBufferSceneIndex::newIterator() {
    return std::make_unique<ZBufferSceneIterator>(*this);
}

} // namespace vorlak
