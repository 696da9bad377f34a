#pragma once

/// Fixed-size arrays of points and texture coordinates for the polygon nodes.
///
/// Copies are deep; the contents of a new array are zero.

#include <array>
#include <vector>

namespace vorlak {

class VertexArray {
public:
    explicit VertexArray(int count = 0) : points(static_cast<std::size_t>(count > 0 ? count : 0)) {}

    int count() const { return static_cast<int>(points.size()); }
    /// No bounds check.
    float* item(int index) { return points[static_cast<std::size_t>(index)].data(); }
    const float* item(int index) const { return points[static_cast<std::size_t>(index)].data(); }

private:
    std::vector<std::array<float, 3>> points;
};

class TexCoordArray {
public:
    explicit TexCoordArray(int count = 0) : coords(static_cast<std::size_t>(count > 0 ? count : 0)) {}

    int count() const { return static_cast<int>(coords.size()); }
    /// No bounds check.
    float* item(int index) { return coords[static_cast<std::size_t>(index)].data(); }
    const float* item(int index) const { return coords[static_cast<std::size_t>(index)].data(); }

private:
    std::vector<std::array<float, 2>> coords;
};

} // namespace vorlak
