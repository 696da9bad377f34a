/*
 * Turns an SGI image stream into interleaved pixels, bottom row first. The constructor reads the
 * 512-byte header and reaches setHeader only when every check passes; read tests isValid() before
 * it touches the pixel data. Pixels then come from readVerbatim, which reads straight on after the
 * header, or from readRunLength, which follows tables of row offsets and lengths and unpacks each
 * row with decodeRow. The constructor leaves verbatim_, fileChannels_ and fileSize_ behind for
 * those methods.
 */
#include "media/SgiImageReader.h"

#include "base/WireReader.h"

#include <algorithm>
#include <array>

namespace vorlak {

namespace {

constexpr std::size_t kHeaderBytes = 512;
constexpr std::uint16_t kMagic = 474;

struct SgiHeader {
    std::uint16_t magic = 0;
    std::uint8_t storage = 0;
    std::uint8_t bytesPerSample = 0;
    std::uint16_t dimension = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t channels = 0;
    std::uint32_t colourMap = 0;

    static SgiHeader read(std::span<const std::uint8_t> bytes) {
        SgiHeader header;
        WireReader in(bytes);
        in.read(header.magic).read(header.storage).read(header.bytesPerSample).read(header.dimension);
        in.read(header.width).read(header.height).read(header.channels);
        // The fields read so far take 12 bytes, so the skip lands on offset 104, where colourMap
        // is stored.
        in.skip(104 - 12).read(header.colourMap);
        // Sizes beyond the stated dimension are not taken from the file: dimension 1 means one
        // row, and dimension 1 or 2 means one channel.
        if (header.dimension < 2) header.height = 1;
        if (header.dimension < 3) header.channels = 1;
        return header;
    }

    bool accepted() const {
        return magic == kMagic && storage <= 1 && bytesPerSample == 1 && dimension >= 1 && dimension <= 3 &&
               colourMap == 0 && width > 0 && height > 0 && channels > 0;
    }
};

} // namespace

SgiImageReader::SgiImageReader(std::istream* stream) : ImageReader(stream) {
    fileSize_ = remainingBytes();
    std::array<std::uint8_t, kHeaderBytes> bytes{};
    if (!readBytes(bytes)) return;
    const auto header = SgiHeader::read(bytes);
    if (!header.accepted()) return;

    // Channels past the fourth are dropped. The file's own count goes to fileChannels_, because
    // the run-length tables are sized by it.
    const int channels = std::min<int>(header.channels, 4);
    const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
    if (pixels > kMaxPixels) return;
    // The data the header promises must be in the file before a buffer is made for it.
    const std::uint64_t dataBytes = header.storage == 0 ? pixels * static_cast<std::uint64_t>(channels)
                                                        : std::uint64_t{header.height} * header.channels * 8;
    // For run-length data this covers only the tables, 8 bytes per row and channel; readRunLength
    // checks the extent of each row itself.
    if (kHeaderBytes + dataBytes > fileSize_) return;

    verbatim_ = header.storage == 0;
    fileChannels_ = header.channels;
    setHeader(channels, header.width, header.height);
}

bool SgiImageReader::read(std::span<std::uint8_t> buffer) {
    if (!isValid() || buffer.size() < imageBytes()) return false;
    return verbatim_ ? readVerbatim(buffer) : readRunLength(buffer);
}

bool SgiImageReader::readVerbatim(std::span<std::uint8_t> buffer) {
    const auto width = static_cast<std::size_t>(getWidth());
    const auto channels = static_cast<std::size_t>(getChannels());
    std::vector<std::uint8_t> row(width);
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t r = 0; r < static_cast<std::size_t>(getHeight()); ++r) {
            if (!readBytes(row)) return false;
            // The file holds whole channels one after another, so each sample is spread out to its
            // pixel. With width 2 and 3 channels, row 1, x 1, channel 2 goes to (1 * 2 + 1) * 3 +
            // 2 = 11, the last of 12 bytes.
            for (std::size_t x = 0; x < width; ++x) buffer[(r * width + x) * channels + c] = row[x];
        }
    }
    return isGood();
}

bool SgiImageReader::readRunLength(std::span<std::uint8_t> buffer) {
    const auto width = static_cast<std::size_t>(getWidth());
    const auto height = static_cast<std::size_t>(getHeight());
    const auto channels = static_cast<std::size_t>(getChannels());
    // The tables hold an entry for every row of every channel in the file, also those not delivered.
    const std::size_t entries = height * static_cast<std::size_t>(fileChannels_);
    std::vector<std::uint8_t> tables(entries * 8);
    if (!readBytes(tables)) return false;
    WireReader in(tables);
    std::vector<std::uint32_t> starts(entries), lengths(entries);
    // All starts come before all lengths, so the two loops cannot be merged.
    for (auto& start : starts) in.read(start);
    for (auto& length : lengths) in.read(length);
    if (!in.ok()) return false;

    std::vector<std::uint8_t> row(4);
    const std::size_t lineBytes = width * channels;
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t r = 0; r < height; ++r) {
            const std::size_t entry = r + height * c;
            // Added in 64 bits: a start of 0xFFFFFFFF and a length of 2 would wrap to 1 in 32 bits
            // and pass the check.
            if (std::uint64_t{starts[entry]} + lengths[entry] > fileSize_) return false;
            if (lengths[entry] > row.size()) row.resize(lengths[entry]);
            const auto bytes = std::span(row).first(lengths[entry]);
            if (!seekTo(starts[entry]) || !readBytes(bytes)) return false;
            // The span begins at this channel's first sample, so decodeRow can step by the channel
            // count without knowing which channel it fills.
            if (!decodeRow(bytes, buffer.subspan(r * lineBytes + c, lineBytes - c))) return false;
        }
    }
    return isGood();
}

bool SgiImageReader::decodeRow(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) const {
    const auto width = static_cast<std::size_t>(getWidth());
    const auto channels = static_cast<std::size_t>(getChannels());
    std::size_t at = 0;
    std::size_t x = 0;
    while (at < row.size()) {
        const std::uint8_t code = row[at++];
        // The low seven bits count samples and the high bit marks literals. For width 5, the bytes
        // 83 0A 0B 0C 02 FF 00 give three literals, then FF twice, then the closing count.
        const std::size_t count = code & 0x7F;
        if (count == 0) return x == width;
        // Checked before writing, so x never passes width and the subtraction cannot wrap.
        if (count > width - x) return false;
        const bool literal = (code & 0x80) != 0;
        if ((literal ? count : 1) > row.size() - at) return false;
        for (std::size_t i = 0; i < count; ++i) out[(x + i) * channels] = literal ? row[at + i] : row[at];
        at += literal ? count : 1;
        x += count;
    }
    return false;
}

} // namespace vorlak
