#pragma once

/// The tank's geometry: five parts (body, barrel, turret, left and right track) at three levels of
/// detail, each a table of immediate-mode primitives.
///
/// Model frame: +x forward along the barrel, +y to the tank's left, +z up, the origin on the ground
/// under the tank's centre. Every triangle runs counter-clockwise seen from outside. A part routine
/// sends its table through tankVertex and tankNormal, so the size variant's scale in effect is baked
/// into the display list being compiled; it sets its own shade model first and no colour.

#include "ogl/OpenGl.h"

#include <array>
#include <span>

namespace vorlak {

enum class TankShading : int { Flat = 0, Smooth = 1 };

struct TankModelVertex {
    std::array<float, 3> normal;
    std::array<float, 2> texCoord;
    std::array<float, 3> position;
};

/// When a primitive sends a vertex's normal.
enum class TankNormalIssue : int {
    /// Only when it differs from the normal sent last.
    WhenChanged = 0,
    /// At every corner: the hull's indexed side panels carry a normal per corner.
    EveryCorner = 1,
};

struct TankPrimitive {
    GLenum mode;
    TankShading shading;
    /// Whether each vertex carries a texture coordinate; the barrels have none.
    bool textured;
    std::span<const TankModelVertex> vertices;
    TankNormalIssue normals = TankNormalIssue::WhenChanged;
};

/// Walks the calls a part routine makes, in order: the shade model when it changes (always before
/// the first primitive); per primitive its begin, then per vertex the normal when the primitive sends
/// it, the texture coordinate of a textured primitive and the position; its end. The sink has
/// shadeModel(TankShading), begin(GLenum), normal, texCoord and vertex (each given the table's
/// values) and end(). The "normal sent last" carries over from one primitive to the next.
template <typename Sink>
void walkTankPrimitives(std::span<const TankPrimitive> primitives, Sink& sink) {
    bool started = false;
    TankShading shading = TankShading::Flat;
    bool anyNormal = false;
    std::array<float, 3> lastNormal{};
    for (const auto& primitive : primitives) {
        if (!started || shading != primitive.shading) {
            sink.shadeModel(primitive.shading);
            shading = primitive.shading;
            started = true;
        }
        sink.begin(primitive.mode);
        for (const auto& vertex : primitive.vertices) {
            if (primitive.normals == TankNormalIssue::EveryCorner || !anyNormal ||
                lastNormal != vertex.normal) {
                sink.normal(vertex.normal);
                lastNormal = vertex.normal;
                anyNormal = true;
            }
            if (primitive.textured) sink.texCoord(vertex.texCoord);
            sink.vertex(vertex.position);
        }
        sink.end();
    }
}

/// Sends the primitives to GL, each in the nesting check under the routine's source name.
void emitTankPrimitives(std::span<const TankPrimitive> primitives, const char* source);

// The part routines, called while a display list compiles.
void low_body();
void low_barrel();
void low_turret();
void low_ltread();
void low_rtread();
void medium_body();
void medium_barrel();
void medium_turret();
void medium_ltread();
void medium_rtread();
void high_body();
void high_barrel();
void high_turret();
void high_ltread();
void high_rtread();

// Their tables, for the model's checks.
std::span<const TankPrimitive> lowBodyPrimitives();
std::span<const TankPrimitive> lowBarrelPrimitives();
std::span<const TankPrimitive> lowTurretPrimitives();
std::span<const TankPrimitive> lowLeftTreadPrimitives();
std::span<const TankPrimitive> lowRightTreadPrimitives();
std::span<const TankPrimitive> mediumBodyPrimitives();
std::span<const TankPrimitive> mediumBarrelPrimitives();
std::span<const TankPrimitive> mediumTurretPrimitives();
std::span<const TankPrimitive> mediumLeftTreadPrimitives();
std::span<const TankPrimitive> mediumRightTreadPrimitives();
std::span<const TankPrimitive> highBodyPrimitives();
std::span<const TankPrimitive> highBarrelPrimitives();
std::span<const TankPrimitive> highTurretPrimitives();
std::span<const TankPrimitive> highLeftTreadPrimitives();
std::span<const TankPrimitive> highRightTreadPrimitives();

} // namespace vorlak
