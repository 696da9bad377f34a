#include "geometry/models/tank/TankModel.h"

#include "geometry/models/tank/TankModelScale.h"
#include "ogl/GlPrimitive.h"

#include <optional>

namespace vorlak {

void emitTankPrimitives(std::span<const TankPrimitive> primitives, const char* source) {
    std::optional<TankShading> shading;
    std::optional<std::array<float, 3>> normal;
    for (const auto& primitive : primitives) {
        if (shading != primitive.shading) {
            glShadeModel(primitive.shading == TankShading::Smooth ? GL_SMOOTH : GL_FLAT);
            shading = primitive.shading;
        }
        beginPrimitive(primitive.mode, source, __LINE__);
        for (const auto& vertex : primitive.vertices) {
            if (normal != vertex.normal) {
                tankNormal(vertex.normal[0], vertex.normal[1], vertex.normal[2]);
                normal = vertex.normal;
            }
            if (primitive.textured) glTexCoord2f(vertex.texCoord[0], vertex.texCoord[1]);
            tankVertex(vertex.position[0], vertex.position[1], vertex.position[2]);
        }
        endPrimitive(source, __LINE__);
    }
}

} // namespace vorlak
