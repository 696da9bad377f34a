/*
 * Keeps bundles of GL state and switches between them with few GL calls. A DrawState shares a
 * record, and each record belongs to a group of records with equal texture and material settings.
 * Drawables are queued in these groups, which stay sorted, so that drawQueues rarely changes
 * texture or material. The shared pointer `current` names the bundle GL now holds, and apply sends
 * only the differences from it; code that changes GL state behind its back makes those differences
 * wrong. Call init with a context current before drawing stippled bundles.
 */
#include "ogl/DrawState.h"

#include "ogl/ContextHooks.h"
#include "ogl/CurrentContext.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <list>
#include <vector>

namespace vorlak {

namespace {

// Indexed by stipple level. The four bytes of an entry serve four pixel rows in turn, each
// repeated across the row's 32 pixels.
constexpr std::array<std::array<std::uint8_t, 4>, kStippleLevels> kStipplePatterns{{
    {0x00, 0x00, 0x00, 0x00},
    {0x88, 0x00, 0x22, 0x00},
    {0xAA, 0x00, 0xAA, 0x00},
    {0xAA, 0x44, 0xAA, 0x44},
    {0xAA, 0x55, 0xAA, 0x55},
    {0xEA, 0x55, 0xBB, 0x55},
    {0xFF, 0x55, 0xFF, 0x55},
    {0xFF, 0xDD, 0xFF, 0x77},
    {0xFF, 0xFF, 0xFF, 0xFF},
}};

// Both pointers are borrowed. The record's destructor removes its own entries, but the node must
// outlive its entry.
struct QueuedDraw {
    Drawable* node;
    const DrawState::DrawStateRecord* state;
};

struct DrawStateGroup {
    bool textured;
    Texture texture;
    bool lit;
    Material material;
    // How many live records point here; the group is erased when it falls to 0.
    int records = 0;
    std::vector<QueuedDraw> queue;

    // Blending, stippling, culling and the other settings are left out, so bundles that differ
    // only in those share a group.
    bool holds(const DrawStateData& data) const {
        return textured == data.textured && texture == data.texture && lit == data.lit &&
               material == data.material;
    }
};

/// Batch order of the sortable parts.
bool sortsBefore(const DrawStateGroup& a, const DrawStateGroup& b) {
    // Untextured groups come first, then textured ones by texture. Material orders only untextured
    // groups, so two groups with the same texture rank as equal whatever their lighting.
    if (a.textured != b.textured) return !a.textured;
    if (a.textured) return a.texture < b.texture;
    if (a.lit != b.lit) return !a.lit;
    if (a.lit) return a.material < b.material;
    return false;
}

// Process-wide and never destroyed: nothing is torn down at exit.
std::list<DrawStateGroup>& groups() {
    static auto* list = new std::list<DrawStateGroup>;
    return *list;
}

// Null means that GL's state is not known from any bundle, and the next apply then sets every
// feature.
const DrawState::DrawStateRecord* current = nullptr;
GLuint stippleBase = 0;
bool initialised = false;

void enableIf(GLenum feature, bool on) {
    if (on)
        glEnable(feature);
    else
        glDisable(feature);
}

/// Draws nothing under the solid pattern, which is GL's own default. Some drivers keep a copy of the
/// pattern that starts empty and update it only when a draw finds it changed, so an empty pattern
/// first used in a new context would be taken for the copy and draw solid.
void primeStipple() {
    glCallList(stippleBase + kStippleLevels - 1);
    glEnable(GL_POLYGON_STIPPLE);
    // Three equal corners give a triangle without area, so no pixel changes although GL gets a
    // draw.
    glBegin(GL_TRIANGLES);
    for (int corner = 0; corner < 3; ++corner) glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    glDisable(GL_POLYGON_STIPPLE);
}

// Has the signature of a context hook, so it also runs again for each new context. The old names
// are not deleted, as they went with the old context.
void buildStippleLists(void*) {
    // glGenLists gives consecutive names, so a level's list is the base plus the level.
    stippleBase = glGenLists(kStippleLevels);
    for (int level = 0; level < kStippleLevels; ++level) {
        const auto& bytes = kStipplePatterns[static_cast<std::size_t>(level)];
        std::array<GLubyte, 32 * 4> mask{};
        for (std::size_t row = 0; row < 32; ++row)
            for (std::size_t column = 0; column < 4; ++column) mask[row * 4 + column] = bytes[row % 4];
        // The line pattern has 16 bits and repeats the first byte in both halves: 0x88 gives
        // 0x8888.
        const auto pattern = static_cast<GLushort>(bytes[0] + 256 * bytes[0]);
        glNewList(stippleBase + static_cast<GLuint>(level), GL_COMPILE);
        glPolygonStipple(mask.data());
        glLineStipple(1, pattern);
        glEndList();
    }
    primeStipple();
}

void callStipple(int level) {
    if (stippleBase != 0) glCallList(stippleBase + static_cast<GLuint>(level));
}

} // namespace

// The state shared by copies of a DrawState. It cannot be copied because `current` and the queues
// know it by its address.
struct DrawState::DrawStateRecord {
    DrawStateData data;
    DrawStateGroup* group = nullptr;

