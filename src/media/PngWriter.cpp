/*
 * Encodes a picture held bottom row first as a complete PNG file in memory, then hands the bytes
 * to a stream or a file. The encoder validates the sizes, flips and compresses the rows, and
 * appends the chunks in the order PNG demands: header first, end marker last. Both write functions
 * encode before they output anything, so a refused picture writes no bytes.
 */
#include "media/PngWriter.h"

#include "base/ByteOrder.h"
#include "base/RegularFile.h"

#include <array>
#include <fstream>
#include <limits>
#include <zlib.h>

namespace vorlak {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Affects the size and the time taken, not the pixels.
constexpr int kCompressionLevel = 5;

void appendUInt32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    packUInt32(bytes.data(), value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// Appends one chunk: length, type, data, and the CRC of type and data.
void appendChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    appendUInt32(out, static_cast<std::uint32_t>(data.size()));
    // Remembered because the checksum covers the type and data but not the length in front of
    // them.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    appendUInt32(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> headerData(const PngPicture& picture) {
    std::vector<std::uint8_t> data;
    appendUInt32(data, static_cast<std::uint32_t>(picture.width));
    appendUInt32(data, static_cast<std::uint32_t>(picture.height));
    data.push_back(8); // bit depth
    data.push_back(static_cast<std::uint8_t>(picture.colour));
    data.push_back(0); // compression method
    data.push_back(0); // filter method
    data.push_back(0); // interlace method: none
    return data;
}

/// The stored rows, top row first, each led by its filter type 0.
std::vector<std::uint8_t> rawRows(const PngPicture& picture, std::size_t rowBytes) {
    const auto height = static_cast<std::size_t>(picture.height);
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (std::size_t r = 0; r < height; ++r) {
        // Counts back from the end of the buffer: with a height of 3, output row 0 comes from
        // stored row 2.
        const auto row = picture.pixels.subspan((height - 1 - r) * rowBytes, rowBytes);
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    return raw;
}

std::optional<std::vector<std::uint8_t>> compressRows(const std::vector<std::uint8_t>& raw) {
    // Leaves headroom for compressBound, whose result is slightly larger than its input.
    if (raw.size() > std::numeric_limits<uLong>::max() / 2) return std::nullopt;
    // Goes in as the capacity and comes back from compress2 as the bytes used, to which the buffer
    // is then cut.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(length);
    if (compress2(compressed.data(), &length, raw.data(), static_cast<uLong>(raw.size()),
                  kCompressionLevel) != Z_OK)
        return std::nullopt;
    compressed.resize(length);
    return compressed;
}

} // namespace

int pngChannelCount(PngColourType colour) {
    switch (colour) {
    case PngColourType::grey:
        return 1;
    case PngColourType::rgb:
        return 3;
    case PngColourType::greyAlpha:
        return 2;
    case PngColourType::rgba:
        return 4;
    }
    // Reached by a value outside the enumeration; encodePng treats 0 as a refusal.
    return 0;
}

std::optional<std::vector<std::uint8_t>> encodePng(const PngPicture& picture, std::string_view software) {
    const int channels = pngChannelCount(picture.colour);
    if (picture.width <= 0 || picture.height <= 0 || channels == 0) return std::nullopt;
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    constexpr auto kMaxSize = std::numeric_limits<std::size_t>::max() / 8;
    // The limits are tested by division before each multiplication, so the products below cannot
    // overflow.
    if (width > kMaxSize / static_cast<std::size_t>(channels)) return std::nullopt;
    const std::size_t rowBytes = width * static_cast<std::size_t>(channels);
    // The extra byte per row is the filter type. A 2 x 2 RGB picture has 6-byte rows, needs
    // exactly 12 pixel bytes and becomes 14 raw bytes.
    if (height > kMaxSize / (rowBytes + 1)) return std::nullopt;
    if (picture.pixels.size() != rowBytes * height) return std::nullopt;

    const auto compressed = compressRows(rawRows(picture, rowBytes));
    // PNG limits a chunk's length to 2^31 - 1, and all the image data goes into a single chunk.
    if (!compressed || compressed->size() > std::numeric_limits<std::int32_t>::max()) return std::nullopt;

    std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
    appendChunk(file, "IHDR", headerData(picture));
    appendChunk(file, "IDAT", *compressed);
    if (!software.empty()) {
        // A text chunk holds a keyword, a zero byte and then the text, which has no terminator.
        std::vector<std::uint8_t> text{'S', 'o', 'f', 't', 'w', 'a', 'r', 'e', 0};
        text.insert(text.end(), software.begin(), software.end());
        appendChunk(file, "tEXt", text);
    }
    appendChunk(file, "IEND", {});
    return file;
}

bool writePng(std::ostream& out, const PngPicture& picture, std::string_view software) {
    const auto file = encodePng(picture, software);
    if (!file) return false;
    out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    // Reports that the stream took the bytes; they may still sit in its buffer, as nothing is
    // flushed here.
    return static_cast<bool>(out);
}

bool writePngFile(const std::filesystem::path& path, const PngPicture& picture, std::string_view software) {
    // Encoding comes before opening because opening truncates: a refused picture leaves an
    // existing file untouched.
    const auto file = encodePng(picture, software);
    if (!file) return false;
    std::ofstream out;
    if (!openRegularFile(out, path, std::ios::binary | std::ios::trunc)) return false;
    out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
    // Closing flushes the buffer, so an error such as a full disk may show up here, and the state
    // is tested afterwards.
    out.close();
    return !out.fail();
}

} // namespace vorlak
