#pragma once

/// Reads PNG files: grey, RGB, palette, grey and alpha, and RGBA pictures at the standard bit
/// depths, not interlaced, delivered as 8-bit samples with the bottom row first.
///
/// The image data is inflated one scanline at a time into two line buffers, the current one and
/// the one before it that the filters refer to, never into a copy of the whole compressed image.
/// Chunk checksums are not verified and transparency chunks are ignored.

#include "media/ImageReader.h"

#include <array>
#include <optional>
#include <vector>

namespace vorlak {

/// One chunk as read: the type holds its four letters, the first one most significant.
struct PngChunk {
    std::uint32_t length = 0;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    std::uint32_t crc = 0;
};

/// The type value of a four-letter chunk name.
constexpr std::uint32_t pngChunkType(const char (&name)[5]) {
    return (std::uint32_t{static_cast<std::uint8_t>(name[0])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(name[1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(name[2])} << 8) | static_cast<std::uint8_t>(name[3]);
}

/// The colours of a palette picture.
class PngPalette {
public:
    using Colour = std::array<std::uint8_t, 3>;

    PngPalette() = default;
    explicit PngPalette(std::vector<Colour> entries) : entries_(std::move(entries)) {}

    std::size_t capacity() const { return entries_.size(); }
    /// The entry, or black for an index beyond the palette.
    Colour get(std::size_t index) const {
        return index < entries_.size() ? entries_[index] : Colour{0, 0, 0};
    }

private:
    std::vector<Colour> entries_;
};

/// Reads the next chunk of a stream; empty when it is cut short or claims more bytes than remain.
std::optional<PngChunk> readPngChunk(MediaStream& stream);

class PngImageReader : public ImageReader {
public:
    explicit PngImageReader(std::istream* stream);

    bool read(std::span<std::uint8_t> buffer) override;

    static PngPalette readPalette(const PngChunk& chunk);

private:
    class Inflater;

    bool bitDepthSupported() const;
    /// Undoes the filter of the current line in place; false for an unknown filter type.
    bool unfilterLine();
    /// Widens the current line's samples to 8 bits into one output row.
    void expandLine(std::span<std::uint8_t> row) const;

    PngPalette palette_;
    bool hasPalette_ = false;
    std::uint8_t bitDepth_ = 0;
    std::uint8_t colourType_ = 0;
    std::uint8_t compressionMethod_ = 0;
    std::uint8_t filterMethod_ = 0;
    std::uint8_t interlaceMethod_ = 0;
    int samplesPerPixel_ = 1;
    std::array<std::vector<std::uint8_t>, 2> lines_;
    int current_ = 0;
    std::size_t lineLength_ = 0;
};

} // namespace vorlak
