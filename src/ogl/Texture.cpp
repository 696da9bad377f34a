/*
 * Keeps the GL side of each texture in a Record that the Texture handles share. Construction
 * copies the pixels, picks a format, generates a name, uploads and then registers a context hook,
 * so that a new context calls rebuild, which repeats the name and upload steps from the kept
 * pixels. A list of the live records lets setFilter reach them all, and lastBound tells it what to
 * bind again. The list, lastBound and the hooks hold plain pointers, so a Record must not move,
 * and its destructor takes it out of all three.
 */
#include "ogl/Texture.h"

#include "ogl/ContextHooks.h"
#include "ogl/CurrentContext.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace vorlak {

namespace {

constexpr GLenum kLuminance4Alpha4 = 0x8043;
constexpr GLenum kIntensity4 = 0x804A;

struct FilterMode {
    const char* name;
    GLint minify;
    GLint magnify;
};

// The order carries meaning that filterForCap and upload rely on: from index 1 on, odd entries
// magnify with nearest and even ones with linear, and entries above 2 read mipmaps.
constexpr std::array<FilterMode, Texture::kFilterCount> kFilters{{
    {"no", GL_NEAREST, GL_NEAREST},
    {"nearest", GL_NEAREST, GL_NEAREST},
    {"linear", GL_LINEAR, GL_LINEAR},
    {"nearestmipmapnearest", GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {"linearmipmapnearest", GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {"nearestmipmaplinear", GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
    {"linearmipmaplinear", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
}};

int currentFilter = kFilters.size() - 1;
// While this is false setFilter makes no GL call, so the filter can be set before there is a
// context.
bool anyTextureMade = false;
std::optional<bool> intensityAllowed;

// Doubles until the size is covered or the limit is reached: 100 gives 128, while 600 under a
// limit of 512 gives 512, so bigger images are shrunk.
int smallestPowerOfTwo(int size, int limit) {
    int power = 1;
    while (power < size && power < limit) power *= 2;
    return std::min(power, limit);
}

// Asks the renderer once and keeps the answer for the process, later contexts included. When GL
// gives no renderer string, intensity counts as allowed.
bool rendererAllowsIntensity() {
    if (!intensityAllowed) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const bool refused =
            renderer && (std::strncmp(renderer, "IMPACT", 6) == 0 || std::strncmp(renderer, "3Dfx", 4) == 0);
        intensityAllowed = !refused;
    }
    return *intensityAllowed;
}

} // namespace

struct Texture::Record {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool repeat = true;
    GLenum internalFormat = 0;
    int filterCap = 0;
    GLuint name = 0;
    // The context generation that made the name. The destructor compares it, since the same number
    // in a later context may belong to another texture.
    int nameGeneration = 0;

    Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record();

    void makeName();
    void upload();
    void applyFilter(int filter) const;
    static void rebuild(void* data);
};

namespace {

// Newest first; never destroyed, so no GL call can come from a static destructor.
std::vector<Texture::Record*>& textureList() {
    static auto* list = new std::vector<Texture::Record*>;
    return *list;
}

const Texture::Record* lastBound = nullptr;

} // namespace

Texture::Record::~Record() {
    removeContextHook(&Record::rebuild, this);
    // A name of an earlier context is not this context's to delete.
    if (name != 0 && nameGeneration == contextGeneration() && isGlContextCurrent())
        glDeleteTextures(1, &name);
    auto& list = textureList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (lastBound == this) lastBound = nullptr;
}

void Texture::Record::makeName() {
    name = 0;
    glGenTextures(1, &name);
    nameGeneration = contextGeneration();
}

void Texture::Record::applyFilter(int filter) const {
    const auto& mode = kFilters[filterForCap(filter, filterCap)];
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode.minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode.magnify);
}

// Sends the kept pixels to the name, so makeName must have run in the current context. Ends with
// texture 0 bound.
void Texture::Record::upload() {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int limit = std::clamp(static_cast<int>(maxSize), 1, kMaxSize);
    int levelWidth = smallestPowerOfTwo(width, limit);
    int levelHeight = smallestPowerOfTwo(height, limit);
    // Caps up to 2 never lead to a mipmap filter, because filterForCap does not go above the cap,
    // so level 0 is enough for them.
    const bool mipmapped = filterCap > 2;

    glBindTexture(GL_TEXTURE_2D, name);
    applyFilter(filterCap);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    std::vector<std::uint8_t> level;
    const std::uint8_t* data = pixels.data();
    if (levelWidth != width || levelHeight != height) {
        level.resize(static_cast<std::size_t>(levelWidth) * levelHeight * 4);
        gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, pixels.data(), levelWidth, levelHeight,
                      GL_UNSIGNED_BYTE, level.data());
        data = level.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), levelWidth, levelHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, data);

