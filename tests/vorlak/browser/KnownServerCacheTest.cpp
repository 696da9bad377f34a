// The server list cache: its items' ages and order, and its file across a save and a load.

#include "vorlak/browser/KnownServerCache.h"

#include "network/ServerLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

// Checks how cached servers are aged, ranked, keyed and kept in a file. serverItem builds an entry
// as a live server would give it, and agedItem turns one into a cached entry by setting its time
// back from the current time. The file tests work in a folder of their own and read the result
// through keysAfterReload or a second cache, so that they see what reached the disk. A save uses
// up the count of stored servers, so the order of stores and saves within a test matters.
ServerListItem serverItem(const std::string& name, int port, int players = 0) {
    ServerListItem item;
    item.name = name;
    item.description = name;
    item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(port));
    item.ping.maxPlayers = 50;
    item.ping.rogueMax = 50;
    item.ping.rogueCount = static_cast<std::uint8_t>(players);
    return item;
}

/// An item stored the given number of seconds ago.
ServerListItem agedItem(const std::string& name, std::int64_t ageSeconds, int players = 0) {
    ServerListItem item = serverItem(name, 5154, players);
    item.cached = true;
    // The subtraction is done in 64 bits and only its result is narrowed to the unsigned 32 bits
    // of the stored time.
    item.updateTime = static_cast<std::uint32_t>(ServerListItem::currentTime() - ageSeconds);
    return item;
}

// Gives each test a folder named after it, so tests of different names do not meet in the same
// files. Only the paths are set here: neither the folder nor its cache subfolder is created, so
// saveTo has to make them.
class CacheFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("vorlak-cache-") + info->name());
        // Clears what a run that ended before TearDown may have left behind.
        fs::remove_all(folder);
        file = folder / "cache" / "servers.vks";
    }
    void TearDown() override { fs::remove_all(folder); }

    // Loads into a new cache, so an entry still in the test's memory cannot hide one missing from
    // the file. The keys come in the cache's iteration order, which the expected lists must
    // follow.
    std::vector<std::string> keysAfterReload() const {
        KnownServerCache loaded;
        loaded.loadFrom(file);
        std::vector<std::string> keys;
        for (const auto& entry : loaded) keys.push_back(entry.first);
        return keys;
    }

    fs::path folder;
    fs::path file;
};

TEST(ServerListItem, AgeTextPicksItsRowByMinutes) {
    // A fixed time keeps the texts independent of the clock.
    const std::int64_t now = 2000000000;
    struct Case {
        std::int64_t ageSeconds;
        const char* text;
    };
    // The row is chosen by whole minutes: 90 seconds are 1 minute, 61 minutes show as 1.0 hrs, and
    // 1440 minutes as 1.0 days. 142560 minutes are 99 days, where the text has six decimals.
    const Case cases[] = {
        {0, "0   secs"},
        {90, "1   mins"},
        {61 * 60, "1.0 hrs"},
        {1440 * 60, "1.0 days"},
        {142560LL * 60, "99.000000 days"},
    };
    for (const Case& c : cases) {
        ServerListItem item;
        item.updateTime = static_cast<std::uint32_t>(now - c.ageSeconds);
        EXPECT_EQ(item.ageText(now), c.text) << c.ageSeconds;
    }
}

TEST(ServerListItem, TimesPast2038KeepTheirBytesAndAge) {
    // 0x90000000 seconds is in 2046: more than a signed 32-bit count holds.
    ServerListItem item = serverItem("h", 5154);
    item.updateTime = 0x90000000u;
    std::ostringstream out;
    item.writeRecord(out);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), ServerListItem::kRecordSize);
    // The time fills the last four bytes of the record, highest byte first: 90 00 00 00.
    EXPECT_EQ(static_cast<unsigned char>(bytes[ServerListItem::kRecordSize - 4]), 0x90);
    EXPECT_EQ(bytes.substr(ServerListItem::kRecordSize - 3), std::string(3, '\0'));

    std::istringstream in(bytes);
    ServerListItem read;
    ASSERT_TRUE(read.readRecord(in));
    EXPECT_EQ(read.updateTime, 0x90000000u);
    // serverItem does not mark its item as cached; reading the record does.
    EXPECT_TRUE(read.cached);
    // Taken as signed, the stored time would be 2^32 too low and the age 4294967416 seconds
    // instead of 120.
    EXPECT_EQ(read.ageInSeconds(0x90000000LL + 120), 120);
    EXPECT_EQ(read.ageInMinutes(0x90000000LL + 120), 2);
}

