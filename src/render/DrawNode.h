#pragma once

/// The drawable pieces of scene nodes, and the lists in which the renderer collects them each frame.
///
/// A scene node owns its draw nodes and builds them once; each frame it hands the renderer pointers
/// to them, which go into a draw state's batch or into the ordered list, and the node's shadow
/// pieces into the shadow list. The lists keep their storage from frame to frame, so a steady frame
/// allocates nothing.

#include "ogl/DrawState.h"
#include "ogl/Drawable.h"

#include <array>
#include <vector>

namespace vorlak {

class SceneNode;

class DrawNode : public Drawable {
public:
    /// The point by which the piece is sorted by distance.
    virtual const float* anchorPoint() const = 0;

protected:
    /// The anchor of most pieces: the centre of their scene node's bounding sphere.
    static const float* sceneNodeAnchor(const SceneNode& node);
};

/// Draw nodes in the order appended; the nodes are borrowed.
class DrawNodeList {
public:
    DrawNodeList() = default;
    DrawNodeList(const DrawNodeList&) = delete;
    DrawNodeList& operator=(const DrawNodeList&) = delete;

    void append(DrawNode& node);
    /// Forgets the nodes, keeping the storage.
    void clear() { count = 0; }
    void drawAll() const;

    int size() const { return count; }
    int capacity() const { return static_cast<int>(items.size()); }
    DrawNode* item(int index) const { return items[static_cast<std::size_t>(index)]; }

private:
    std::vector<DrawNode*> items;
    int count = 0;
};

/// Draw nodes each with the draw state to make current before it, sortable by distance.
class DrawNodeStateList {
public:
    struct Entry {
        DrawNode* node = nullptr;
        const DrawState* state = nullptr;
        float distance = 0.0f;
    };

    DrawNodeStateList() = default;
    DrawNodeStateList(const DrawNodeStateList&) = delete;
    DrawNodeStateList& operator=(const DrawNodeStateList&) = delete;

    /// The state must live until the list is drawn or cleared.
    void append(DrawNode& node, const DrawState& state);
    void clear() { count = 0; }
    void drawAll() const;
    /// Farthest anchor first; among equal distances the earlier entry stays first.
    void sortFarthestFirst(const std::array<float, 3>& eye);

    int size() const { return count; }
    int capacity() const { return static_cast<int>(entries.size()); }
    const Entry& entry(int index) const { return entries[static_cast<std::size_t>(index)]; }

private:
    std::vector<Entry> entries;
    int count = 0;
};

} // namespace vorlak
