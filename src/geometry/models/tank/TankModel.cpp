/*
 * Plays a table of tank primitives into immediate-mode GL: walkTankPrimitives decides which calls
 * are made and in what order, and the sink passes them on.
 */
#include "geometry/models/tank/TankModel.h"

#include "geometry/models/tank/TankModelScale.h"
#include "ogl/GlPrimitive.h"

namespace vorlak {

namespace {

/// Sends the walk to GL through the model scale.
class GlTankSink {
public:
    // Keeps the pointer, not a copy, so the name must outlive the sink, which lasts for one
    // emitTankPrimitives call.
    explicit GlTankSink(const char* source) : source_(source) {}

    void shadeModel(TankShading shading) {
        glShadeModel(shading == TankShading::Smooth ? GL_SMOOTH : GL_FLAT);
    }
    void begin(GLenum mode) { beginPrimitive(mode, source_, __LINE__); }
    void normal(const std::array<float, 3>& n) { tankNormal(n[0], n[1], n[2]); }
    void texCoord(const std::array<float, 2>& t) { glTexCoord2f(t[0], t[1]); }
    void vertex(const std::array<float, 3>& p) { tankVertex(p[0], p[1], p[2]); }
    void end() { endPrimitive(source_, __LINE__); }

private:
    const char* source_;
};

} // namespace

void emitTankPrimitives(std::span<const TankPrimitive> primitives, const char* source) {
    GlTankSink sink(source);
    walkTankPrimitives(primitives, sink);
}

} // namespace vorlak
