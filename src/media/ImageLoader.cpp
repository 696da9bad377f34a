/*
 * Turns a picture name into RGBA pixels by trying two formats in turn. Each attempt opens its own
 * stream, lets a reader judge the header, and, if accepted, reads the samples and widens them to
 * four channels. A refused header moves on to the next format, but once a header is accepted the
 * result of that reader is final, even when its pixel data turns out to be broken.
 */
#include "media/ImageLoader.h"

#include "config/DataFileLocator.h"
#include "media/MediaPath.h"
#include "media/PngImageReader.h"
#include "media/SgiImageReader.h"

#include <new>

namespace vorlak {

namespace {

/// A stream of the name, or else of the name with the extension appended.
std::unique_ptr<std::istream> openEither(const ImageOpener& open, const std::string& name,
                                         std::string_view extension) {
    if (auto stream = open(name)) return stream;
    // Reached when the plain name gives no stream; a plain file that opens but has the wrong
    // format does not lead here.
    return open(name + "." + std::string(extension));
}

/// Widens read samples of 1 to 4 channels to RGBA.
std::vector<std::uint8_t> widenToRgba(const std::vector<std::uint8_t>& samples, int channels) {
    // The channel count must not be 0. For example, 12 samples of 3 channels are 4 pixels and
    // become 16 bytes.
    const std::size_t pixels = samples.size() / static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> rgba(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* in = samples.data() + i * static_cast<std::size_t>(channels);
        std::uint8_t* out = rgba.data() + 4 * i;
        switch (channels) {
        case 1:
            out[0] = out[1] = out[2] = in[0], out[3] = 255;
            break;
        case 2:
            out[0] = out[1] = out[2] = in[0], out[3] = in[1];
            break;
        case 3:
            out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
            break;
        default:
            out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
            break;
        }
    }
    return rgba;
}

std::optional<RgbaImage> readImage(ImageReader& reader) {
    // Sized from the accepted header; an allocation failure here is caught in loadRgbaImage.
    std::vector<std::uint8_t> samples(reader.imageBytes());
    if (!reader.read(samples)) return std::nullopt;
    RgbaImage image{reader.getWidth(), reader.getHeight(), {}};
    image.pixels =
        reader.getChannels() == 4 ? std::move(samples) : widenToRgba(samples, reader.getChannels());
    return image;
}

} // namespace

std::optional<RgbaImage> loadRgbaImage(std::string_view name, const ImageOpener& open) {
    std::string path(name);
    toNativePath(path);
    try {
        // The reader borrows this stream, so the picture is read before the scope closes it.
        if (auto stream = openEither(open, path, kImageSuffix)) {
            PngImageReader png(stream.get());
            if (png.isValid()) return readImage(png);
        }
        if (auto stream = openEither(open, path, "rgb")) {
            SgiImageReader sgi(stream.get());
            if (sgi.isValid()) return readImage(sgi);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory for the pixels counts as no image.
    }
    return std::nullopt;
}

std::optional<RgbaImage> loadRgbaImage(std::string_view name) {
    return loadRgbaImage(name, [](const std::string& path) -> std::unique_ptr<std::istream> {
        return DataFileLocator::instance().openInput(path, true);
    });
}

} // namespace vorlak
