/*
 * Maps names to textures and fills the map on demand. The first use makes and uploads the textures
 * built by code, so a GL context must be current by then. After that getTexture looks a name up
 * and, when it is new, has loadTexture read an image and wrap it in a Texture, whose handle the
 * map keeps. The remaining functions read plain images without storing them and deal with the data
 * directory.
 */
#include "ogl/TextureLibrary.h"

#include "base/Random.h"
#include "config/DataFileLocator.h"
#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"

#include <array>
#include <filesystem>
#include <vector>

namespace vorlak {

namespace {

/// Every texture read from a file may use the finest filter.
constexpr int kFileFilterCap = 6;

struct ProceduralTexture {
    std::string_view name;
    Texture (*make)(int filterCap);
    int filterCap;
};

constexpr std::array kProceduralTextures{
    ProceduralTexture{"noise", &makeNoiseTexture, 1},
};

} // namespace

TextureLibrary& TextureLibrary::instance() {
    // Never destroyed: the textures must not be deleted by a static destructor, after the context.
    static auto* library = new TextureLibrary;
    return *library;
}

TextureLibrary::TextureLibrary() {
    // These names are in the map before the first lookup, so getTexture finds them and does not
    // try to read a file.
    for (const auto& row : kProceduralTextures) textures[std::string(row.name)] = row.make(row.filterCap);
}

const Texture* TextureLibrary::getTexture(std::string_view name, bool report) {
    if (name.empty()) return nullptr;
    if (const auto found = textures.find(name); found != textures.end()) return &found->second;
    // An empty result is stored too, so a missing image is not looked for again, even when a later
    // call is the first to ask for a report. Map nodes do not move, so the returned pointer
    // outlives later insertions.
    const auto [stored, added] =
        textures.emplace(std::string(name), loadTexture(name, kFileFilterCap, report));
    return &stored->second;
}

void TextureLibrary::addTexture(std::string_view name, const Texture& texture) {
    if (name.empty()) return;
    textures.insert_or_assign(std::string(name), texture);
}

Texture TextureLibrary::loadTexture(std::string_view name, int filterCap, bool report) {
    std::optional<RgbaImage> image;
    VariableDatabase& database = VariableDatabase::instance();
    if (database.isSet("altImageDir"))
        image = loadRgbaImage(DataFileLocator::catPath(database.get("altImageDir"), name));
    // Also reached when the alternative folder is set but yields no image.
    if (!image) image = loadRgbaImage(name);
    if (!image) {
        if (report) reportError("cannot load texture: {1}", {std::string(name)});
        return Texture();
    }
    return Texture(image->width, image->height, image->pixels, filterCap, true, 0);
}

Texture makeNoiseTexture(int filterCap) {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (std::size_t pixel = 0; pixel < pixels.size(); pixel += 4) {
        // floor(r / 32768 x 256) of a 15-bit value.
        const auto level = static_cast<std::uint8_t>(randomValue() >> 7);
        // Equal channels make the image fit the intensity format; a random value of 20000 gives
        // 156 in all four.
        pixels[pixel] = pixels[pixel + 1] = pixels[pixel + 2] = pixels[pixel + 3] = level;
    }
    return Texture(kSize, kSize, pixels, filterCap, true, 0);
}

std::optional<RgbaImage> loadImage(std::string_view name) {
    if (name.empty()) return std::nullopt;
    reportError("loading {1}", {std::string(name)});
    return loadRgbaImage(name);
}

bool isDataDirectoryPresent() {
    // The folders files are looked for in: the one the player chose, then the usual one.
    std::error_code error;
    VariableDatabase& database = VariableDatabase::instance();
    // A variable that names no existing directory falls through to the fallback; the error
    // argument keeps is_directory from throwing.
    if (database.isSet("directory") && std::filesystem::is_directory(database.get("directory"), error))
        return true;
    return std::filesystem::is_directory(DataFileLocator::kFallbackDirectory, error);
}

void reportMissingDataDirectory(std::string_view message) {
    // The %s below needs a terminated string, which a string_view does not promise.
    const std::string text(message);
    reportFatalError(
        "%s\nFailed to load resource because the 'data'\ndirectory can't be found.  Please run "
        "vorlak\nwith the data directory as the current directory\nor provide the location of the "
        "data directory\nusing the -directory command line option.",
        text.c_str());
}

} // namespace vorlak
