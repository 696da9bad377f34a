/*
 * Feeds small hand-built WAVE images to readSoundFile and checks both the samples it returns and
 * the text it prints to stderr. The helpers nest: little-endian numbers go into format and data
 * bodies, bodies into tagged chunks, and chunks into the RIFF wrapper. The finished bytes pass
 * through a real file, because the reader takes a path. That file has one fixed name and is
 * removed after each read, so the reads must follow one another.
 */
#include "media/WavReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace vorlak {
namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

std::string little16(std::uint16_t value) {
    // Low byte first, so 0x0102 gives 02 01. The braces build the string from a list of
    // characters, which keeps zero bytes and makes the result two bytes long for every value.
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}
std::string little32(std::uint32_t value) {
    return little16(static_cast<std::uint16_t>(value)) + little16(value >> 16);
}

// The length is given apart from the body so that a case can claim more bytes than follow. No pad
// byte is added after an odd body; the caller appends it where the layout needs one.
std::string chunk(const std::string& tag, const std::string& body, std::uint32_t length) {
    return tag + little32(length) + body;
}
std::string chunk(const std::string& tag, const std::string& body) {
    return chunk(tag, body, static_cast<std::uint32_t>(body.size()));
}

std::string formatBody(int channels, int bits, std::uint16_t code = 1, const std::string& extra = {}) {
    // Bytes in one frame over all channels: 3 channels of 16 bits give 6, and the byte rate
    // written below becomes 22050 * 6 = 132300. With no extra the body is 16 bytes long.
    const int blockAlign = channels * bits / 8;
    return little16(code) + little16(static_cast<std::uint16_t>(channels)) + little32(22050) +
           little32(22050 * static_cast<std::uint32_t>(blockAlign)) +
           little16(static_cast<std::uint16_t>(blockAlign)) + little16(static_cast<std::uint16_t>(bits)) +
           extra;
}

// The RIFF length covers the four bytes of "WAVE" and the chunks, but not the tag and length
// before them.
std::string wave(const std::string& chunks) { return "RIFF" + little32(4 + chunks.size()) + "WAVE" + chunks; }

std::string samples16(std::initializer_list<int> values) {
    std::string out;
    // The cast wraps negative samples to two's complement: -7 becomes 0xFFF9 and is stored as F9
    // FF.
    for (const int v : values) out += little16(static_cast<std::uint16_t>(v));
    return out;
}

/// Writes the bytes to a file of the test's own and reads it, catching what is printed.
struct Outcome {
    std::optional<SoundSamples> sound;
    std::string printed;
};

