#pragma once

/// One light source that can be loaded into any GL light slot.
///
/// Each slot's settings are compiled into a display list of the light's own and recompiled only after
/// the light changed, so a light that stays as it is costs one list call per frame and slot. Lights
/// come and go with every explosion and shot, so the list names of destroyed lights are kept and
/// handed to the next light made. The position goes through the model-view matrix current when the
/// light is loaded: load it with the view matrix in place to give world coordinates.

#include "ogl/OpenGl.h"

#include <array>
#include <vector>

namespace vorlak {

class Light {
public:
    Light();
    Light(const Light& other);
    /// Copies position, colour and attenuation; the slot lists stay this light's own.
    Light& operator=(const Light& other);
    ~Light();

    /// A light infinitely far away in that direction (towards the light).
    void setDirection(const std::array<float, 3>& direction);
    void setPosition(const std::array<float, 3>& position);
    void setColor(float red, float green, float blue);
    void setColor(const std::array<float, 3>& rgb);
    /// 0 constant, 1 linear, 2 quadratic.
    void setAttenuation(int index, float value);

    const std::array<float, 4>& getPosition() const { return position; }
    const std::array<float, 4>& getColor() const { return color; }
    const std::array<float, 3>& getAttenuation() const { return attenuation; }

    /// The key by which the renderer keeps the most important lights: 1 for a directional light,
    /// else the attenuation at the eye's distance.
    float getImportance(const std::array<float, 3>& eye) const;

    /// Loads the light into GL light `slot`, compiling that slot's list first when it is out of date.
    void execute(int slot) const;

    /// The first of this light's slot lists in the current context.
    GLuint getListBase() const { return listBase; }
    /// Raised by every change.
    int getVersion() const { return version; }

    static int getMaxLights();
    static void enableLight(int slot, bool on);

private:
    void takeLists();
    static void rebuild(void* data);

    std::array<float, 4> position{0.0f, 0.0f, 1.0f, 0.0f};
    std::array<float, 4> color{0.8f, 0.8f, 0.8f, 1.0f};
    std::array<float, 3> attenuation{1.0f, 0.0f, 0.0f};
    GLuint listBase = 0;
    int listGeneration = 0;
    mutable std::vector<int> compiledVersions;
    int version = 0;
};

} // namespace vorlak
