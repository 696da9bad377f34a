/*
 * Turns the float pixels into 8-bit samples and hands them to the PNG writer. The storage format
 * decides both which channels are emitted and which colour type the file declares, so the two
 * switches over it must stay in step.
 */
#include "Picture.h"

#include "Noise.h"
#include "media/PngWriter.h"

#include <algorithm>
#include <cmath>

namespace vorlak::datagen {

namespace {

std::uint8_t toSample(float value) {
    // The clamp keeps out-of-range light from wrapping around in 8 bits, and rounding takes 0.5 to
    // 128 rather than 127. A NaN becomes 0, since lround has no defined result for it.
    const float clamped = std::clamp(value, 0.0f, 1.0f); // a NaN fails both tests and stays NaN
    if (!(clamped >= 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

PngColourType colourType(PictureFormat format) {
    switch (format) {
    case PictureFormat::rgb:
        return PngColourType::rgb;
    case PictureFormat::greyAlpha:
        return PngColourType::greyAlpha;
    case PictureFormat::rgba:
        break;
    }
    return PngColourType::rgba;
}

} // namespace

Picture::Picture(int width, int height, Vec4 fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// For example, x = -1 reads the last column and x = width the first.
const Vec4& Picture::wrapped(int x, int y) const { return at(wrapIndex(x, width_), wrapIndex(y, height_)); }

std::vector<std::uint8_t> Picture::samples(PictureFormat format) const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * static_cast<std::size_t>(pngChannelCount(colourType(format))));
    for (const Vec4& pixel : pixels_) {
        switch (format) {
        case PictureFormat::rgb:
            out.push_back(toSample(pixel.r));
            out.push_back(toSample(pixel.g));
            out.push_back(toSample(pixel.b));
            break;
        case PictureFormat::greyAlpha:
            // Grey is taken from red alone, so green and blue are dropped without being averaged
            // in.
            out.push_back(toSample(pixel.r));
            out.push_back(toSample(pixel.a));
            break;
        case PictureFormat::rgba:
            out.push_back(toSample(pixel.r));
            out.push_back(toSample(pixel.g));
            out.push_back(toSample(pixel.b));
            out.push_back(toSample(pixel.a));
            break;
        }
    }
    return out;
}

bool savePicture(const std::filesystem::path& path, const Picture& picture, PictureFormat format) {
    // The samples stay in a named local so that they outlive the write, whether or not the PNG
    // description copies them.
    const std::vector<std::uint8_t> bytes = picture.samples(format);
    const PngPicture png{picture.width(), picture.height(), colourType(format), bytes};
    return writePngFile(path, png);
}

} // namespace vorlak::datagen