    explicit DrawStateRecord(const DrawStateData& values);
    DrawStateRecord(const DrawStateRecord&) = delete;
    DrawStateRecord& operator=(const DrawStateRecord&) = delete;
    ~DrawStateRecord();
};

DrawState::DrawStateRecord::DrawStateRecord(const DrawStateData& values) : data(values) {
    auto& list = groups();
    for (auto& candidate : list) {
        if (candidate.holds(data)) {
            group = &candidate;
            break;
        }
    }
    if (!group) {
        DrawStateGroup made{data.textured, data.texture, data.lit, data.material, 0, {}};
        // Goes behind groups that rank as equal, which keeps those in the order they were made.
        auto position = list.begin();
        while (position != list.end() && !sortsBefore(made, *position)) ++position;
        group = &*list.insert(position, std::move(made));
    }
    ++group->records;
}

DrawState::DrawStateRecord::~DrawStateRecord() {
    // The last record takes the group along with its queue, which can hold only this record's
    // entries by then.
    if (--group->records == 0) {
        auto& list = groups();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (&*it == group) {
                list.erase(it);
                break;
            }
        }
    } else {
        // Other records still use the group, so only the entries that would point to this dead
        // record are removed.
        std::erase_if(group->queue, [this](const QueuedDraw& entry) { return entry.state == this; });
    }
    // `current` must not outlive the record. resetAll can still read the data, since members are
    // destroyed after this body. Without a context no GL call may be made, so the bundle is just
    // forgotten.
    if (current == this) {
        if (isGlContextCurrent())
            DrawState::resetAll();
        else
            current = nullptr;
    }
}

