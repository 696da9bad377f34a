/*
 * Passes colour and stipple calls on to GL unless one program-wide flag suppresses them. A
 * suppressed call is dropped, not remembered, so a colour asked for meanwhile has to be set again
 * once the flag is off.
 */
#include "render/SceneColors.h"

#include "ogl/DrawState.h"
#include "ogl/OpenGl.h"

namespace vorlak {

namespace {
bool suppressed = false;
} // namespace

void sceneColor3f(float red, float green, float blue) {
    if (!suppressed) glColor3f(red, green, blue);
}

void sceneColor4f(float red, float green, float blue, float alpha) {
    if (!suppressed) glColor4f(red, green, blue, alpha);
}

void sceneColor4fv(const float* rgba) {
    if (!suppressed) glColor4fv(rgba);
}

void sceneColor3fv(const float* rgb) {
    if (!suppressed) glColor3fv(rgb);
}

void sceneStipple(float opacity) {
    if (!suppressed) DrawState::setStipplePattern(opacity);
}

void suppressSceneColors(bool on) { suppressed = on; }

bool areSceneColorsSuppressed() { return suppressed; }

} // namespace vorlak
