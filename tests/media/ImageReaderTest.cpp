/*
 * Checks that PNG and SGI pictures decode to the exact samples a formula predicts, and that
 * damaged or forged files are refused. Fixtures are read whole into a string and fed through a
 * string stream to a reader; isValid() must hold before read() fills a buffer of imageBytes()
 * bytes. Those buffers start with the bottom row while formula() counts from the top, so
 * comparisons flip y. loadRgbaImage() is tested one layer up, through openers over memory and once
 * through the data directory, and delivers four channels. Broken input comes from patching a good
 * fixture or from building small PNGs with zlib.
 */
#include "config/VariableDatabase.h"
#include "media/ImageLoader.h"
#include "media/PngImageReader.h"
#include "media/SgiImageReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace vorlak {
namespace {

// The fixtures come from make_fixtures.py, an encoder apart from this program. Their pictures are
// 7 x 6 pixels whose samples follow one formula, y counting from the top row.
constexpr int kWidth = 7;
constexpr int kHeight = 6;

// The factors differ for x, y and channel, so swapped axes or channels show up as wrong samples.
// Values reach 6 * 37 + 5 * 91 + 3 * 53 + 11 = 847 and therefore wrap: at 8 bits, pixel (0, 5) of
// channel 0 is 466 % 256 = 210. A depth of 16 also gives a value below 256, because the readers
// deliver 8-bit samples.
int formula(int x, int y, int c, int depth) {
    const int value = x * 37 + y * 91 + c * 53 + 11;
    return depth >= 8 ? value % 256 : value % (1 << depth);
}

/// The palette the fixtures use: entries generated, the rest black.
std::array<std::uint8_t, 3> paletteEntry(int index, int entries) {
    // Indices past the palette do occur in the fixtures: a 2-bit picture with three entries can
    // still hold index 3. Index 1 of a palette gives 20, 34, 50.
    if (index >= entries) return {0, 0, 0};
    return {static_cast<std::uint8_t>((17 * index + 3) % 256),
            static_cast<std::uint8_t>((29 * index + 5) % 256),
            static_cast<std::uint8_t>((43 * index + 7) % 256)};
}

// The path is relative, so the tests must run in the directory that holds media-data. A missing
// file is reported by name and yields an empty string; a fatal ASSERT cannot be used here because
// the function returns a value.
std::string readFile(const std::string& name) {
    std::ifstream in("media-data/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Call this only on a reader known to be valid, since the buffer is sized from its header. A
// failed read is recorded, but the samples are still returned and compared.
std::vector<std::uint8_t> readWith(ImageReader& reader) {
    std::vector<std::uint8_t> samples(reader.imageBytes());
    EXPECT_TRUE(reader.read(samples));
    return samples;
}

// One fixture and what the reader should report for it. The channels are those delivered, so a
// palette picture counts three although its file stores one index per pixel.
struct PngCase {
    const char* file;
    int channels;
    int depth;
    int paletteEntries; // 0 for pictures without a palette
};

/// The 8-bit sample the reader must deliver, following the program's grey scalings.
int expectedSample(const PngCase& c, int x, int y, int channel) {
    // The palette comes first because its colours are already 8-bit: the depth only limits the
    // index and must not scale the result.
    if (c.paletteEntries > 0) return paletteEntry(formula(x, y, 0, c.depth), c.paletteEntries)[channel];
    const int value = formula(x, y, channel, c.depth);
    // Only 1-bit white reaches 255. The top 2-bit value becomes 3 * 64 = 192 and the top 4-bit
    // value 15 * 16 = 240, so a reader that stretched them to 255 would fail here.
    switch (c.depth) {
    case 1:
        return value * 255;
    case 2:
        return value * 64;
    case 4:
        return value * 16;
    default:
        return value;
    }
}

TEST(PngImageReader, EveryColourTypeDepthAndFilterGivesTheEncodedPixels) {
    const PngCase cases[] = {
        {"grey1.png", 1, 1, 0},        {"grey2.png", 1, 2, 0},      {"grey4.png", 1, 4, 0},
        {"grey8.png", 1, 8, 0},        {"grey16.png", 1, 16, 0},    {"rgb8.png", 3, 8, 0},
        {"rgb16.png", 3, 16, 0},       {"palette1.png", 3, 1, 2},   {"palette2.png", 3, 2, 3},
        {"palette4.png", 3, 4, 12},    {"palette8.png", 3, 8, 200}, {"greyalpha8.png", 2, 8, 0},
        {"greyalpha16.png", 2, 16, 0}, {"rgba8.png", 4, 8, 0},      {"rgba16.png", 4, 16, 0},
        {"rgba8-split.png", 4, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The reader keeps working on the stream through a pointer, so the stream is declared
        // first and outlives it.
        std::istringstream stream(readFile(c.file));
        PngImageReader reader(&stream);
        // A fatal failure ends the whole test, so the cases after a refused fixture are not run.
        ASSERT_TRUE(reader.isValid());
        EXPECT_EQ(reader.getChannels(), c.channels);
        EXPECT_EQ(reader.getWidth(), kWidth);
        EXPECT_EQ(reader.getHeight(), kHeight);
        const auto samples = readWith(reader);
        // Mismatches are counted and reported once for the file, instead of up to 7 * 6 * 4 = 168
        // separate failures.
        int wrong = 0;
        for (int row = 0; row < kHeight; ++row) {
            const int y = kHeight - 1 - row; // the buffer holds the bottom row first
            for (int x = 0; x < kWidth; ++x)
                for (int channel = 0; channel < c.channels; ++channel)
                    wrong += samples[(row * kWidth + x) * c.channels + channel] !=
                             expectedSample(c, x, y, channel);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Checks a few pixels against literal numbers, so that an error shared by formula() and
// expectedSample() cannot hide in the comparison above.
TEST(PngImageReader, KnownPixels) {
    // Top row of the 2-bit grey picture: values 3, 0, 1 scale to 192, 0, 64.
    std::istringstream grey(readFile("grey2.png"));
    PngImageReader greyReader(&grey);
    const auto greySamples = readWith(greyReader);
    // The top row is the last in the buffer and starts at sample 5 * 7 = 35. The formula gives 11,
    // 48 and 85 there, which modulo 4 are 3, 0 and 1.
    EXPECT_EQ(greySamples[(kHeight - 1) * kWidth + 0], 192);
    EXPECT_EQ(greySamples[(kHeight - 1) * kWidth + 1], 0);
    EXPECT_EQ(greySamples[(kHeight - 1) * kWidth + 2], 64);
    // Index 3 lies beyond the three-entry palette and is black: pixel (1, 1) from the top.
    const int index = formula(1, 1, 0, 2);
    // Guards the premise: 37 + 91 + 11 = 139, and 139 % 4 = 3. If the formula changed, the pixel
    // might fall inside the palette and the check for black would lose its point.
    ASSERT_EQ(index, 3);
    std::istringstream palette(readFile("palette2.png"));
    PngImageReader paletteReader(&palette);
    const auto rgb = readWith(paletteReader);
    // The second row from the top is buffer row 4, so the pixel starts at (4 * 7 + 1) * 3 = 87.
    const std::size_t at = ((kHeight - 2) * kWidth + 1) * 3;
    EXPECT_EQ((std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]}), (std::vector<int>{0, 0, 0}));
}

// The refusal must already show after construction, before any buffer is sized or read.
TEST(PngImageReader, RefusesInterlacedPictures) {
    std::istringstream stream(readFile("interlaced.png"));
    EXPECT_FALSE(PngImageReader(&stream).isValid());
}

// One fixture with the channel count the reader delivers, which may be lower than the count the
// file stores.
struct SgiCase {
    const char* file;
    int channels;
    int height;
};

TEST(SgiImageReader, VerbatimAndRunLengthGiveTheEncodedPixels) {
    const SgiCase cases[] = {
        {"verbatim3.rgb", 3, kHeight},      {"runlength4.rgb", 4, kHeight},
        {"runlength-grey.rgb", 1, kHeight}, {"verbatim5.rgb", 4, kHeight}, // a fifth channel is not delivered
        {"runlength5.rgb", 4, kHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::istringstream stream(readFile(c.file));
        SgiImageReader reader(&stream);
        ASSERT_TRUE(reader.isValid());
        EXPECT_EQ(reader.getChannels(), c.channels);
        EXPECT_EQ(reader.getWidth(), kWidth);
        EXPECT_EQ(reader.getHeight(), c.height);
        const auto samples = readWith(reader);
        // The samples are interleaved by pixel and bottom row first, just as from the PNG reader,
        // so the same indexing and flip apply. Both storage forms must give identical samples.
        int wrong = 0;
        for (int row = 0; row < c.height; ++row)
            for (int x = 0; x < kWidth; ++x)
                for (int channel = 0; channel < c.channels; ++channel)
                    wrong += samples[(row * kWidth + x) * c.channels + channel] !=
                             formula(x, c.height - 1 - row, channel, 8);
        EXPECT_EQ(wrong, 0);
    }
}

/// An opener over files held in memory.
ImageOpener memoryOpener(const std::map<std::string, std::string>& files) {
    // The map is captured by value because the callers pass temporaries, which a reference would
    // outlive. A null stream stands for a name that cannot be opened.
    return [files](const std::string& name) -> std::unique_ptr<std::istream> {
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        return std::make_unique<std::istringstream>(found->second);
    };
}

TEST(LoadRgbaImage, TriesPngThenSgiUnderBothNames) {
    const std::string png = readFile("rgba8.png");
    const std::string sgi = readFile("verbatim3.rgb");
    // Picks the top-left pixel, at byte 35 * 4 = 140 of the RGBA buffer. Its channels are 11 + 53
    // * c, that is 11, 64, 117 and 170.
    const auto topLeft = [](const RgbaImage& image) {
        const auto* p = &image.pixels[static_cast<std::size_t>((kHeight - 1) * kWidth) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };

    // Both files agree in red, green and blue, so alpha tells which one was used: 170 comes from
    // the four-channel PNG, 255 is the fill for the three-channel SGI picture.
    const auto both = loadRgbaImage("flag", memoryOpener({{"flag.png", png}, {"flag.rgb", sgi}}));
    ASSERT_TRUE(both);
    EXPECT_EQ(topLeft(*both), (std::vector<int>{11, 64, 117, 170}));

    const auto onlySgi = loadRgbaImage("flag", memoryOpener({{"flag.rgb", sgi}}));
    ASSERT_TRUE(onlySgi);
    EXPECT_EQ(onlySgi->width, kWidth);
    EXPECT_EQ(onlySgi->pixels.size(), std::size_t{kWidth * kHeight * 4});
    EXPECT_EQ(topLeft(*onlySgi), (std::vector<int>{11, 64, 117, 255}));

    // The ".png" name is tried only when the plain name cannot be opened.
    EXPECT_FALSE(loadRgbaImage("flag", memoryOpener({{"flag", "not a picture"}, {"flag.png", png}})));
    EXPECT_FALSE(loadRgbaImage("flag", memoryOpener({})));
}

TEST(LoadRgbaImage, FindsImagesInTheDataDirectory) {
    std::filesystem::create_directories("media-images");
    // Overwriting lets the test run again when an interrupted run has left its copy behind.
    std::filesystem::copy_file("media-data/rgba8.png", "media-images/flag.png",
                               std::filesystem::copy_options::overwrite_existing);
    auto& variables = VariableDatabase::instance();
    variables.set("directory", "media-images", AccessLevel::Program);
    const auto image = loadRgbaImage("flag");
    // The variable is global and the directory is on disk, so both are cleared before the first
    // ASSERT. A failure there returns at once and would otherwise leave them to later tests.
    variables.unset("directory", AccessLevel::Program);
    std::filesystem::remove_all("media-images");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kWidth);
    EXPECT_FALSE(loadRgbaImage("no-such-picture"));
}

TEST(LoadRgbaImage, WidensGreyAndGreyAlpha) {
    const auto grey = loadRgbaImage("g", memoryOpener({{"g", readFile("grey8.png")}}));
    ASSERT_TRUE(grey);
    // Buffer bytes 0 to 3 are the bottom-left pixel, here 466 % 256 = 210 in red, green and blue.
    // Plain grey gets alpha 255.
    const int v = formula(0, kHeight - 1, 0, 8); // bottom-left pixel
    EXPECT_EQ((std::vector<int>(grey->pixels.begin(), grey->pixels.begin() + 4)),
              (std::vector<int>{v, v, v, 255}));
    const auto greyAlpha = loadRgbaImage("g", memoryOpener({{"g", readFile("greyalpha8.png")}}));
    ASSERT_TRUE(greyAlpha);
    // The second stored channel becomes alpha: (466 + 53) % 256 = 7.
    const int a = formula(0, kHeight - 1, 1, 8);
    EXPECT_EQ((std::vector<int>(greyAlpha->pixels.begin(), greyAlpha->pixels.begin() + 4)),
              (std::vector<int>{v, v, v, a}));
}

TEST(LoadRgbaImage, EveryTruncationFails) {
    // A PNG may lose its closing IEND chunk (12 bytes) once the image data is complete.
    const std::pair<const char*, std::size_t> files[] = {
        {"grey1.png", 12},    {"palette4.png", 12},  {"rgb16.png", 12},         {"rgba8-split.png", 12},
        {"verbatim3.rgb", 0}, {"runlength4.rgb", 0}, {"runlength-grey.rgb", 0},
    };
    // The second number is how many bytes at the end may go missing without harm. The SGI files
    // have none to spare.
    for (const auto& [name, spare] : files) {
        const std::string whole = readFile(name);
        // The whole file must load first, so that the failures below can be put down to the cut.
        ASSERT_TRUE(loadRgbaImage("x", memoryOpener({{"x", whole}}))) << name;
        // The spare count is added to the length because subtracting it from the unsigned size
        // could wrap. With 12 spare bytes, the longest cut tried ends one byte before IEND begins.
        for (std::size_t length = 0; length + spare < whole.size(); ++length)
            EXPECT_FALSE(loadRgbaImage("x", memoryOpener({{"x", whole.substr(0, length)}})))
                << name << " cut to " << length;
    }
}

// Overwrites four bytes in place, highest first, and the string must already reach that far. The
// value 4000 is stored as 00 00 0F A0.
void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

void putBigEndian16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value);
}

TEST(PngImageReader, RefusesSizesTheFileCannotHold) {
    const std::string original = readFile("rgba8.png");
    // Besides zero sizes, these aim at arithmetic. In 32 bits 0x7FFFFFFF squared times 4 wraps to
    // just 4, and 0xFFFFFFFF is -1 when taken as signed. 4000 x 4000 overflows nothing but asks
    // for 64,000,000 bytes, where the real picture has 168.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {0, 6}, {7, 0}, {0x7FFFFFFF, 0x7FFFFFFF}, {0xFFFFFFFF, 1}, {60000, 60000}, {4000, 4000},
    };
    for (const auto& [width, height] : sizes) {
        std::string forged = original;
        // The width follows the 8-byte signature and the chunk's length and type, 4 bytes each;
        // the height comes right after it.
        putBigEndian32(forged, 16, width);
        putBigEndian32(forged, 20, height);
        std::istringstream stream(forged);
        EXPECT_FALSE(PngImageReader(&stream).isValid()) << width << " x " << height;
    }
    // A chunk that claims more bytes than the file holds.
    std::string longChunk = original;
    // IHDR takes 4 + 4 + 13 + 4 = 25 bytes after the signature, so the next chunk's length is at
    // 33. A length this close to the 32-bit limit would wrap to zero if 16 were added to it.
    putBigEndian32(longChunk, 33, 0xFFFFFFF0);
    EXPECT_FALSE(loadRgbaImage("x", memoryOpener({{"x", longChunk}})));
}

/// A PNG of the test's own, from raw scanlines (each led by its filter byte).
std::string pngFile(std::uint32_t width, std::uint32_t height, int depth, int colour,
                    const std::string& scanlines, const std::string& beforeData = {}) {
    // A chunk is its data length, type, data and CRC. The CRC covers the type and data but not the
    // length.
    const auto chunk = [](const std::string& type, const std::string& data) {
        std::string out(4, '\0');
        putBigEndian32(out, 0, static_cast<std::uint32_t>(data.size()));
        out += type + data;
        const std::string body = type + data;
        const auto crc =
            crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        std::string tail(4, '\0');
        putBigEndian32(tail, 0, static_cast<std::uint32_t>(crc));
        return out + tail;
    };
    // The last three header bytes stay zero: standard compression, standard filtering and no
    // interlacing.
    std::string header(13, '\0');
    putBigEndian32(header, 0, width);
    putBigEndian32(header, 4, height);
    header[8] = static_cast<char>(depth);
    header[9] = static_cast<char>(colour);
    uLongf length = compressBound(static_cast<uLong>(scanlines.size()));
    std::string compressed(length, '\0');
    // The length goes in as the buffer's capacity and comes back as the bytes used, so the string
    // must be trimmed afterwards or padding would end up in IDAT.
    compress2(reinterpret_cast<Bytef*>(compressed.data()), &length,
              reinterpret_cast<const Bytef*>(scanlines.data()), static_cast<uLong>(scanlines.size()), 5);
    compressed.resize(length);
    // The extra bytes are inserted as they are, so a caller must supply a complete chunk with its
    // own length and CRC.
    return "\x89PNG\r\n\x1a\n" + chunk("IHDR", header) + beforeData + chunk("IDAT", compressed) +
           chunk("IEND", "");
}

TEST(PngImageReader, FailsOnBrokenImageData) {
    using namespace std::string_literals;
    // Each row is a filter byte and two grey samples. The s suffix keeps the zero bytes, at which
    // a plain literal would end.
    const std::string twoRows = "\0\x01\x02"s + "\0\x03\x04"s;
    struct Case {
        const char* what;
        std::string file;
        bool reads;
    };
    // Each failing case breaks one thing. The depth-3 rows have the right size, 6 bits in one byte
    // plus the filter byte, and so do the 4-bit RGB rows, 24 bits in three bytes. Three rows would
    // need 9 bytes where twoRows has 6.
    const Case cases[] = {
        {"two grey rows", pngFile(2, 2, 8, 0, twoRows), true},
        {"a scanline beyond the height is ignored", pngFile(2, 2, 8, 0, twoRows + "\0\x05\x06"s), true},
        {"too few rows", pngFile(2, 3, 8, 0, twoRows), false},
        {"a row cut short", pngFile(2, 2, 8, 0, twoRows.substr(0, 5)), false},
        {"filter type 5", pngFile(2, 2, 8, 0, "\x05\x01\x02"s + "\0\x03\x04"s), false},
        {"bit depth 3", pngFile(2, 2, 3, 0, "\0\x01\0\x01"s), false},
        {"RGB at 4 bits", pngFile(2, 2, 4, 2, "\0\x01\x02\x03\0\x01\x02\x03"s), false},
        {"palette without PLTE", pngFile(2, 2, 8, 3, twoRows), false},
        {"IEND before IDAT", pngFile(2, 2, 8, 0, twoRows, "\0\0\0\0IEND\0\0\0\0"s), false},
    };
    for (const auto& c : cases) {
        std::istringstream stream(c.file);
        PngImageReader reader(&stream);
        // Every case passes the header check, even the impossible depths, so it is read() that
        // must report the fault.
        ASSERT_TRUE(reader.isValid()) << c.what;
        std::vector<std::uint8_t> samples(reader.imageBytes());
        EXPECT_EQ(reader.read(samples), c.reads) << c.what;
    }
    // The first two rows of the file, bottom row first.
    std::istringstream stream(pngFile(2, 2, 8, 0, twoRows + "\0\x05\x06"s));
    PngImageReader reader(&stream);
    // The surplus row must not shift the flip: the height in the header decides which row is the
    // bottom one.
    EXPECT_EQ(readWith(reader), (std::vector<std::uint8_t>{3, 4, 1, 2}));
}

TEST(SgiImageReader, RefusesHeadersAndRowsTheFileCannotHold) {
    const std::string verbatim = readFile("verbatim3.rgb");
    const std::string runLength = readFile("runlength4.rgb");
    // Looks at the header only, whereas the next helper also decodes the rows and returns false
    // whichever step refuses.
    const auto valid = [](const std::string& bytes) {
        std::istringstream stream(bytes);
        return SgiImageReader(&stream).isValid();
    };
    const auto reads = [](const std::string& bytes) {
        std::istringstream stream(bytes);
        SgiImageReader reader(&stream);
        std::vector<std::uint8_t> samples(reader.imageBytes());
        return reader.isValid() && reader.read(samples);
    };
    // Both untouched fixtures must pass first, so that each refusal below comes from the forged
    // bytes.
    ASSERT_TRUE(valid(verbatim));
    ASSERT_TRUE(reads(runLength));

    // A header field to overwrite: its byte offset, the new value, and whether it is 16 bits wide
    // or a single byte.
    struct HeaderCase {
        const char* what;
        std::size_t at;
        std::uint16_t value;
        bool word;
    };
    // The magic number is one above the format's 474. A width of 65535 would need 65535 * 6 * 3 =
    // 1,179,630 sample bytes. The colour map field is 32 bits at 104, so writing its low half at
    // 106 makes it 1.
    const HeaderCase headers[] = {
        {"magic", 0, 475, true},
        {"two bytes per sample", 3, 2, false},
        {"dimension 4", 4, 4, true},
        {"width 0", 6, 0, true},
        {"height 0", 8, 0, true},
        {"channels 0", 10, 0, true},
        {"width beyond the file", 6, 65535, true},
        {"colour map", 106, 1, true},
        {"storage 2", 2, 2, false},
    };
    for (const auto& h : headers) {
        std::string forged = verbatim;
        if (h.word)
            putBigEndian16(forged, h.at, h.value);
        else
            forged[h.at] = static_cast<char>(h.value);
        EXPECT_FALSE(valid(forged)) << h.what;
    }
    std::string tall = runLength;
    putBigEndian16(tall, 8, 65535); // tables of 65535 x 4 rows would lie beyond the file
    EXPECT_FALSE(valid(tall));

    // Row tables: the first row's start and length, then its first run code.
    const std::size_t starts = 512, lengths = 512 + 4 * kHeight * 4;
    std::string farRow = runLength;
    putBigEndian32(farRow, starts, 0x7FFFFFF0);
    EXPECT_FALSE(reads(farRow));
    std::string longRow = runLength;
    // Added to the row's start in 32 bits, this length wraps to one less than the start, so a
    // bounds check on such a sum would let it through.
    putBigEndian32(longRow, lengths, 0xFFFFFFFF);
    EXPECT_FALSE(reads(longRow));
    std::uint32_t firstRow = 0;
    // The cast to unsigned matters where char is signed: a byte of 0x80 or more would be
    // sign-extended and set all the higher bits of the offset.
    for (int i = 0; i < 4; ++i) firstRow = (firstRow << 8) | static_cast<std::uint8_t>(runLength[starts + i]);
    std::string longRun = runLength;
    longRun[firstRow] = static_cast<char>(0x80 | 0x7F); // a literal run of 127 in a row of 7
    EXPECT_FALSE(reads(longRun));
    std::string unclosed = runLength;
    // One byte leaves room for the first run code alone, without its pixels or the zero that ends
    // a row.
    putBigEndian32(unclosed, lengths, 1); // the row ends before its closing count
    EXPECT_FALSE(reads(unclosed));
}

} // namespace
} // namespace vorlak
