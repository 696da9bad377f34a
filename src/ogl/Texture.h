#pragma once

/// A counted handle to one OpenGL 2-D texture made from an RGBA image in memory.
///
/// The texture keeps its own copy of the image, so that it can upload itself again when the window
/// makes a new GL context. It scales the image up to powers of two (at most 512 pixels a side),
/// builds mipmaps when its filter cap allows them and, unless told, picks a compact internal format
/// from the pixels. One filter setting, chosen by the player, holds for every texture; a texture
/// never uses a finer filter than its cap. Copies share the texture; the last one deletes it.
/// Main thread only, with the context current. The last handle deletes the GL texture, so handles
/// kept for the whole process belong in objects that are never destroyed.

#include "ogl/OpenGl.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

class Texture {
public:
    /// The filters by index: 0 "no" turns texturing off where it can be.
    static constexpr int kFilterCount = 7;
    static constexpr int kMaxSize = 512;

    /// An empty texture: binds texture 0.
    Texture() = default;
    /// Uploads a copy of width x height RGBA pixels (rows in the order given). An internal format of 0
    /// lets the texture choose. Pixels that do not fill the size give an empty texture.
    Texture(int width, int height, std::span<const std::uint8_t> rgba, int filterCap, bool repeat,
            GLenum internalFormat);

    bool isValid() const { return record != nullptr; }
    /// The size of the source image; only for a valid texture.
    int getWidth() const;
    int getHeight() const;
    bool hasAlpha() const;
    /// Height over width of the source image; 1 for an empty texture.
    float getAspectRatio() const;
    GLenum getInternalFormat() const;
    /// The GL name in the current context, 0 for an empty texture.
    GLuint getName() const;

    bool operator==(const Texture& other) const { return record == other.record; }
    bool operator!=(const Texture& other) const { return record != other.record; }
    /// Batch order: an empty texture first, then by GL name.
    bool operator<(const Texture& other) const;

    /// Binds the texture (texture 0 when empty) and remembers it as the last one bound.
    void execute() const;

    static int getFilter();
    static std::string getFilterName();
    /// Only the exact names of the seven filters change anything.
    static void setFilterByName(std::string_view name);
    /// Applies the filter to every texture, then restores the binding.
    static void setFilter(int filter);
    /// The filter that a texture with this cap uses under the global filter: finer ones are brought
    /// down to the cap, keeping nearest or linear magnification.
    static int filterForCap(int filter, int cap);

    struct Record;

private:
    std::shared_ptr<Record> record;
};

/// The internal format that suits the pixels: intensity for grey images whose alpha is their grey
/// (where the renderer allows it), luminance for other grey ones, RGB or RGBA for colour ones.
GLenum chooseTextureFormat(std::span<const std::uint8_t> rgba, bool intensityAllowed);

/// Whether the format keeps an alpha channel.
bool formatHasAlpha(GLenum internalFormat);

} // namespace vorlak
