#pragma once

/// Reads an image file by name as 8-bit RGBA pixels, the bottom row first.
///
/// The name is tried as a PNG file, as given and then with ".png", and then as an SGI file, as
/// given and then with ".rgb". Files are opened through an opener, normally the data-file
/// locator, which searches the data directories.

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlak {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width x height x 4 bytes, bottom row first
};

/// Opens a file for reading in binary mode; empty when it cannot.
using ImageOpener = std::function<std::unique_ptr<std::istream>(const std::string& name)>;

/// The image of that name, or empty when no file is found or no reader accepts it.
std::optional<RgbaImage> loadRgbaImage(std::string_view name, const ImageOpener& open);

/// The same, opening files through the data-file locator.
std::optional<RgbaImage> loadRgbaImage(std::string_view name);

} // namespace vorlak
