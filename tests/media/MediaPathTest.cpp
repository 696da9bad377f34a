/*
 * Pins down how sound names become file paths, which candidates are tried and in what order, and
 * how media numbers change byte order. The path checks compare plain strings; the search is driven
 * by a callback that stands in for the disk and records each path it is asked for.
 */
#include "media/MediaPath.h"
#include "media/MediaStream.h"
#include "media/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorlak {
namespace {

TEST(MediaPath, JoinsAndSwapsExtensions) {
    EXPECT_EQ(joinPath("", "a.wav"), "a.wav");
    // A name that starts with a slash is absolute and drops the directory.
    EXPECT_EQ(joinPath("data", "/x/a"), "/x/a");
    EXPECT_EQ(joinPath("data", "fire"), "data/fire");

    // The result is the index of the last dot in the file name, with 0 for no extension. Dots in
    // directories and a leading dot do not count.
    const std::pair<const char*, std::size_t> starts[] = {
        {"fire", 0}, {"fire.wav", 4}, {"../data/fire", 0}, {".wav", 0}, {"a.b.c", 3}, {"", 0},
    };
    for (const auto& [name, start] : starts) EXPECT_EQ(extensionStart(name), start) << name;

    EXPECT_EQ(swapSuffix("fire", "wav"), "fire.wav");
    EXPECT_EQ(swapSuffix("fire.au", "wav"), "fire.wav");
    EXPECT_EQ(swapSuffix("data/x.y/fire", "wav"), "data/x.y/fire.wav");
}

TEST(MediaPath, LooksForSoundsInOrder) {
    const std::vector<std::string> expected{
        "mydata/fire",   "fire",         "mydata/fire.wav",  "fire.wav",        "data/fire",
        "data/fire.wav", "../data/fire", "../data/fire.wav", "../../data/fire", "../../data/fire.wav"};
    EXPECT_EQ(soundSearchPaths("fire", "mydata"), expected);

    std::vector<std::string> tried;
    const auto sound =
        findAndReadSound("fire", "mydata", [&](const std::string& path) -> std::optional<SoundSamples> {
            tried.push_back(path);
            if (path != "data/fire.wav") return std::nullopt;
            return SoundSamples{{1, 2}, 1, 22050};
        });
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frameCount, 1);
    // The sixth candidate succeeds, so the last four must never be tried.
    EXPECT_EQ(tried, std::vector<std::string>(expected.begin(), expected.begin() + 6));
}

TEST(MediaStream, ConvertsByteOrderInPlace) {
    const std::uint8_t bytes[4] = {0x12, 0x34, 0x56, 0x78};
    std::uint16_t half = 0;
    std::uint32_t word = 0;
    std::memcpy(&half, bytes, 2);
    EXPECT_EQ(MediaStream::fromBigEndian16(half), 0x1234);
    EXPECT_EQ(half, 0x1234);
    // The bytes are copied in again because each conversion overwrites its argument. Starting from
    // bytes keeps the expected values the same on any machine.
    std::memcpy(&half, bytes, 2);
    EXPECT_EQ(MediaStream::fromLittleEndian16(half), 0x3412);
    std::memcpy(&word, bytes, 4);
    EXPECT_EQ(MediaStream::fromBigEndian32(word), 0x12345678u);
    std::memcpy(&word, bytes, 4);
    EXPECT_EQ(MediaStream::fromLittleEndian32(word), 0x78563412u);
    EXPECT_EQ(word, 0x78563412u);
}

} // namespace
} // namespace vorlak
