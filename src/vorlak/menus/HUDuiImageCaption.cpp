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

void HUDuiImageCaption::drawContent() {
    const OpenGLTexFont& font = getFont();
    if (Texture::getFilter() == 0 || !state.isTextured() || !texture.isValid() || texture.getHeight() <= 0) {
        HUDuiCaption::drawContent();
        return;
    }
    if (!font.isValid()) return;
    const float fh = font.getHeight();
    const float bottom = getY() - font.getDescent();
    const float right =
        getX() + static_cast<float>(texture.getWidth()) * fh / static_cast<float>(texture.getHeight());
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

} // namespace vorlak
