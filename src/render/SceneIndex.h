#pragma once

/// The scene database of one world: the fixed nodes built once when the world arrives (the wall
/// faces) and, one frame at a time, the moving nodes (tanks, shots, flags, effects).
///
/// The renderer walks an index through an iterator of its own. Fixed nodes belong to the index from
/// insertion on and die with it; moving nodes stay their owners' and are only forgotten by
/// clearMoving, which the game calls after every drawn frame.

#include "render/SceneNode.h"

#include <array>
#include <memory>
#include <span>

namespace vorlak {

class ViewVolume;

/// A node that an index which orders its nodes sorts piece by piece, as a sphere is.
class PiecedSceneNode : public SceneNode {
public:
    /// The pieces to draw this frame; pieces under the ground are left out.
    virtual std::span<SceneNode* const> visiblePieces() = 0;
};

class SceneIndexIterator {
public:
    SceneIndexIterator() = default;
    SceneIndexIterator(const SceneIndexIterator&) = delete;
    SceneIndexIterator& operator=(const SceneIndexIterator&) = delete;
    virtual ~SceneIndexIterator() = default;

    /// Takes the eye from which the nodes are ordered.
    virtual void setEye(const ViewVolume& view) = 0;
    virtual void restart() = 0;
    /// The next node, or null after the last one (and on every call after that).
    virtual SceneNode* next() = 0;
};

class SceneIndex {
public:
    SceneIndex() = default;
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;
    /// Deletes the fixed nodes still held, never a moving one.
    virtual ~SceneIndex() = default;

    /// A permanent node; the index owns it from now on and may replace it by pieces of it.
    virtual void insertFixed(std::unique_ptr<SceneNode> node) = 0;
    /// A node for the current frame; the caller keeps it alive until clearMoving.
    virtual void insertMoving(SceneNode& node) = 0;
    virtual void insertMovingSphere(PiecedSceneNode& sphere) = 0;
    /// Forgets every moving node.
    virtual void clearMoving() = 0;
    /// Deletes the fixed nodes and forgets the moving ones.
    virtual void clearAll() = 0;
    /// True when the iterator yields the nodes back to front from its eye.
    virtual bool drawsInOrder() const = 0;
    /// An iterator valid while the index lives.
    virtual std::unique_ptr<SceneIndexIterator> newIterator() = 0;
};

} // namespace vorlak
