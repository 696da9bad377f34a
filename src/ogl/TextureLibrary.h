#pragma once

/// Every texture of the program, by name, each read and uploaded once.
///
/// The library loads an image the first time its name is asked for and keeps the texture for the rest
/// of the process; a name whose image is missing keeps an empty texture, so the failure is remembered
/// and reported once. A few textures are made by code instead of read ("noise"). The same file holds
/// the image loading of the font pictures and the message shown when the data directory is missing.
/// Main thread only.

#include "media/ImageLoader.h"
#include "ogl/Texture.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlak {

class TextureLibrary {
public:
    /// Made on first use and never destroyed.
    static TextureLibrary& instance();

    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    /// The stored texture of that name, loading it on first use; null for an empty name. The
    /// texture is empty when its image was not found: callers test Texture::isValid.
    const Texture* getTexture(std::string_view name, bool report);
    /// Stores a texture under the name, replacing one stored before; an empty name is ignored.
    void addTexture(std::string_view name, const Texture& texture);

    /// Reads the image, first from the "altImageDir" folder when that is set, and makes a texture of
    /// it; an empty texture, reported when asked, when there is none.
    static Texture loadTexture(std::string_view name, int filterCap, bool report);

private:
    TextureLibrary();

    std::map<std::string, Texture, std::less<>> textures;
};

/// The procedural "noise" texture: 128 x 128 random grey levels, alpha equal to grey.
Texture makeNoiseTexture(int filterCap);

/// Announces and reads an image of the data directory; empty for an empty name or a missing file.
std::optional<RgbaImage> loadImage(std::string_view name);

/// Whether a data directory exists to read files from: the folder of the variable "directory",
/// or else "data" in the working directory.
bool isDataDirectoryPresent();

/// Shows the message, followed by the explanation that the data directory can't be found, in the
/// fatal-error box. The caller ends the program.
void reportMissingDataDirectory(std::string_view message);

} // namespace vorlak
