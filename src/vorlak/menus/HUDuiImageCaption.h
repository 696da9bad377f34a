#pragma once

/// A caption drawn as a picture one font height high, standing on the descent line; its text is
/// drawn instead while texturing is off or the picture is missing.

#include "ogl/DrawState.h"
#include "ogl/Texture.h"
#include "vorlak/menus/HUDuiCaption.h"

namespace vorlak {

class HUDuiImageCaption : public HUDuiCaption {
public:
    void setTexture(const Texture& texture);

protected:
    void drawContent() override;
    float contentWidth() const override;

private:
    /// The picture stands in for the text only while texturing is on and the picture is there.
    bool drawsPicture() const;
    /// One font height high, in the picture's own proportions.
    float pictureWidth() const;

    DrawState state;
    Texture texture;
};

} // namespace vorlak
