#pragma once

/// Shared bundles of fixed-pipeline OpenGL state, and the batches drawn under them.
///
/// A DrawState is a cheap handle to one bundle; a DrawStateBuilder edits a value copy and makes a new
/// bundle of it. The layer remembers which bundle is current in the context and, when another is
/// made current, sends only the GL calls that differ. Bundles with the same texture and material
/// form one group, and the groups stand in batch order (untextured first, then by texture; unlit
/// first, then by material), so the renderer draws everything of one texture and material in one
/// run. Code that sets GL state by itself calls DrawState::resetAll first, which leaves GL at the
/// defaults listed below. Main thread only, with the context current; a handle kept for the whole
/// process belongs in an object that is never destroyed, since no GL call may come from a static
/// destructor.

#include "ogl/Drawable.h"
#include "ogl/Material.h"
#include "ogl/OpenGl.h"
#include "ogl/Texture.h"

#include <memory>

namespace vorlak {

/// Stippling levels: 0 draws nothing, 8 is solid.
inline constexpr int kStippleLevels = 9;

/// The level for an opacity: opacity x 8 + 0.5, truncated, within 0 to 8.
int stippleLevelFor(float opacity);

struct DrawStateData {
    // The part that decides the group.
    bool textured = false;
    Texture texture;
    bool lit = false;
    Material material;

    bool blending = false;
    bool stippling = false;
    bool smoothing = false;
    bool culling = true;
    bool smoothShading = false;
    bool alphaTest = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;
    int stippleLevel = 0;
    GLenum cullFace = GL_BACK;
    GLenum alphaFunction = GL_ALWAYS;
    float alphaReference = 0.0f;
};

class DrawState {
public:
    /// A bundle of the defaults.
    DrawState();
    explicit DrawState(const DrawStateData& data);

    /// Makes this bundle current, sending only what differs from the current one.
    void setState() const;

    bool isBlended() const;
    /// Whether the bundle holds a texture, whatever its texture flag says.
    bool isTextured() const;
    /// Whether the bundle holds a material, likewise.
    bool isLighted() const;
    const DrawStateData& getData() const;

    /// Queues the piece into the batch of this bundle's group. The handle must live until the
    /// queues are drawn or cleared.
    void enqueue(Drawable& node) const;

    /// Empties every batch, keeping the storage.
    static void clearQueues();
    /// Draws every batch in batch order, each in the order queued.
    static void drawQueues();
    /// Undoes what the current bundle turned on; afterwards no bundle is current.
    static void resetAll();
    /// Calls the stipple pattern of an opacity in [0, 1], for drawing outside a bundle.
    static void setStipplePattern(float opacity);
    /// Once, when the first context is current: GL defaults and the stipple patterns.
    static void init();

    /// Whether both bundles are in one group.
    static bool shareGroup(const DrawState& first, const DrawState& second);

    struct DrawStateRecord;

private:
    std::shared_ptr<DrawStateRecord> record;
};

class DrawStateBuilder {
public:
    DrawStateBuilder() = default;
    explicit DrawStateBuilder(const DrawState& state) : data(state.getData()) {}

    /// A new bundle, never shared with an existing one.
    DrawState getState() const { return DrawState(data); }
    void reset() { data = DrawStateData{}; }

    void setTexture(const Texture& texture);
    void useTexture(bool on);
    /// Every textured state modulates the fragment colour; the request changes nothing.
    void useTextureReplace(bool on);
    void setMaterial(const Material& material);
    void useMaterial(bool on);
    void setBlend(GLenum source, GLenum destination);
    void clearBlending() { setBlend(GL_ONE, GL_ZERO); }
    void setStipplePattern(float opacity);
    /// Alpha blending without a stipple where `blend` holds, else no blending and a screen-door
    /// stipple of the given opacity (1 is none). Both are set, so neither outlives a change of
    /// the choice.
    void setTranslucency(bool blend, float stippleOpacity);
    void setSmooth(bool on) { data.smoothing = on; }
    void clearSmoothing() { setSmooth(false); }
    /// 0 turns culling off.
    void setCullFace(GLenum face);
    void setShadeModel(GLenum mode) { data.smoothShading = mode != GL_FLAT; }
    void setAlphaTest(GLenum function, float reference);
    void clearAlphaTest() { setAlphaTest(GL_ALWAYS, 0.0f); }

    const DrawStateData& getData() const { return data; }

private:
    DrawStateData data;
};

/// Sets the GL state that every drawing routine may rely on when no bundle is current.
void setGlDefaults();

/// Sets a new context's clear values, identity matrices, scissor test and perspective hint.
void setContextDefaults();

/// Called when the window has made a new GL context current: resets the defaults and the current
/// bundle, lets every owner of GL objects make them again, and sets the clear values, matrices,
/// scissor test and perspective hint.
void rebuildContext();

} // namespace vorlak
