/*
 * Decodes a PNG in two stages that share the stream position. The constructor checks the signature
 * and header chunk, sizes the two line buffers and marks the reader valid as its last step. The
 * read call carries on from there: it walks the chunks to the image data, inflates one scanline at
 * a time, undoes its filter against the line before, and expands it into the caller's buffer from
 * the bottom up. Since the stream moves forward through all this, a picture can be read once per
 * reader.
 */
#include "media/PngImageReader.h"

#include "base/WireReader.h"

#include <algorithm>
#include <cstdlib>
#include <zlib.h>

namespace vorlak {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t kHeaderType = pngChunkType("IHDR");
constexpr std::uint32_t kPaletteType = pngChunkType("PLTE");
constexpr std::uint32_t kDataType = pngChunkType("IDAT");
constexpr std::uint32_t kEndType = pngChunkType("IEND");
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
/// Deflate expands its input at most about 1032 times, so the scanlines a header promises must
/// fit that many times into the rest of the file.
constexpr std::uint64_t kMaxInflateRatio = 1100;

enum ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// Separates what a pixel occupies in the file from what is delivered. The two differ for palette
// pictures, where one stored index becomes three colour bytes.
struct ColourLayout {
    int samplesPerPixel = 0;
    int channels = 0;
};

std::optional<ColourLayout> layoutOf(std::uint8_t colourType) {
    switch (colourType) {
    case kGrey:
        return ColourLayout{1, 1};
    case kRgb:
        return ColourLayout{3, 3};
    case kPalette:
        return ColourLayout{1, 3};
    case kGreyAlpha:
        return ColourLayout{2, 2};
    case kRgba:
        return ColourLayout{4, 4};
    default:
        return std::nullopt;
    }
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b; PNG fixes that order.
// With a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and the result is
// 20.
std::uint8_t paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

} // namespace

std::optional<PngChunk> readPngChunk(MediaStream& stream) {
    std::array<std::uint8_t, 8> head{};
    if (!stream.readBytes(head)) return std::nullopt;
    PngChunk chunk;
    WireReader(head).read(chunk.length).read(chunk.type);
    // The claimed length is checked against the rest of the file before the resize, so a tiny file
    // cannot cause a huge allocation.
    if (chunk.length > kMaxChunkLength || chunk.length > stream.remainingBytes()) return std::nullopt;
    chunk.data.resize(chunk.length);
    std::array<std::uint8_t, 4> crc{};
    if (!stream.readBytes(chunk.data) || !stream.readBytes(crc)) return std::nullopt;
    WireReader(crc).read(chunk.crc);
    return chunk;
}

PngPalette PngImageReader::readPalette(const PngChunk& chunk) {
    // One or two bytes left over after the last full triple are dropped.
    std::vector<PngPalette::Colour> entries(chunk.data.size() / 3);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {chunk.data[3 * i], chunk.data[3 * i + 1], chunk.data[3 * i + 2]};
    return PngPalette(std::move(entries));
}

PngImageReader::PngImageReader(std::istream* stream) : ImageReader(stream) {
    std::array<std::uint8_t, 8> signature{};
    // Each early return from here on leaves the reader invalid, because setHeader is not reached.
    if (!readBytes(signature) || signature != kSignature) return;
    const auto header = readPngChunk(*this);
    if (!header || header->type != kHeaderType) return;
    std::uint32_t width = 0, height = 0;
    WireReader in(header->data);
    in.read(width).read(height).read(bitDepth_).read(colourType_);
    in.read(compressionMethod_).read(filterMethod_).read(interlaceMethod_);
    if (!in.ok()) return;

    const auto layout = layoutOf(colourType_);
    if (!layout) return;
    samplesPerPixel_ = layout->samplesPerPixel;
    if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength) return;
    // Multiplied in 64 bits, where two 31-bit sizes cannot overflow. Passing this also bounds the
    // line length computed next.
    if (std::uint64_t{width} * height > kMaxPixels) return;
    // Bits are rounded up to whole bytes, plus one for the filter type: a grey line of 10 pixels
    // at depth 1 takes 2 + 1 = 3 bytes.
    const std::uint64_t lineLength =
        (std::uint64_t{width} * static_cast<std::uint64_t>(samplesPerPixel_) * bitDepth_ + 7) / 8 + 1;
    // With 1000 bytes left in the file, scanlines of up to 1,100,000 bytes in total are accepted.
    if (lineLength * height > kMaxInflateRatio * remainingBytes()) return;
    lineLength_ = static_cast<std::size_t>(lineLength);
    // The zeros matter: the first scanline is unfiltered against the other buffer, and PNG defines
    // the row above the picture as zero.
    for (auto& line : lines_) line.assign(lineLength_, 0);

