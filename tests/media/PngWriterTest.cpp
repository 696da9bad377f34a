/*
 * Checks the PNG encoder in two ways: by taking its output apart into chunks and inflating the
 * image data with zlib, and by reading it back through PngImageReader. The caller's pixels hold
 * the bottom row first, while the file stores the top row first with a filter byte before each
 * row. The last tests fix the byte layout of a file with a software text and the sizes that must
 * be refused.
 */
#include "media/PngWriter.h"

#include "media/PngImageReader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <zlib.h>

namespace vorlak {
namespace {

// at() throws on a short file instead of reading past its end. Each byte is widened to unsigned
// before the shift, since a large byte shifted by 24 would overflow a signed int.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes.at(at)} << 24) | (std::uint32_t{bytes.at(at + 1)} << 16) |
           (std::uint32_t{bytes.at(at + 2)} << 8) | bytes.at(at + 3);
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

/// Splits a file into its chunks, checking every length and CRC on the way.
std::vector<Chunk> splitChunks(const std::vector<std::uint8_t>& file) {
    const std::uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_GE(file.size(), 8u);
    EXPECT_EQ(std::memcmp(file.data(), signature, 8), 0);
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(file, at);
        EXPECT_LE(at + 12 + length, file.size());
        Chunk chunk{std::string(file.begin() + at + 4, file.begin() + at + 8),
                    std::vector<std::uint8_t>(file.begin() + at + 8, file.begin() + at + 8 + length)};
        // The CRC starts at the type, 4 bytes into the chunk, so it covers the data length plus 4.
        EXPECT_EQ(crc32(0L, file.data() + at + 4, length + 4), bigEndian32(file, at + 8 + length))
            << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    // Fewer than 12 stray bytes at the end would stop the loop unnoticed, and this catches them.
    EXPECT_EQ(at, file.size());
    return chunks;
}

std::vector<std::uint8_t> inflateAll(const std::vector<std::uint8_t>& compressed, std::size_t expected) {
    // The 16 extra bytes let a slightly too long stream inflate fully, so that it shows up as a
    // difference in the comparison; a longer one fails with a zlib error.
    std::vector<std::uint8_t> raw(expected + 16);
    uLongf length = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &length, compressed.data(), compressed.size()), Z_OK);
    raw.resize(length);
    return raw;
}

TEST(PngWriter, WritesEveryColourTypeTopRowFirst) {
    struct Case {
        PngColourType colour;
        int channels;
    };
    for (const Case c : {Case{PngColourType::grey, 1}, Case{PngColourType::greyAlpha, 2},
                         Case{PngColourType::rgb, 3}, Case{PngColourType::rgba, 4}}) {
        SCOPED_TRACE(c.channels);
        const int width = 3, height = 2;
        std::vector<std::uint8_t> pixels(width * height * c.channels);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(7 * i + 1);
        const auto file = encodePng({width, height, c.colour, pixels});
        ASSERT_TRUE(file);

        const auto chunks = splitChunks(*file);
        // Without a software text there is no tEXt chunk, which leaves exactly these three.
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        // Width and height as four bytes each, 8 bits per sample, then the colour type, whose enum
        // value goes into the file unchanged.
        EXPECT_EQ(chunks[0].data, (std::vector<std::uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8,
                                                             static_cast<std::uint8_t>(c.colour), 0, 0, 0}));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());

        // The file's first row is the picture's top row, which the caller holds last.
        const std::size_t rowBytes = width * c.channels;
        // Every row is led by filter type 0. For RGB that makes 2 * (1 + 9) = 20 bytes.
        std::vector<std::uint8_t> expected{0};
        expected.insert(expected.end(), pixels.begin() + rowBytes, pixels.end());
        expected.push_back(0);
        expected.insert(expected.end(), pixels.begin(), pixels.begin() + rowBytes);
        EXPECT_EQ(inflateAll(chunks[1].data, expected.size()), expected);
    }
}

TEST(PngWriter, ReadsBackAsWritten) {
    for (const auto colour :
         {PngColourType::grey, PngColourType::greyAlpha, PngColourType::rgb, PngColourType::rgba}) {
        const int width = 5, height = 4, channels = pngChannelCount(colour);
        std::vector<std::uint8_t> pixels(width * height * channels);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 29 + 3);
        // The text adds a tEXt chunk, which must not disturb the reader.
        const auto file = encodePng({width, height, colour, pixels}, "test");
        ASSERT_TRUE(file);
        std::istringstream stream(std::string(file->begin(), file->end()));
        PngImageReader reader(&stream);
        ASSERT_TRUE(reader.isValid());
        EXPECT_EQ(reader.getChannels(), channels);
        std::vector<std::uint8_t> read(reader.imageBytes());
        ASSERT_TRUE(reader.read(read));
        // Writer and reader both use bottom-row-first buffers, so the pixels compare without a
        // flip.
        EXPECT_EQ(read, pixels);
    }
}

TEST(PngWriter, SoftwareTextAndScreenshotLayout) {
    const std::vector<std::uint8_t> pixel{10, 20, 30};
    const std::string version = "1.0.7";
    const auto file = encodePng({1, 1, PngColourType::rgb, pixel}, version);
    ASSERT_TRUE(file);
    const auto chunks = splitChunks(*file);
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(inflateAll(chunks[1].data, 4), (std::vector<std::uint8_t>{0, 10, 20, 30}));
    EXPECT_EQ(chunks[2].type, "tEXt");
    // The explicit length of 9 keeps the zero byte that separates keyword and text.
    EXPECT_EQ(std::string(chunks[2].data.begin(), chunks[2].data.end()),
              std::string("Software\0", 9) + version);

    // Fixed places: IHDR length at 8, IDAT length at 33, IEND the last 12 bytes.
    EXPECT_EQ(bigEndian32(*file, 8), 13u);
    const std::uint32_t n = bigEndian32(*file, 33);
    EXPECT_EQ(bigEndian32(*file, 45 + n), 9 + version.size());
    // Signature 8, IHDR 25, IDAT 12 + n, tEXt 12 + 9 + the version's length, and IEND 12 add up to
    // 78 + n + that length.
    EXPECT_EQ(file->size(), 78 + n + version.size());
}

TEST(PngWriter, RefusesPicturesThatDoNotAddUp) {
    // Twelve bytes are exactly 2 x 2 in RGB but too few for RGBA, which needs 16. The huge size
    // would wrap to 4 bytes in 32-bit arithmetic and seem to fit.
    const std::vector<std::uint8_t> pixels(12);
    EXPECT_FALSE(encodePng({0, 3, PngColourType::rgba, pixels}));
    EXPECT_FALSE(encodePng({3, -1, PngColourType::rgba, pixels}));
    EXPECT_FALSE(encodePng({2, 2, PngColourType::rgba, pixels}));
    EXPECT_FALSE(encodePng({0x7fffffff, 0x7fffffff, PngColourType::rgba, pixels}));
    EXPECT_TRUE(encodePng({2, 2, PngColourType::rgb, pixels}));
}

} // namespace
} // namespace vorlak