    if (mipmapped) {
        std::vector<std::uint8_t> previous(data,
                                           data + static_cast<std::size_t>(levelWidth) * levelHeight * 4);
        // Each level is scaled from the one before, down to 1 x 1, because GL treats a texture
        // with a mipmap filter and missing levels as incomplete. 8 x 2 goes on to 4 x 1, 2 x 1 and
        // 1 x 1; the max keeps the short side from reaching 0.
        for (GLint index = 1; levelWidth > 1 || levelHeight > 1; ++index) {
            const int nextWidth = std::max(levelWidth / 2, 1);
            const int nextHeight = std::max(levelHeight / 2, 1);
            std::vector<std::uint8_t> next(static_cast<std::size_t>(nextWidth) * nextHeight * 4);
            gluScaleImage(GL_RGBA, levelWidth, levelHeight, GL_UNSIGNED_BYTE, previous.data(), nextWidth,
                          nextHeight, GL_UNSIGNED_BYTE, next.data());
            glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(internalFormat), nextWidth, nextHeight, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, next.data());
            previous = std::move(next);
            levelWidth = nextWidth;
            levelHeight = nextHeight;
        }
    }

    applyFilter(currentFilter);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Texture::Record::rebuild(void* data) {
    // The old name belonged to the old context: forget it and upload under a new one.
    auto* record = static_cast<Record*>(data);
    // The old binding does not survive in the new context, so setFilter must not restore it.
    if (lastBound == record) lastBound = nullptr;
    record->makeName();
    record->upload();
}

Texture::Texture(int width, int height, std::span<const std::uint8_t> rgba, int filterCap, bool repeat,
                 GLenum internalFormat) {
    if (width <= 0 || height <= 0 || width > (1 << 15) || height > (1 << 15)) return;
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    if (rgba.size() < size) return;

    auto made = std::make_shared<Record>();
    made->width = width;
    made->height = height;
    made->pixels.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(size));
    made->repeat = repeat;
    made->filterCap = std::clamp(filterCap, 0, kFilterCount - 1);
    made->internalFormat =
        internalFormat != 0 ? internalFormat : chooseTextureFormat(made->pixels, rendererAllowsIntensity());
    anyTextureMade = true;
    textureList().insert(textureList().begin(), made.get());
    made->makeName();
    made->upload();
    // The hook's pointer stays valid after the move below, which passes on ownership and leaves
    // the Record where it is.
    addContextHook(&Record::rebuild, made.get());
    record = std::move(made);
}

int Texture::getWidth() const { return record ? record->width : 0; }
int Texture::getHeight() const { return record ? record->height : 0; }
bool Texture::hasAlpha() const { return record && formatHasAlpha(record->internalFormat); }
GLenum Texture::getInternalFormat() const { return record ? record->internalFormat : 0; }
GLuint Texture::getName() const { return record ? record->name : 0; }

float Texture::getAspectRatio() const {
    if (!record) return 1.0f;
    return static_cast<float>(record->height) / static_cast<float>(record->width);
}

bool Texture::operator<(const Texture& other) const {
    if (record == other.record || !other.record) return false;
    if (!record) return true;
    return record->name < other.record->name;
}

void Texture::execute() const {
    glBindTexture(GL_TEXTURE_2D, record ? record->name : 0);
    lastBound = record.get();
}

int Texture::getFilter() { return currentFilter; }

std::string Texture::getFilterName() { return kFilters[currentFilter].name; }

void Texture::setFilterByName(std::string_view name) {
    for (int index = 0; index < kFilterCount; ++index) {
        if (name == kFilters[index].name) {
            setFilter(index);
            return;
        }
    }
}

void Texture::setFilter(int filter) {
    currentFilter = std::clamp(filter, 0, kFilterCount - 1);
    if (!anyTextureMade) return;
    for (const Record* texture : textureList()) texture->applyFilter(currentFilter);
    // applyFilter has bound each texture in turn, so the earlier binding is put back here; filter
    // 0 leaves texture 0 bound instead.
    glBindTexture(GL_TEXTURE_2D, currentFilter != 0 && lastBound ? lastBound->name : 0);
}

// A filter above the cap keeps its parity, which stands for its magnification: filter 5 under cap
// 4 gives 3, filter 6 under cap 5 gives 4. Filter 6 under cap 1 gives 0, which samples nearest,
// since no linear entry lies below 1.
int Texture::filterForCap(int filter, int cap) {
    if (filter <= cap) return filter;
    const bool nearestKind = filter % 2 == 1;
    if (nearestKind) return cap % 2 == 1 ? cap : std::max(cap - 1, 0);
    return cap % 2 == 0 ? cap : cap - 1;
}

// One pixel is enough to rule a format out. Pixels that are all (80, 80, 80, 80) give intensity,
// or luminance with alpha where intensity is refused; adding one (200, 200, 200, 255) gives
// luminance with alpha in both cases, and that pixel alone gives plain luminance.
GLenum chooseTextureFormat(std::span<const std::uint8_t> rgba, bool intensityAllowed) {
    bool grey = true;
    bool translucent = false;
    bool alphaIsGrey = true;
    for (std::size_t index = 0; index + 3 < rgba.size(); index += 4) {
        const auto red = rgba[index], green = rgba[index + 1], blue = rgba[index + 2],
                   alpha = rgba[index + 3];
        if (red != green || red != blue) grey = false;
        if (alpha != 255) translucent = true;
        if (alpha != red) alphaIsGrey = false;
    }
    if (intensityAllowed && grey && alphaIsGrey) return GL_INTENSITY;
    if (grey) return translucent ? GL_LUMINANCE_ALPHA : GL_LUMINANCE;
    return translucent ? GL_RGBA : GL_RGB;
}

bool formatHasAlpha(GLenum internalFormat) {
    switch (internalFormat) {
    case GL_RGBA:
    case GL_LUMINANCE_ALPHA:
    case GL_INTENSITY:
    // chooseTextureFormat does not return these two sized formats, but a caller may pass one to
    // the constructor.
    case kLuminance4Alpha4:
    case kIntensity4:
        return true;
    default:
        return false;
    }
}

} // namespace vorlak
