// Names that stand for no regular file on POSIX systems: a FIFO, with or without a process at its
// other end, and a device. Opening one must neither wait nor succeed; a link to a regular file is
// followed.

#include "base/RegularFile.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// Whether the open returned within two seconds. One that waits on a FIFO is let go by opening
/// the FIFO's other end, so that a failing test still ends.
bool returnsAtOnce(const std::function<bool()>& open, const fs::path& fifo, bool& opened) {
    auto result = std::async(std::launch::async, open);
    if (result.wait_for(2s) == std::future_status::ready) {
        opened = result.get();
        return true;
    }
    // Held open for a moment, so that a reader that got in also gets to the end of the data.
    std::signal(SIGPIPE, SIG_IGN);
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    result.wait_for(1s);
    if (other >= 0) ::close(other);
    opened = result.get();
    return false;
}

TEST(RegularFilePosix, AFifoOrADeviceNeitherWaitsNorOpens) {
    const fs::path folder = fs::temp_directory_path() / ("vorlak-regular-posix-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path fifo = folder / "helvbr.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, folder / "link-to-fifo");

    // A reader at the other end: the writer's open would succeed, and still refuses.
    const fs::path heldFifo = folder / "held.vks";
    ASSERT_EQ(mkfifo(heldFifo.c_str(), 0600), 0);
    const int reader = ::open(heldFifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    for (const fs::path& path : {fifo, folder / "link-to-fifo", heldFifo, fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        bool opened = true;
        std::ifstream in;
        std::error_code reason;
        EXPECT_TRUE(returnsAtOnce([&] { return openRegularFile(in, path, std::ios::binary, &reason); }, path,
                                  opened));
        EXPECT_FALSE(opened);
        EXPECT_EQ(reason, notRegularFileError());

        std::ofstream out;
        EXPECT_TRUE(returnsAtOnce(
            [&] { return openRegularFile(out, path, std::ios::binary | std::ios::trunc, &reason); }, path,
            opened));
        EXPECT_FALSE(opened);
        EXPECT_TRUE(reason);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode)) << "left as it was";
    }
    ::close(reader);

    std::ofstream(folder / "file") << "kept";
    fs::create_symlink(folder / "file", folder / "link");
    std::ifstream in;
    ASSERT_TRUE(openRegularFile(in, folder / "link", std::ios::binary));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    fs::remove_all(folder);
}

} // namespace
} // namespace vorlak
