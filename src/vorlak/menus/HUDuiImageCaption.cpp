/*
 * Draws a textured quad in place of the caption's text, and falls back to the base class for both
 * drawing and width whenever the picture cannot be used. The two decisions share one test, so the
 * measured width matches what is drawn.
 */
#include "vorlak/menus/HUDuiImageCaption.h"

#include "ogl/GlPrimitive.h"
#include "ogl/OpenGl.h"

namespace vorlak {

void HUDuiImageCaption::setTexture(const Texture& newTexture) {
    DrawStateBuilder builder{state};
    builder.setTexture(newTexture);
    builder.setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state = builder.getState();
    texture = newTexture;
}

// The height test also guards the division in pictureWidth, which may be called only after this
// has returned true.
bool HUDuiImageCaption::drawsPicture() const {
    return Texture::getFilter() != 0 && state.isTextured() && texture.isValid() && texture.getHeight() > 0;
}

// A picture of 256 by 64 in a font 20 pixels high is 80 pixels wide.
float HUDuiImageCaption::pictureWidth() const {
    return static_cast<float>(texture.getWidth()) * getFont().getHeight() /
           static_cast<float>(texture.getHeight());
}

void HUDuiImageCaption::drawContent() {
    const OpenGLTexFont& font = getFont();
    if (!drawsPicture()) {
        HUDuiCaption::drawContent();
        return;
    }
    if (!font.isValid()) return;
    const float fh = font.getHeight();
    const float bottom = getY() - font.getDescent();
    const float right = getX() + pictureWidth();
    state.setState();
    glColor3f(1.0f, 1.0f, 1.0f);
    beginPrimitive(GL_QUADS, "HUDui", __LINE__);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(getX(), bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, bottom + fh);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(getX(), bottom + fh);
    endPrimitive("HUDui", __LINE__);
}

float HUDuiImageCaption::contentWidth() const {
    if (!drawsPicture()) return HUDuiCaption::contentWidth();
    return getFont().isValid() ? pictureWidth() : 0.0f;
}

} // namespace vorlak