Outcome readBytes(const std::string& bytes) {
    const std::string path = "media-wav-test.wav";
    {
        // The inner scope closes the stream, so the bytes are flushed to the file before the
        // reader opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    CaptureStderr();
    // The text can be fetched only after the read has run, so it starts empty here and is filled
    // in by the next statement.
    Outcome outcome{readSoundFile(path), {}};
    outcome.printed = GetCapturedStderr();
    std::remove(path.c_str());
    return outcome;
}

std::vector<float> values(const Outcome& outcome) {
    // A refused sound gives an empty list, so a comparison fails with a message instead of reading
    // an empty optional.
    return outcome.sound ? outcome.sound->frames : std::vector<float>{};
}

TEST(WavReader, ConvertsSamplesToStereoOnTheSixteenBitScale) {
    // Eight-bit samples are unsigned with 128 as silence: 0xFF becomes (255 - 128) * 256 = 32512
    // and 0 becomes -32768. Each mono sample is doubled for left and right, so 4 frames give 8
    // values. The explicit length 4 keeps the two NUL bytes in the string.
    const auto mono8 =
        readBytes(wave(chunk("fmt ", formatBody(1, 8)) + chunk("data", std::string("\x80\xff\0\0", 4))));
    ASSERT_TRUE(mono8.sound);
    EXPECT_EQ(mono8.sound->frameCount, 4);
    EXPECT_EQ(mono8.sound->rate, 22050);
    EXPECT_EQ(values(mono8), (std::vector<float>{0, 0, 32512, 32512, -32768, -32768, -32768, -32768}));

    const auto stereo16 =
        readBytes(wave(chunk("fmt ", formatBody(2, 16)) + chunk("data", samples16({-1, 300}))));
    EXPECT_EQ(values(stereo16), (std::vector<float>{-1, 300}));

    // 32-bit samples are divided by 65536: 0x7FFF0000 gives 32767, and 0xFFFF8000, which is
    // -32768, gives -0.5. The fraction survives because frames are held as floats.
    const auto stereo32 = readBytes(
        wave(chunk("fmt ", formatBody(2, 32)) + chunk("data", little32(0x7FFF0000) + little32(0xFFFF8000))));
    EXPECT_EQ(values(stereo32), (std::vector<float>{32767, -0.5f}));

    // Of more than two channels the first two play.
    const auto three =
        readBytes(wave(chunk("fmt ", formatBody(3, 16)) + chunk("data", samples16({1, 2, 3, 4, 5, 6}))));
    EXPECT_EQ(values(three), (std::vector<float>{1, 2, 4, 5}));
    EXPECT_EQ(mono8.printed + stereo16.printed + stereo32.printed + three.printed, "");
}

TEST(WavReader, SkipsChunksAndTheirPadBytes) {
    const std::string data = chunk("data", samples16({7, -7}));
    // Each layout puts something different before the same two samples. A pad byte after an odd
    // chunk is not counted in that chunk's length, so a reader that failed to skip it would take
    // the NUL and "dat" for the next tag.
    const Outcome cases[] = {
        readBytes(wave(chunk("fmt ", formatBody(2, 16)) + chunk("LIST", "INFOabcd") + data)),
        readBytes(wave(chunk("fmt ", formatBody(2, 16, 1, little16(0))) + data)), // an 18-byte format
        readBytes(
            wave(chunk("fmt ", formatBody(2, 16)) + chunk("odd ", "xyz") + std::string(1, '\0') + data)),
        readBytes(wave(chunk("fmt ", formatBody(2, 16, 1, "g")) + std::string(1, '\0') + data)),
        // The extensible format with a PCM sub-format.
        readBytes(wave(chunk("fmt ", formatBody(2, 16, 0xFFFE,
                                                little16(22) + little16(16) + little32(3) + little16(1) +
                                                    std::string(14, 'g'))) +
                       data)),
    };
    for (const auto& outcome : cases) {
        EXPECT_EQ(values(outcome), (std::vector<float>{7, -7}));
        EXPECT_EQ(outcome.printed, "");
    }
}

TEST(WavReader, RefusesWhatItCannotPlay) {
    const std::string fmt16 = chunk("fmt ", formatBody(1, 16));
    // The printed text is compared whole, so an extra or missing line fails the case as well.
    struct Case {
        const char* what;
        std::string bytes;
        const char* printed;
    };
    // The cases follow the reader's path from the RIFF header to the format and then the data.
    // Where two lines are expected, a failed inner step prints first and the step that needed it
    // prints next. In "format cut" the chunk claims 16 bytes but holds 6, so the code and channel
    // count are read and the four-byte rate is not. The last five are refused in silence, for
    // their format or for having no frames.
    const Case cases[] = {
        {"empty", "", "Failed to read tag\n"},
        {"no length", "RIFF\x01", "Failed to read length\n"},
        {"not RIFF", "RIFX" + little32(4) + "WAVE", "File isn't a RIFF file\n"},
        {"not WAVE", "RIFF" + little32(4) + "AVI ", "File isn't a proper WAVE file\n"},
        {"no format", wave(chunk("data", "ab")), "Failed to read tag\nCouldn't find format in WAVE\n"},
        {"short format", wave(chunk("fmt ", formatBody(1, 16).substr(0, 14))),
         "Chunk size not large enough\n"},
        {"format cut", wave(chunk("fmt ", formatBody(1, 16).substr(0, 6), 16)), "Couldn't read speed\n"},
        {"no data", wave(fmt16), "Failed to read tag\nFailed to find the the data in WAVE\n"},
        {"huge chunk before data", wave(fmt16 + chunk("LIST", "", 0xFFFFFFF0) + chunk("data", "ab")),
         "Failed to find the the data in WAVE\n"},
        {"data beyond the file", wave(fmt16 + chunk("data", "abcd", 0x7FFFFFF0)),
         "Failed to read sound data\nFailed to read the wav data\n"},
        {"more frames than a sound holds",
         wave(chunk("fmt ", formatBody(1, 8)) + chunk("data", "abcd", 0xFFFFFFF0)),
         "Failed to read sound data\nFailed to read the wav data\n"},
        {"24 bits", wave(chunk("fmt ", formatBody(1, 24)) + chunk("data", "abc")), ""},
        {"compressed", wave(chunk("fmt ", formatBody(1, 16, 2)) + chunk("data", "abcd")), ""},
        {"floats", wave(chunk("fmt ", formatBody(1, 32, 3)) + chunk("data", "abcd")), ""},
        {"no channels", wave(chunk("fmt ", formatBody(0, 16)) + chunk("data", "abcd")), ""},
        {"no frames", wave(fmt16 + chunk("data", "")), ""},
    };
    for (const auto& c : cases) {
        const auto outcome = readBytes(c.bytes);
        // The label names the failing case, since the loop goes on after a failed EXPECT.
        EXPECT_FALSE(outcome.sound) << c.what;
        EXPECT_EQ(outcome.printed, c.printed) << c.what;
    }
}

TEST(WavReader, MissingFileSaysNothing) {
    CaptureStderr();
    // A file that cannot be opened is refused without a word, while one that opens but is empty
    // prints "Failed to read tag".
    EXPECT_FALSE(readSoundFile("no-such-sound.wav"));
    EXPECT_EQ(GetCapturedStderr(), "");
}

} // namespace
} // namespace vorlak
