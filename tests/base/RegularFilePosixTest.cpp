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
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST(RegularFilePosix, AFifoIsNotEvenOpened) {
    // Opening a FIFO, a serial port or a tape drive does something of its own, even when the open
    // returns at once: the name is asked first. The system reports every open of the FIFO.
    const fs::path folder =
        fs::temp_directory_path() / ("vorlak-regular-unopened-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // so that a writer's open succeeds
    ASSERT_GE(reader, 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);

    std::ifstream in;
    EXPECT_FALSE(openRegularFile(in, fifo, std::ios::binary));
    std::ofstream out;
    EXPECT_FALSE(openRegularFile(out, fifo, std::ios::binary | std::ios::trunc));
    alignas(inotify_event) char events[4096];
    EXPECT_LT(::read(watch, events, sizeof events), 1) << "the FIFO was opened";
    ::close(watch);
    ::close(reader);
    fs::remove_all(folder);
}

TEST(RegularFilePosix, AFifoMadeWhileAMissingFileIsOpenedForWritingIsNotWaitedOn) {
    // The FIFO comes a moment after the open starts, at a delay that sweeps across the gap
    // between asking the name and opening it; each round either makes a regular file or refuses.
    const fs::path folder = fs::temp_directory_path() / ("vorlak-regular-race-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path name = folder / "vorlak19.vkc.tmp";
    for (int round = 0; round < 4000; ++round) {
        fs::remove(name);
        std::ofstream out;
        bool opened = false;
        const bool atOnce = returnsAtOnce(
            [&] {
                auto open = std::async(std::launch::async, [&] {
                    return openRegularFile(out, name, std::ios::binary | std::ios::trunc);
                });
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 200);
                while (std::chrono::steady_clock::now() < until) {
                }
                ::mkfifo(name.c_str(), 0600);
                return open.get();
            },
            name, opened);
        ASSERT_TRUE(atOnce) << "round " << round;
        struct stat status {};
        ASSERT_EQ(::lstat(name.c_str(), &status), 0);
        EXPECT_EQ(opened, S_ISREG(status.st_mode)) << "round " << round;
    }
    fs::remove_all(folder);
}

TEST(RegularFilePosix, AFileMadeUnderAUmaskThatTakesAwayWritingIsWritten) {
    // A file made under umask 0277 is read-only for its owner from the start; only the open that
    // made it may write it. As root the access would not be checked, so the child that makes it
    // runs as another user.
    const fs::path folder = fs::temp_directory_path() / ("vorlak-regular-umask-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    const fs::path made = folder / "made.tmp";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::umask(0277);
        std::ofstream out;
        if (!openRegularFile(out, made, std::ios::binary | std::ios::trunc)) ::_exit(1);
        out << "written";
        out.close();
        ::_exit(out.fail() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(made), 7u);
    fs::remove_all(folder);
}

} // namespace
} // namespace vorlak
