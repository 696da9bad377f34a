#pragma once

/// The scene index for drawing with a depth buffer: two plain lists, since the depth buffer makes
/// the order of opaque pieces irrelevant and the renderer sorts the translucent ones itself.
///
/// Both lists keep their storage from frame to frame, so a steady frame allocates nothing here.

#include "render/SceneIndex.h"

#include <memory>
#include <vector>

namespace vorlak {

class ZBufferSceneIndex final : public SceneIndex {
public:
    ZBufferSceneIndex() = default;
    ~ZBufferSceneIndex() override = default;

    void insertFixed(std::unique_ptr<SceneNode> node) override;
    void insertMoving(SceneNode& node) override;
    /// The sphere goes in whole; the depth buffer sorts its pieces.
    void insertMovingSphere(PiecedSceneNode& sphere) override;
    void clearMoving() override { moving.clear(); }
    void clearAll() override;
    bool drawsInOrder() const override { return false; }
    std::unique_ptr<SceneIndexIterator> newIterator() override;

private:
    friend class ZBufferSceneIterator;

    std::vector<std::unique_ptr<SceneNode>> fixed;
    std::vector<SceneNode*> moving;
};

} // namespace vorlak