    if (filterMethod_ == 0 && interlaceMethod_ == 0)
        setHeader(layout->channels, static_cast<int>(width), static_cast<int>(height));
}

// Checked in read and not in the constructor, so a reader can be valid and still refuse its
// picture for an odd depth.
bool PngImageReader::bitDepthSupported() const {
    switch (colourType_) {
    case kGrey:
        return bitDepth_ == 1 || bitDepth_ == 2 || bitDepth_ == 4 || bitDepth_ == 8 || bitDepth_ == 16;
    case kPalette:
        return bitDepth_ == 1 || bitDepth_ == 2 || bitDepth_ == 4 || bitDepth_ == 8;
    default:
        return bitDepth_ == 8 || bitDepth_ == 16;
    }
}

/// One zlib inflate stream, ended whichever way the read leaves.
class PngImageReader::Inflater {
public:
    Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    // Not copyable, since zlib's internal state is tied to this one z_stream and must be ended
    // once.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    bool needsInput() const { return stream_.avail_in == 0; }
    void feed(std::span<std::uint8_t> input) {
        // The input is borrowed, so the caller's bytes must stay in place until needsInput is true
        // again.
        stream_.next_in = input.data();
        stream_.avail_in = static_cast<uInt>(input.size());
    }
    /// Inflates into out; returns zlib's result and the bytes written.
    int inflateInto(std::span<std::uint8_t> out, std::size_t& written) {
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&stream_, Z_SYNC_FLUSH);
        written = out.size() - stream_.avail_out;
        return result;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

bool PngImageReader::read(std::span<std::uint8_t> buffer) {
    if (!isValid() || buffer.size() < imageBytes()) return false;

    std::optional<PngChunk> chunk;
    // Skips ahead to the first data chunk and picks up a palette on the way. Reaching the end
    // chunk first means there is no picture.
    for (;;) {
        chunk = readPngChunk(*this);
        if (!chunk || chunk->type == kEndType) return false;
        if (chunk->type == kDataType) break;
        if (chunk->type == kPaletteType) {
            palette_ = readPalette(*chunk);
            hasPalette_ = true;
        }
    }
    if (!bitDepthSupported() || (colourType_ == kPalette && !hasPalette_)) return false;

    Inflater inflater;
    if (!inflater.ok()) return false;
    inflater.feed(chunk->data);

    const std::size_t rowBytes =
        static_cast<std::size_t>(getWidth()) * static_cast<std::size_t>(getChannels());
    const auto height = static_cast<std::size_t>(getHeight());
    std::size_t rows = 0;
    std::size_t filled = 0;
    for (;;) {
        // Replacing the chunk frees the bytes zlib was reading, so this waits until they are used
        // up. An empty data chunk simply leads back here for the next one, while a chunk of
        // another type ends the read as a failure.
        if (inflater.needsInput()) {
            chunk = readPngChunk(*this);
            if (!chunk || chunk->type != kDataType) return false;
            inflater.feed(chunk->data);
            continue;
        }
        std::size_t written = 0;
        // Continues a line that an earlier pass left partly filled. The space is not empty,
        // because a full line resets the count below.
        const int result = inflater.inflateInto(std::span(lines_[current_]).subspan(filled), written);
        filled += written;
        if (filled == lineLength_ && rows < height) {
            if (!unfilterLine()) return false;
            // The first scanline is the top row, which the buffer holds last.
            expandLine(buffer.subspan((height - 1 - rows) * rowBytes, rowBytes));
            // The finished line becomes the "previous" one for the next filter, and the older
            // buffer is overwritten.
            current_ = 1 - current_;
            ++rows;
        }
        // Scanlines beyond the height are inflated and dropped, so that the stream is still
        // checked to its end.
        if (filled == lineLength_) filled = 0;
        // The row count stops at the height, so this fails when the data ended early.
        if (result == Z_STREAM_END) return rows == height;
        // Z_BUF_ERROR means no progress was possible, which more input can cure.
        if (result == Z_BUF_ERROR && inflater.needsInput()) continue;
        if (result != Z_OK) return false;
    }
}

bool PngImageReader::unfilterLine() {
    auto& line = lines_[current_];
    const auto& previous = lines_[1 - current_];
    const std::uint8_t filter = line[0];
    line[0] = 0;
    // The distance to the same byte of the pixel on the left: 6 for 16-bit RGB, and 1 for packed
    // depths, where the division gives 0.
    const std::size_t bpp =
        std::max<std::size_t>(1, static_cast<std::size_t>(samplesPerPixel_) * bitDepth_ / 8);
    // Index 0 is the filter byte, so the byte bpp places to the left of the first pixel is a 0.
    for (std::size_t i = 1; i < lineLength_; ++i) {
        const int a = i > bpp ? line[i - bpp] : 0;
        const int b = previous[i];
        const int c = i > bpp ? previous[i - bpp] : 0;
        switch (filter) {
        case 0:
            break;
        case 1:
            // The bytes to the left are already restored, so the loop must run left to right. The
            // cast wraps modulo 256, as PNG filters require.
            line[i] = static_cast<std::uint8_t>(line[i] + a);
            break;
        case 2:
            line[i] = static_cast<std::uint8_t>(line[i] + b);
            break;
        case 3:
            // The sum is an int and does not wrap before the halving: 200 and 100 average to 150.
            line[i] = static_cast<std::uint8_t>(line[i] + (a + b) / 2);
            break;
        case 4:
            line[i] = static_cast<std::uint8_t>(line[i] + paethPredictor(a, b, c));
            break;
        default:
            return false;
        }
    }
    return true;
}

void PngImageReader::expandLine(std::span<std::uint8_t> row) const {
    const auto data = std::span(lines_[current_]).subspan(1);
    const std::size_t samples =
        static_cast<std::size_t>(getWidth()) * static_cast<std::size_t>(samplesPerPixel_);
    if (bitDepth_ == 16) {
        // PNG stores 16-bit samples high byte first, so the even bytes are kept and the low ones
        // dropped.
        for (std::size_t i = 0; i < samples; ++i) row[i] = data[2 * i];
        return;
    }
    if (bitDepth_ == 8 && colourType_ != kPalette) {
        std::copy_n(data.begin(), samples, row.begin());
        return;
    }
    // Packed samples, the leftmost pixel in the most significant bits.
    const unsigned depth = bitDepth_;
    const unsigned mask = (1u << depth) - 1;
    const unsigned perByte = 8 / depth;
    for (std::size_t i = 0; i < samples; ++i) {
        // At depth 2, pixel 1 gets shift 8 - 2 * 2 = 4, which selects bits 5 and 4 of the first
        // byte.
        const unsigned shift = 8 - depth * (1 + static_cast<unsigned>(i % perByte));
        const unsigned value = (data[i / perByte] >> shift) & mask;
        if (colourType_ == kPalette) {
            const auto colour = palette_.get(value);
            std::copy(colour.begin(), colour.end(), row.begin() + static_cast<std::ptrdiff_t>(3 * i));
        } else {
            // Depth 1 becomes 0 or 255; at depth 2 a value of 3 is shifted to 192, and at depth 4
            // a value of 15 to 240.
            row[i] = static_cast<std::uint8_t>(depth == 1 ? value * 255 : value << (8 - depth));
        }
    }
}

} // namespace vorlak