namespace {

void applyTexture(const DrawStateData& next) {
    next.texture.execute();
    glEnable(GL_TEXTURE_2D);
}

void applyMaterial(const DrawStateData& next) {
    next.material.execute();
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
}

/// Every feature from scratch, when no bundle was current.
void applyAll(const DrawStateData& next) {
    if (next.textured) {
        applyTexture(next);
    } else {
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (next.lit) {
        applyMaterial(next);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
    // A function or reference is sent only with its feature on, as GL ignores it otherwise.
    if (next.blending) glBlendFunc(next.blendSource, next.blendDestination);
    enableIf(GL_BLEND, next.blending);
    enableIf(GL_LINE_SMOOTH, next.smoothing);
    enableIf(GL_POINT_SMOOTH, next.smoothing);
    if (next.stippling) callStipple(next.stippleLevel);
    enableIf(GL_LINE_STIPPLE, next.stippling);
    enableIf(GL_POLYGON_STIPPLE, next.stippling);
    if (next.culling) glCullFace(next.cullFace);
    enableIf(GL_CULL_FACE, next.culling);
    glShadeModel(next.smoothShading ? GL_SMOOTH : GL_FLAT);
    if (next.alphaTest) glAlphaFunc(next.alphaFunction, next.alphaReference);
    enableIf(GL_ALPHA_TEST, next.alphaTest);
}

/// Only what differs from the bundle that was current.
void applyDifferences(const DrawStateData& next, const DrawStateData& previous) {
    if (next.textured) {
        if (!previous.textured)
            applyTexture(next);
        else if (next.texture != previous.texture)
            next.texture.execute();
    } else if (previous.textured) {
        glDisable(GL_TEXTURE_2D);
    }

    if (next.lit) {
        if (!previous.lit)
            applyMaterial(next);
        else if (next.material != previous.material)
            next.material.execute();
    } else if (previous.lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }

    if (next.blending) {
        if (!previous.blending || next.blendSource != previous.blendSource ||
            next.blendDestination != previous.blendDestination)
            glBlendFunc(next.blendSource, next.blendDestination);
        if (!previous.blending) glEnable(GL_BLEND);
    } else if (previous.blending) {
        glDisable(GL_BLEND);
    }

    if (next.smoothing != previous.smoothing) {
        enableIf(GL_LINE_SMOOTH, next.smoothing);
        enableIf(GL_POINT_SMOOTH, next.smoothing);
    }

    if (next.stippling) {
        if (!previous.stippling || next.stippleLevel != previous.stippleLevel) callStipple(next.stippleLevel);
        if (!previous.stippling) {
            glEnable(GL_LINE_STIPPLE);
            glEnable(GL_POLYGON_STIPPLE);
        }
    } else if (previous.stippling) {
        glDisable(GL_LINE_STIPPLE);
        glDisable(GL_POLYGON_STIPPLE);
    }

    if (next.culling) {
        if (!previous.culling || next.cullFace != previous.cullFace) glCullFace(next.cullFace);
        if (!previous.culling) glEnable(GL_CULL_FACE);
    } else if (previous.culling) {
        glDisable(GL_CULL_FACE);
    }

    if (next.smoothShading != previous.smoothShading) glShadeModel(next.smoothShading ? GL_SMOOTH : GL_FLAT);

    if (next.alphaTest) {
        if (!previous.alphaTest || next.alphaFunction != previous.alphaFunction ||
            next.alphaReference != previous.alphaReference)
            glAlphaFunc(next.alphaFunction, next.alphaReference);
        if (!previous.alphaTest) glEnable(GL_ALPHA_TEST);
    } else if (previous.alphaTest) {
        glDisable(GL_ALPHA_TEST);
    }
}

void apply(const DrawState::DrawStateRecord* next) {
    // Drawing many nodes with one bundle in a row costs no GL calls here.
    if (current == next) return;
    if (!current)
        applyAll(next->data);
    else
        applyDifferences(next->data, current->data);
    // Set last, because the differences are taken from the old bundle.
    current = next;
}

} // namespace

int stippleLevelFor(float opacity) {
    if (!(opacity > 0.0f)) return 0; // also not a number
    if (opacity >= 1.0f) return kStippleLevels - 1;
    // Rounds to the nearest eighth: 0.5 gives 4.5 and so level 4, while 0.05 gives 0.9 and so
    // level 0.
    return static_cast<int>(opacity * 8.0f + 0.5f);
}

DrawState::DrawState() : record(std::make_shared<DrawStateRecord>(DrawStateData{})) {}

// Only finds or makes a group; the state reaches GL with setState or drawQueues.
DrawState::DrawState(const DrawStateData& data) : record(std::make_shared<DrawStateRecord>(data)) {}

void DrawState::setState() const { apply(record.get()); }

bool DrawState::isBlended() const { return record->data.blending; }
// Looks at the held texture and not at the `textured` flag, so it stays true after
// useTexture(false). isLighted does the same with the material.
bool DrawState::isTextured() const { return record->data.texture.isValid(); }
bool DrawState::isLighted() const { return record->data.material.isValid(); }
const DrawStateData& DrawState::getData() const { return record->data; }

void DrawState::enqueue(Drawable& node) const { record->group->queue.push_back({&node, record.get()}); }

// drawQueues leaves the queues filled, so without this call the same nodes are drawn again. The
// groups themselves stay.
void DrawState::clearQueues() {
    for (auto& group : groups()) group.queue.clear();
}

// Walks the groups in sorted order and each queue in the order it was filled. A draw must not
// enqueue nodes or create or drop bundles, since these loops are walking the lists that would
// change.
void DrawState::drawQueues() {
    for (auto& group : groups()) {
        for (const auto& entry : group.queue) {
            apply(entry.state);
            entry.node->draw();
        }
    }
}

// Undoes what the current bundle switched on and then forgets it, so code that makes its own GL
// calls can follow. With no current bundle it does nothing.
void DrawState::resetAll() {
    if (!current) return;
    const DrawStateData& data = current->data;
    if (data.textured) glDisable(GL_TEXTURE_2D);
    if (data.lit) {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
    }
    if (data.blending) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (data.smoothing) {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }
    if (data.stippling) {
        glDisable(GL_LINE_STIPPLE);
        glDisable(GL_POLYGON_STIPPLE);
    }
    // Culling back faces is the default, so a bundle without culling, or with another face, has to
    // be undone.
    if (!data.culling || data.cullFace != GL_BACK) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }
    if (data.smoothShading) glShadeModel(GL_FLAT);
    if (data.alphaTest) glDisable(GL_ALPHA_TEST);
    current = nullptr;
}

// Only selects the pattern; stippling is not switched on here.
void DrawState::setStipplePattern(float opacity) { callStipple(stippleLevelFor(opacity)); }

// Needs a current context. Later calls return at once, and the hook rebuilds the lists for later
// contexts.
void DrawState::init() {
    if (initialised) return;
    initialised = true;
    setGlDefaults();
    buildStippleLists(nullptr);
    addContextHook(&buildStippleLists, nullptr);
}

// True for equal texture and material settings, even if blending or stippling differ.
bool DrawState::shareGroup(const DrawState& first, const DrawState& second) {
    return first.record->group == second.record->group;
}

void DrawStateBuilder::setTexture(const Texture& texture) {
    data.texture = texture;
    // An invalid texture switches texturing off, so an apply does not enable it without an image.
    data.textured = texture.isValid();
}

void DrawStateBuilder::useTexture(bool on) { data.textured = on && data.texture.isValid(); }

void DrawStateBuilder::useTextureReplace(bool) {}

void DrawStateBuilder::setMaterial(const Material& material) {
    data.material = material;
    data.lit = material.isValid();
}

void DrawStateBuilder::useMaterial(bool on) { data.lit = on && data.material.isValid(); }

void DrawStateBuilder::setBlend(GLenum source, GLenum destination) {
    data.blendSource = source;
    data.blendDestination = destination;
    // One and zero just overwrite the target, which is the same as no blending.
    data.blending = !(source == GL_ONE && destination == GL_ZERO);
}

void DrawStateBuilder::setStipplePattern(float opacity) {
    data.stippleLevel = stippleLevelFor(opacity);
    // The last level is solid and needs no stippling. An opacity of 0.95 already rounds up to it.
    data.stippling = data.stippleLevel < kStippleLevels - 1;
}

// Shows translucency by blending or by stippling, not both: the opacity of 1 in the first branch
// turns stippling off.
void DrawStateBuilder::setTranslucency(bool blend, float stippleOpacity) {
    if (blend) {
        setBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        setStipplePattern(1.0f);
    } else {
        clearBlending();
        setStipplePattern(stippleOpacity);
    }
}

void DrawStateBuilder::setCullFace(GLenum face) {
    data.cullFace = face;
    // A face of 0 means that both sides are drawn.
    data.culling = face != 0;
}

void DrawStateBuilder::setAlphaTest(GLenum function, float reference) {
    data.alphaFunction = function;
    data.alphaReference = reference;
    // GL_ALWAYS passes every pixel, so the test can stay off.
    data.alphaTest = function != GL_ALWAYS;
}

// Sends the base state without touching `current`; a caller that uses it while a bundle is current
// must clear that too.
void setGlDefaults() {
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glDisable(GL_ALPHA_TEST);
}

void rebuildContext() {
    setGlDefaults();
    // The bundle that was current belongs to the old context: forget it without sending anything.
    DrawState::resetAll();
    current = nullptr;
    // Starts a new generation, which makes the old names stale, then lets the owners remake their
    // objects. After init the stipple lists are among them.
    runContextHooks();
    // The hooks make GL calls of their own, so the base state is set once more.
    setGlDefaults();
    setContextDefaults();
}

void setContextDefaults() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Leaves the modelview matrix selected, so matrix calls that follow change that one.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With the scissor test on, clearing and drawing both stay inside the scissor box.
    glEnable(GL_SCISSOR_TEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

} // namespace vorlak
