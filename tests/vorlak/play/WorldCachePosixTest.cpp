// A FIFO in place of a world cache file: dating it back neither waits for a reader nor touches it,
// nor opens it.

#include "vorlak/play/WorldCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

TEST(WorldCachePosix, AFifoIsNotDatedBack) {
    const fs::path folder =
        fs::temp_directory_path() / ("vorlak-world-cache-fifo-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path fifo = folder / "t1.vwc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // Without a reader a plain open for writing waits for one; the reader opened late lets a
    // failing test end.
    auto dated = std::async(std::launch::async, [&] { return setWorldCacheFileTime(fifo); });
    const bool returned = dated.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    int reader = -1;
    if (!returned) reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_TRUE(returned) << "waited for a reader";
    EXPECT_FALSE(dated.get());
    if (reader >= 0) ::close(reader);

    // With a reader an open would succeed: the FIFO is not even opened (the system reports every
    // open of it), and it still keeps its times.
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    EXPECT_FALSE(setWorldCacheFileTime(fifo));
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 1) << "the FIFO was opened";
    ::close(watch);
    const auto accessed = worldCacheFileAccessTime(fifo);
    ASSERT_TRUE(accessed);
    EXPECT_GT(*accessed, 0) << "not dated back to 1900";
    ::close(reader);
    fs::remove_all(folder);
}

} // namespace
} // namespace vorlak
