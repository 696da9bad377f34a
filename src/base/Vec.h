#pragma once

/// The vector and matrix types of the whole program.
///
/// Positions, velocities and colours are GLM vectors of single-precision floats: the wire carries
/// floats, and every client must compute the same shot paths from them.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace vorlak {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

/// The components as an array, the form the scene nodes and the GL calls take.
inline std::array<float, 3> toArray(const Vec3& v) { return {v.x, v.y, v.z}; }

} // namespace vorlak
