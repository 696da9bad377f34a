/*
 * Collects borrowed draw nodes into lists and draws them in list order, in one of the lists each
 * after its own draw state. `count` marks the entries in use; those beyond it are leftovers that
 * append overwrites. Distance sorting is a separate step, to be done after the last append and
 * before drawAll.
 */
#include "render/DrawNode.h"

#include "render/SceneNode.h"

#include <utility>

namespace vorlak {

namespace {

/// The program's growth rule: 31 entries, then 2n + 1.
std::size_t grownCapacity(std::size_t capacity) { return capacity == 0 ? 31 : 2 * capacity + 1; }

} // namespace

const float* DrawNode::sceneNodeAnchor(const SceneNode& node) { return node.boundingSphere(); }

void DrawNodeList::append(DrawNode& node) {
    // The vector's size serves as the capacity and grows through 31, 63 and 127.
    if (static_cast<std::size_t>(count) == items.size()) items.resize(grownCapacity(items.size()), nullptr);
    items[static_cast<std::size_t>(count++)] = &node;
}

void DrawNodeList::drawAll() const {
    for (int index = 0; index < count; ++index) items[static_cast<std::size_t>(index)]->draw();
}

void DrawNodeStateList::append(DrawNode& node, const DrawState& state) {
    if (static_cast<std::size_t>(count) == entries.size()) entries.resize(grownCapacity(entries.size()));
    entries[static_cast<std::size_t>(count++)] = {&node, &state, 0.0f};
}

void DrawNodeStateList::drawAll() const {
    for (int index = 0; index < count; ++index) {
        const Entry& entry = entries[static_cast<std::size_t>(index)];
        entry.state->setState();
        entry.node->draw();
    }
}

void DrawNodeStateList::sortFarthestFirst(const std::array<float, 3>& eye) {
    const auto used = static_cast<std::size_t>(count);
    for (std::size_t index = 0; index < used; ++index) {
        const float* anchor = entries[index].node->anchorPoint();
        const float dx = anchor[0] - eye[0], dy = anchor[1] - eye[1], dz = anchor[2] - eye[2];
        // Squared distances sort the same as real ones, so no root is taken: an offset of (1, 2,
        // 2) gives 9.
        entries[index].distance = dx * dx + dy * dy + dz * dz;
    }
    // Selection sort: a later entry wins only when strictly farther, so equal ones keep their order
    // as far as swapping allows.
    for (std::size_t index = 0; index + 1 < used; ++index) {
        std::size_t farthest = index;
        for (std::size_t later = index + 1; later < used; ++later)
            if (entries[later].distance > entries[farthest].distance) farthest = later;
        // Distances 4, 9, 9 become 9, 4, 9 and then 9, 9, 4.
        if (farthest != index) std::swap(entries[index], entries[farthest]);
    }
}

} // namespace vorlak