TEST(ServerListItem, LiveServersComeFirstThenMorePlayersThenNewer) {
    // Both have five players, so the age alone decides.
    const ServerListItem newer = agedItem("a", 10 * 60, 5);
    const ServerListItem older = agedItem("b", 20 * 60, 5);
    EXPECT_TRUE(older.ranksBelow(newer));
    EXPECT_FALSE(newer.ranksBelow(older));

    ServerListItem empty = serverItem("live", 5154, 0);
    const ServerListItem crowded = agedItem("c", 60, 40);
    // Being live is weighed before the player count: an empty live server stays above a cached one
    // with 40 players.
    EXPECT_FALSE(empty.ranksBelow(crowded));
    EXPECT_TRUE(crowded.ranksBelow(empty));

    ServerListItem busy = serverItem("busy", 5154, 3);
    EXPECT_TRUE(empty.ranksBelow(busy));
    // More players than the server admits count as its maximum.
    busy.ping.maxPlayers = 2;
    busy.ping.rogueCount = 9;
    EXPECT_EQ(busy.playerCountKey(), 2);
}

TEST(ServerListItem, OnlyPlainHostNamesMayBeJoined) {
    EXPECT_TRUE(isUsableHostName("games.example-1.org"));
    EXPECT_TRUE(isUsableHostName("10.0.0.1"));
    EXPECT_TRUE(isUsableHostName("my_host"));
    EXPECT_TRUE(isUsableHostName(std::string(79, 'h')));
    // 79 characters are the longest name accepted.
    EXPECT_FALSE(isUsableHostName(std::string(80, 'h')));
    EXPECT_FALSE(isUsableHostName(""));
    EXPECT_FALSE(isUsableHostName("host name"));
    EXPECT_FALSE(isUsableHostName("host;rm"));
    // The hex escape ends at '[', which is no hex digit, so the string holds the escape control
    // character followed by "[1m".
    EXPECT_FALSE(isUsableHostName("h\x1b[1m"));
}

TEST(KnownServerCache, StoreFilesUnderNameAndPortAndCountsIt) {
    KnownServerCache cache;
    cache.store(serverItem("host", 5154, 2));
    cache.store(serverItem("host", 5155, 1));
    cache.store(serverItem("host", 5155, 4));
    ASSERT_EQ(cache.size(), 2u);
    // Counts calls to store, not entries: the third call replaces host:5155, leaving two entries
    // but a count of 3.
    EXPECT_EQ(cache.getAddedCount(), 3);
    const auto entry = cache.find("host:5155");
    ASSERT_NE(entry, cache.end());
    EXPECT_TRUE(entry->second.cached);
    EXPECT_EQ(entry->second.ping.rogueCount, 4);
    // Allows for the clock moving on by a second between the store and this check.
    EXPECT_LE(entry->second.ageInSeconds(), 1);
    // insert keeps what a key already holds.
    cache.insert("host:5154", serverItem("other", 1));
    EXPECT_EQ(cache.find("host:5154")->second.name, "host");

    EXPECT_TRUE(cache.clear());
    // clear reports whether there was anything to remove, and leaves the added count alone.
    EXPECT_FALSE(cache.clear());
    EXPECT_EQ(cache.getAddedCount(), 3);
}

TEST_F(CacheFileTest, ASavedCacheLoadsBackWithFreshCountsKeptAndOldOnesCleared) {
    KnownServerCache cache;
    cache.insert("fresh:5154", agedItem("fresh", 30 * 60, 7));
    cache.insert("stale:5154", agedItem("stale", 31 * 60, 7));
    // This key is longer than the file keeps; it comes back as its first 200 characters.
    cache.insert(std::string(250, 'k'), agedItem("long", 60, 1));
    cache.saveTo(file);
    // The file is nothing but entries of one fixed size, with no header.
    EXPECT_EQ(fs::file_size(file), 3 * (KnownServerCache::kKeyFieldSize + ServerListItem::kRecordSize));

    KnownServerCache loaded;
    loaded.loadFrom(file);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded.find("fresh:5154")->second.ping.rogueCount, 7);
    // Counts survive at 30 minutes and are cleared at 31, while the maxima such as rogueMax stay.
    EXPECT_EQ(loaded.find("stale:5154")->second.ping.rogueCount, 0);
    EXPECT_EQ(loaded.find("stale:5154")->second.ping.rogueMax, 50);
    EXPECT_NE(loaded.find(std::string(200, 'k')), loaded.end());
    EXPECT_TRUE(loaded.find("fresh:5154")->second.cached);
}

