#pragma once

/// A picture being drawn: floating-point RGBA pixels, row 0 at the bottom as the game reads them,
/// and the way it is stored in the data directory.
///
/// Drawing works in floats from 0 to 1 so that layers can be mixed and shaded without banding;
/// only saving turns them into 8-bit samples.

#include "base/Vec.h"

#include <filesystem>
#include <vector>

namespace vorlak::datagen {

/// How a picture's channels are stored: colour alone, grey with coverage, or colour with coverage.
enum class PictureFormat {
    rgb,
    greyAlpha,
    rgba,
};

class Picture {
public:
    Picture(int width, int height, Vec4 fill = Vec4(0.0f, 0.0f, 0.0f, 1.0f));

    int width() const { return width_; }
    int height() const { return height_; }

    Vec4& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Vec4& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    /// The pixel at (x, y) with both coordinates wrapped around, for pictures that repeat.
    const Vec4& wrapped(int x, int y) const;

    /// The 8-bit samples of the picture in a storage format, bottom row first.
    std::vector<std::uint8_t> samples(PictureFormat format) const;

private:
    int width_;
    int height_;
    std::vector<Vec4> pixels_;
};

/// Writes the picture as a PNG file; false when it could not be written.
bool savePicture(const std::filesystem::path& path, const Picture& picture, PictureFormat format);

} // namespace vorlak::datagen
