#pragma once

/// What the sky and ground read of the view being drawn: its quality and mode, its rectangle, the
/// sunlight, the star sphere's turn, the camera, the scene's lights and the nodes that cast shadows.
///
/// The view renderer answers these for the frame it draws; tests answer them with fixed values.

#include "vorlak/scenery/SunAndMoon.h"

#include <array>

namespace vorlak {

class DrawNodeList;
class Light;
class ViewVolume;

/// Pixels, origin at the bottom left of the window.
struct SceneryViewRect {
    int originX = 0;
    int originY = 0;
    int width = 0;
    int height = 0;
    /// The height of the part above the control panel.
    int viewHeight = 0;
};

class SceneryView {
public:
    virtual ~SceneryView() = default;

    /// 0 to 3, 3 the highest.
    virtual int qualityLevel() const = 0;
    /// 0 normal, 1 stereo, 2 stacked, 3 three views, 4 anaglyph.
    virtual int viewMode() const = 0;
    virtual SceneryViewRect viewRect() const = 0;

    virtual SkyColor sunColor() const = 0;
    /// The sun colour divided by its largest component.
    virtual SkyColor sunScaledColor() const = 0;
    virtual float sunBrightness() const = 0;
    virtual const CelestialMatrix& celestialMatrix() const = 0;

    virtual const ViewVolume& viewVolume() const = 0;
    /// The lights in use this frame.
    virtual int lightCount() const = 0;
    virtual const Light& light(int index) const = 0;
    virtual const DrawNodeList& shadowList() const = 0;
};

} // namespace vorlak
