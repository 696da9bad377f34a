#pragma once

/// Writes pictures as PNG files: the game's screenshots and every picture the data generator makes.
///
/// A picture is handed over as the rest of the program holds pixels: 8-bit samples, channels
/// interleaved, the bottom row first. The file holds the rows top first, as PNG does, in one IDAT
/// chunk compressed by zlib at level 5, with filter None on every row and no interlacing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace vorlak {

/// The PNG colour types that the writer produces; the value is the one stored in the header.
enum class PngColourType : std::uint8_t {
    grey = 0,
    rgb = 2,
    greyAlpha = 4,
    rgba = 6,
};

/// Samples per pixel of a colour type.
int pngChannelCount(PngColourType colour);

/// A picture to write: width x height pixels of `pngChannelCount(colour)` bytes each, bottom row first.
struct PngPicture {
    int width = 0;
    int height = 0;
    PngColourType colour = PngColourType::rgb;
    std::span<const std::uint8_t> pixels;
};

/// The whole file in memory. `software` fills a tEXt chunk "Software" when it is not empty.
/// Empty when the picture has no pixels, its size disagrees with the pixel bytes, or it is too
/// large for one compressed stream.
std::optional<std::vector<std::uint8_t>> encodePng(const PngPicture& picture, std::string_view software = {});

/// Writes the file to an open stream; false when the picture is refused or the stream failed.
bool writePng(std::ostream& out, const PngPicture& picture, std::string_view software = {});

/// Writes the file at a path, replacing what is there; false when the picture is refused or the
/// file could not be written.
bool writePngFile(const std::filesystem::path& path, const PngPicture& picture,
                  std::string_view software = {});

} // namespace vorlak