TEST_F(CacheFileTest, ACutOrForeignEntryEndsTheLoadAndABadNameIsSkipped) {
    KnownServerCache cache;
    cache.insert("a:5154", agedItem("a", 60));
    cache.insert("b:5154", agedItem("bad name;", 60));
    cache.insert("c:5154", agedItem("c", 60));
    cache.insert("d:5154", agedItem("d", 60));
    cache.saveTo(file);
    const auto entrySize = KnownServerCache::kKeyFieldSize + ServerListItem::kRecordSize;
    // Takes one byte from the end, so the entry for d is incomplete and dropped. The entry for b
    // is whole, but its name has a blank and a semicolon, so it is passed over and the load goes
    // on to c.
    fs::resize_file(file, 4 * entrySize - 1);
    EXPECT_EQ(keysAfterReload(), (std::vector<std::string>{"a:5154", "c:5154"}));

    // An entry of another protocol version ends the load too.
    {
        // in together with out opens the file without emptying it. The enclosing block closes the
        // stream, so the changed byte is written before the reload.
        std::fstream patch(file, std::ios::in | std::ios::out | std::ios::binary);
        // Skips the whole first entry, then the second one's key and two text fields, so the byte
        // changed lies in b's record. A bad name there cost only b; a wrong version costs c as
        // well.
        patch.seekp(static_cast<std::streamoff>(entrySize + KnownServerCache::kKeyFieldSize +
                                                2 * ServerListItem::kTextFieldSize + 4 + 6));
        patch.put('X');
    }
    EXPECT_EQ(keysAfterReload(), (std::vector<std::string>{"a:5154"}));

    KnownServerCache missing;
    missing.insert("kept:5154", agedItem("kept", 0));
    missing.loadFrom(folder / "nothing-here.vks");
    // A file that cannot be opened leaves the entries already in memory in place.
    EXPECT_EQ(missing.size(), 1u);
}

TEST_F(CacheFileTest, ASaveDropsNoMoreStaleEntriesThanServersWereStored) {
    // 43201 minutes is one minute more than 30 days of 1440 minutes.
    constexpr std::int64_t kMonth = 43201 * 60;
    KnownServerCache cache;
    for (const char* name : {"s1", "s2", "s3", "s4", "s5"})
        cache.insert(std::string(name) + ":5154", agedItem(name, kMonth));
    cache.insert("young:5154", agedItem("young", 60));
    cache.saveTo(file);
    EXPECT_EQ(keysAfterReload().size(), 6u) << "a run that stored nothing drops nothing";

    // Raises the count without adding entries. With a count of 3 the save may drop three of the
    // five stale entries, s1 to s3; s4 and s5 stay although they are just as old.
    for (int i = 0; i < 3; ++i) cache.incAddedCount();
    cache.saveTo(file);
    EXPECT_EQ(keysAfterReload(), (std::vector<std::string>{"s4:5154", "s5:5154", "young:5154"}));
    EXPECT_EQ(cache.size(), 6u) << "dropped entries stay in memory";
    // The save resets the count, so the same three stores cannot pay for further drops in the next
    // save.
    EXPECT_EQ(cache.getAddedCount(), 0);
}

TEST(KnownServerCache, TheFileIsNamedAfterTheServerVersion) {
    // With the version in its name, each server version has a cache file of its own.
    EXPECT_EQ(KnownServerCache::fileName().filename().string(),
              std::string(serverVersionString()) + "Servers.vks");
    EXPECT_EQ(KnownServerCache::fileName().parent_path().filename().string(), "cache");
}

} // namespace
} // namespace vorlak
