/*
 * Holds a light's values beside one display list per GL light slot and replays a slot's list when
 * the light is loaded there. Setters only raise a version; loading compares it with the version
 * that slot was compiled at and recompiles that slot alone. The list names belong to one context
 * generation. They come from a pool filled by destroyed lights, or from GL when the pool is empty,
 * and a context hook replaces them after a context change.
 */
#include "ogl/Light.h"

#include "ogl/ContextHooks.h"

#include <cmath>

namespace vorlak {

namespace {

struct ReleasedLists {
    GLuint base;
    int generation;
};

// List bases of destroyed lights, last in first out. Never destroyed.
std::vector<ReleasedLists>& releasedLists() {
    static auto* pool = new std::vector<ReleasedLists>;
    return *pool;
}

int maxLights = 0;

} // namespace

Light::Light() {
    compiledVersions.assign(static_cast<std::size_t>(getMaxLights()), version);
    // The slots were just marked with version 0, so raising the version to 1 leaves each one out
    // of date and its first load compiles it.
    ++version;
    takeLists();
    addContextHook(&Light::rebuild, this);
}

Light::Light(const Light& other) : Light() {
    position = other.position;
    color = other.color;
    attenuation = other.attenuation;
}

Light& Light::operator=(const Light& other) {
    if (this == &other) return *this;
    ++version;
    position = other.position;
    color = other.color;
    attenuation = other.attenuation;
    return *this;
}

Light::~Light() {
    removeContextHook(&Light::rebuild, this);
    // The names go to the pool instead of being deleted. Names of an earlier context are dropped,
    // because their numbers mean nothing in this one.
    if (listGeneration == contextGeneration()) releasedLists().push_back({listBase, listGeneration});
}

// Callers raise the version first, because a pooled block may still hold the settings of the light
// that gave it up. Blocks are interchangeable, as each has one list per slot and the slot count is
// fixed once read.
void Light::takeLists() {
    auto& pool = releasedLists();
    // Bases from an earlier context are no longer names of this one.
    while (!pool.empty() && pool.back().generation != contextGeneration()) pool.pop_back();
    if (!pool.empty()) {
        listBase = pool.back().base;
        pool.pop_back();
    } else {
        listBase = glGenLists(static_cast<GLsizei>(compiledVersions.size()));
    }
    listGeneration = contextGeneration();
}

void Light::rebuild(void* data) {
    auto* light = static_cast<Light*>(data);
    ++light->version;
    if (light->listGeneration != contextGeneration()) light->takeLists();
}

void Light::setDirection(const std::array<float, 3>& direction) {
    position = {direction[0], direction[1], direction[2], 0.0f};
    ++version;
}

void Light::setPosition(const std::array<float, 3>& point) {
    position = {point[0], point[1], point[2], 1.0f};
    ++version;
}

void Light::setColor(float red, float green, float blue) {
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    ++version;
}

void Light::setColor(const std::array<float, 3>& rgb) { setColor(rgb[0], rgb[1], rgb[2]); }

void Light::setAttenuation(int index, float value) {
    if (index < 0 || index > 2) return;
    attenuation[static_cast<std::size_t>(index)] = value;
    ++version;
}

float Light::getImportance(const std::array<float, 3>& eye) const {
    if (position[3] == 0.0f) return 1.0f;
    const float dx = eye[0] - position[0];
    const float dy = eye[1] - position[1];
    const float dz = eye[2] - position[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With attenuation 1, 0, 0.01 and distance 10 this is 1 / (1 + 10 x (0 + 10 x 0.01)) = 0.5.
    return 1.0f / (attenuation[0] + distance * (attenuation[1] + distance * attenuation[2]));
}

void Light::execute(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= compiledVersions.size()) return;
    const GLuint list = listBase + static_cast<GLuint>(slot);
    auto& compiled = compiledVersions[static_cast<std::size_t>(slot)];
    if (compiled != version) {
        compiled = version;
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(slot);
        glNewList(list, GL_COMPILE);
        glLightfv(light, GL_POSITION, position.data());
        glLightfv(light, GL_DIFFUSE, color.data());
        glLightfv(light, GL_SPECULAR, color.data());
        glLighti(light, GL_SPOT_EXPONENT, 0);
        glLightf(light, GL_CONSTANT_ATTENUATION, attenuation[0]);
        glLightf(light, GL_LINEAR_ATTENUATION, attenuation[1]);
        glLightf(light, GL_QUADRATIC_ATTENUATION, attenuation[2]);
        glEndList();
    }
    glCallList(list);
}

int Light::getMaxLights() {
    if (maxLights == 0) {
        GLint limit = 0;
        glGetIntegerv(GL_MAX_LIGHTS, &limit);
        // 8 is the least number of lights GL guarantees, used when the query yields nothing.
        // Either result is kept for the rest of the process.
        maxLights = limit > 0 ? limit : 8;
    }
    return maxLights;
}

void Light::enableLight(int slot, bool on) {
    const GLenum light = GL_LIGHT0 + static_cast<GLenum>(slot);
    if (on)
        glEnable(light);
    else
        glDisable(light);
}

} // namespace vorlak
