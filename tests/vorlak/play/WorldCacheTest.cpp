/*
 * Checks how a downloaded world is put together from chunks, stored in a cache folder and thrown
 * out again when the folder grows too large. Some tests work on values alone; the folder tests
 * drive the same pruning through real files in a temporary folder that is removed afterwards. One
 * rule holds for both: the file with the oldest access time goes first, and pruning goes on until
 * the total is below the limit, not merely equal to it.
 */
#include "vorlak/play/WorldCache.h"

#include "base/Random.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vorlak {
namespace {

std::vector<std::uint8_t> bytes(std::size_t count, std::uint8_t value = 7) {
    return std::vector<std::uint8_t>(count, value);
}

TEST(WorldCacheTest, OnlyPlainHashesNameCacheFiles) {
    struct Case {
        std::string_view hash;
        bool usable;
    };
    const std::string longest(64, 'a');
    const std::string tooLong(65, 'a');
    // A hash of 64 characters is accepted and one of 65 refused. The last case states its length
    // of 3 because a view made from the bare literal would stop at the zero byte and test just
    // "a".
    for (const Case& c :
         {Case{"0123456789abcdef", true}, Case{"t0123456789abcdef", true}, Case{longest, true},
          Case{"", false}, Case{tooLong, false}, Case{"../../etc/passwd", false}, Case{"a/b", false},
          Case{"a\\b", false}, Case{"C:x", false}, Case{"ab.vwc", false}, Case{"a b", false},
          Case{std::string_view("a\0b", 3), false}})
        EXPECT_EQ(isUsableWorldHash(c.hash), c.usable) << c.hash;
    EXPECT_TRUE(isTemporaryWorldHash("t00"));
    EXPECT_FALSE(isTemporaryWorldHash("a00"));
}

TEST(WorldCacheTest, DownloadTakesChunksThatAddUpToTheAnnouncedTotal) {
    WorldDownload download;
    const auto first = bytes(10, 1);
    const auto second = bytes(5, 2);
    // The first argument is what is still to come after this chunk, so the first chunk fixes the
    // total: 10 bytes here and 5 remaining make 15. The second chunk brings those 5 with 0
    // remaining.
    ASSERT_TRUE(download.addChunk(5, first));
    EXPECT_FALSE(download.isComplete());
    EXPECT_EQ(download.offset(), 10u);
    ASSERT_TRUE(download.addChunk(0, second));
    ASSERT_TRUE(download.isComplete());
    const auto data = download.take();
    ASSERT_EQ(data.size(), 15u);
    EXPECT_EQ(data[9], 1);
    EXPECT_EQ(data[10], 2);

    WorldDownload whole;
    EXPECT_TRUE(whole.addChunk(0, first));
    EXPECT_TRUE(whole.isComplete());
}

TEST(WorldCacheTest, DownloadFailsOnRepliesThatDoNotAddUp) {
    struct Step {
        std::uint32_t remaining;
        std::size_t chunk;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // After {5, 10} the total is 15 and later chunks are held to it: 6 more bytes reach 16, 3 more
    // with 0 remaining end at 13, and 3 more with 4 remaining promise 17.
    const std::vector<Case> cases{
        {"an empty chunk while more is to come", {{10, 0}}},
        {"an empty world", {{0, 0}}},
        {"a total beyond any world", {{WorldDownload::kMaxWorldSize, 1}}},
        {"a chunk past the total", {{5, 10}, {0, 6}}},
        {"an early end", {{5, 10}, {0, 3}}},
        {"more to come than announced", {{5, 10}, {4, 3}}},
        {"an empty later chunk", {{5, 10}, {5, 0}}},
    };
    for (const Case& c : cases) {
        WorldDownload download;
        bool accepted = true;
        // Only the answer to the last step is kept, so the step that is refused has to be the last
        // of its case.
        for (const Step& step : c.steps) accepted = download.addChunk(step.remaining, bytes(step.chunk));
        EXPECT_FALSE(accepted) << c.what;
        EXPECT_TRUE(download.hasFailed()) << c.what;
        EXPECT_FALSE(download.isComplete()) << c.what;
        EXPECT_FALSE(download.addChunk(0, bytes(1))) << c.what << ": a failed download stays failed";
    }
}

TEST(WorldCacheTest, PruningRemovesTheLeastRecentlyUsedUntilTheRestFits) {
    // Each entry is a name, a size and an access time; the answer lists indices in order of
    // removal. Without b (time 10) 120000 bytes are left, still too many for the default limit;
    // without c (time 20) 60000 are left, which fit.
    const std::vector<CacheFileInfo> three{{"a.vwc", 60000, 30}, {"b.vwc", 60000, 10}, {"c.vwc", 60000, 20}};
    EXPECT_EQ(choosePrunedFiles(three, kDefaultWorldCacheLimit), (std::vector<std::size_t>{1, 2}));
    // Limit 0 empties the cache; a total equal to the limit still loses one file.
    EXPECT_EQ(choosePrunedFiles(three, 0), (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(choosePrunedFiles(three, 180000), (std::vector<std::size_t>{1}));
    EXPECT_TRUE(choosePrunedFiles(three, 180001).empty());
    // Of equal times the first listed goes first.
    const std::vector<CacheFileInfo> tie{{"x.vwc", 100, 5}, {"y.vwc", 100, 5}};
    EXPECT_EQ(choosePrunedFiles(tie, 150), (std::vector<std::size_t>{0}));
}

class WorldCacheFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vorlak-world-cache-" + std::to_string(randomValue()) + std::to_string(randomValue()));
        // The folder is only named and cleared here. storeCachedWorld creates it on the first
        // store; a test that writes files by hand must create it first.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(WorldCacheFolderTest, StoredWorldsReadBackAndTemporaryOnesAreDatedBack) {
    const auto world = bytes(300, 9);
    const auto path = folder / "abc.vwc";
    ASSERT_TRUE(storeCachedWorld(path, world, false));
    EXPECT_EQ(readCachedWorld(path), world);
    EXPECT_FALSE(readCachedWorld(folder / "missing.vwc"));
    EXPECT_FALSE(readCachedWorld(folder)) << "a folder is no cache file";

    const auto temporary = folder / "t1.vwc";
    ASSERT_TRUE(storeCachedWorld(temporary, world, true));
    const auto kept = worldCacheFileAccessTime(path);
    const auto dated = worldCacheFileAccessTime(temporary);
    ASSERT_TRUE(kept && dated);
    EXPECT_LT(*dated, 0) << "1900 is before 1970";
    EXPECT_LT(*dated, *kept);

    // The temporary world goes first; a file of another kind stays.
    std::ofstream(folder / "other.txt") << std::string(500, 'x');
    // The two worlds hold 600 bytes, and 300 are left without the temporary one. The 500 bytes of
    // the text file must not count, or the total would stay at 800 and the other world would go
    // too.
    pruneWorldCacheFolder(folder, 400);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(folder / "other.txt"));
    pruneWorldCacheFolder(folder, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    pruneWorldCacheFolder(folder, 0);
}

TEST_F(WorldCacheFolderTest, AFileLargerThanADownloadMayBeIsNotCached) {
    // Sparse files, cheap to make: the largest world a download takes is read, one byte more is
    // not.
    std::filesystem::create_directories(folder);
    struct Case {
        std::uintmax_t size;
        bool cached;
    };
    for (const Case& c :
         {Case{WorldDownload::kMaxWorldSize, true}, Case{WorldDownload::kMaxWorldSize + 1u, false}}) {
        SCOPED_TRACE(c.size);
        const auto path = folder / "big.vwc";
        // Makes an empty file, or empties the one of the round before, since resize_file needs a
        // file that exists. The braces matter: with parentheses the line would declare a variable
        // named path.
        std::ofstream{path};
        std::filesystem::resize_file(path, c.size);
        const auto world = readCachedWorld(path);
        EXPECT_EQ(world.has_value(), c.cached);
        if (world) {
            EXPECT_EQ(world->size(), c.size);
        }
    }
}

TEST_F(WorldCacheFolderTest, PruningAFolderRemovesTheLeastRecentlyUsedUntilTheRestFits) {
    // Three worlds of 60000 bytes against the default limit: the one dated back goes first, then
    // one of the two others, and one is kept.
    const auto world = bytes(60000);
    ASSERT_TRUE(storeCachedWorld(folder / "aaa.vwc", world, false));
    ASSERT_TRUE(storeCachedWorld(folder / "bbb.vwc", world, false));
    ASSERT_TRUE(storeCachedWorld(folder / "ccc.vwc", world, false));
    ASSERT_TRUE(setWorldCacheFileTime(folder / "bbb.vwc"));
    pruneWorldCacheFolder(folder, kDefaultWorldCacheLimit);
    EXPECT_FALSE(std::filesystem::exists(folder / "bbb.vwc"));
    // The access times of the other two may be equal, so the test counts what is left and does not
    // name it.
    EXPECT_EQ(listWorldCacheFiles(folder).size(), 1u);

    // Below the limit nothing goes; at limit 0 everything does.
    pruneWorldCacheFolder(folder, 60001);
    EXPECT_EQ(listWorldCacheFiles(folder).size(), 1u);
    pruneWorldCacheFolder(folder, 0);
    EXPECT_TRUE(listWorldCacheFiles(folder).empty());
}

TEST(WorldCacheTest, PruningPassesOverAFileThatStaysAndTriesEachOnce) {
    const std::vector<CacheFileInfo> files{{"a.vwc", 60000, 10}, {"b.vwc", 60000, 20}, {"c.vwc", 60000, 30}};
    std::vector<std::filesystem::path> tried;
    // Builds a remover that notes each path it is given and reports failure for one of them. That
    // path is captured by value because the returned function outlives the call that made it.
    const auto refusing = [&](const std::filesystem::path& stays) {
        return [&tried, stays](const std::filesystem::path& path) {
            tried.push_back(path);
            return path != stays;
        };
    };
    // The oldest stays: the next two go in its place.
    EXPECT_EQ(pruneWorldCacheFiles(files, 100000, refusing("a.vwc")),
              (std::vector<std::filesystem::path>{"b.vwc", "c.vwc"}));
    // The refused file frees nothing: 180000 bytes are left after a, 120000 after b and 60000
    // after c, which is below 100000. The returned list names removed files only, so a is missing
    // there.
    EXPECT_EQ(tried, (std::vector<std::filesystem::path>{"a.vwc", "b.vwc", "c.vwc"}));

    // Nothing can be removed: each file is tried once and pruning ends.
    tried.clear();
    EXPECT_TRUE(pruneWorldCacheFiles(files, 0, [&](const std::filesystem::path& path) {
                    tried.push_back(path);
                    return false;
                }).empty());
    EXPECT_EQ(tried.size(), 3u);
}

} // namespace
} // namespace vorlak
