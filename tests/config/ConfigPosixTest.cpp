// Behaviour that only POSIX systems show: file permissions, FIFOs, and error boxes written to the
// error stream.

#include "config/ConfigFile.h"
#include "config/DataFileLocator.h"
#include "config/ErrorReporting.h"
#include "config/TranslationCatalog.h"
#include "config/VariableDatabase.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

bool othersMayRead(const fs::path& path) {
    return (fs::status(path).permissions() & (fs::perms::group_read | fs::perms::others_read)) !=
           fs::perms::none;
}

TEST(ConfigFilePosix, AFileWithStoredPasswordsIsTheOwnersAlone) {
    VariableDatabase& db = VariableDatabase::instance();
    testsupport::TempFolder folder;
    const fs::path path = folder / "vorlak19.vkc";
    db.set("cfP_plain", "1", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_TRUE(othersMayRead(path));

    db.set("cfP_pilot@example.net", "secret", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_FALSE(othersMayRead(path));
    EXPECT_NE(testsupport::TempFolder::read(path).find("set cfP_pilot@example.net secret\n"),
              std::string::npos);
    db.unset("cfP_pilot@example.net", AccessLevel::User);

    // Without passwords the file keeps the access it had: the new file takes the old one's.
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_FALSE(othersMayRead(path));
    fs::permissions(path, fs::perms::group_read, fs::perm_options::add);
    ASSERT_TRUE(ConfigFile::instance().write(path.string()));
    EXPECT_TRUE(othersMayRead(path));
    db.unset("cfP_plain", AccessLevel::User);
}

TEST(ConfigFilePosix, AFileThatIsALinkIsWrittenThroughTheLink) {
    VariableDatabase& db = VariableDatabase::instance();
    testsupport::TempFolder folder;
    const fs::path kept = folder.write("kept/settings.vkc", "");
    const fs::path link = folder / "vorlak19.vkc";
    fs::create_symlink(kept, link);
    db.set("cfL_linked", "yes", AccessLevel::User);
    ASSERT_TRUE(ConfigFile::instance().write(link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(testsupport::TempFolder::read(kept).find("set cfL_linked yes\n"), std::string::npos);
    db.unset("cfL_linked", AccessLevel::User);
}

/// Whether the call returned within two seconds. One that waits on a FIFO is let go by opening
/// the FIFO's other end, so that a failing test still ends.
template <typename Call>
bool returnsAtOnce(Call call, const fs::path& fifo) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return true;
    // Held open for a moment, so that a reader that got in also gets to the end of the data.
    std::signal(SIGPIPE, SIG_IGN);
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    result.wait_for(std::chrono::seconds(1));
    if (other >= 0) ::close(other);
    result.wait();
    return false;
}

/// The file's identity, and the bytes of a regular one.
std::string identity(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return "missing";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" +
           std::to_string(status.st_mode) + ":" +
           (S_ISREG(status.st_mode) ? testsupport::TempFolder::read(path) : std::string());
}

TEST(ConfigFilePosix, WhatIsNoWritableRegularFileIsLeftAsItIsWithOneLine) {
    VariableDatabase& db = VariableDatabase::instance();
    db.set("cfK_value", "new", AccessLevel::User);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make; // makes the file at the path
        const char* blocked;                       // the name that is not a writable regular file
    };
    const auto fifo = [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const Case cases[] = {
        {"a file read-only for its owner",
         [](const fs::path& path) {
             std::ofstream(path) << "set cfK_value old\n";
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "vorlak19.vkc"},
        {"a FIFO at the file", fifo, "vorlak19.vkc"},
        {"a FIFO at the temporary file", fifo, "vorlak19.vkc.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        const fs::path path = folder / "vorlak19.vkc";
        const fs::path blocked = folder / c.blocked;
        c.make(blocked);
        const std::string before = identity(path);
        const std::string blockedBefore = identity(blocked);
        ::testing::internal::CaptureStderr();
        bool written = true;
        EXPECT_TRUE(returnsAtOnce([&] { written = ConfigFile::instance().write(path.string()); }, blocked));
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_EQ(identity(path), before) << "byte for byte and inode for inode";
        EXPECT_EQ(identity(blocked), blockedBefore);
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find(path.string()), std::string::npos) << told;

        bool read = true;
        EXPECT_TRUE(returnsAtOnce([&] { read = ConfigFile::instance().read(blocked.string()); }, blocked));
        EXPECT_EQ(read, c.blocked == std::string_view("vorlak19.vkc") && fs::is_regular_file(blocked));
    }
    db.unset("cfK_value", AccessLevel::User);
}

/// What a save made in a child process gave: how the child ended and what it wrote on the error
/// stream. The child first runs prepare, whose non-zero result ends it with that code; it then
/// saves and ends with 0 when the save was refused, 1 when it wrote the file.
struct ChildSave {
    int status = 0;
    std::string errors;
};

ChildSave saveInChild(const fs::path& path, const std::function<int()>& prepare) {
    ChildSave result;
    int told[2];
    if (::pipe(told) != 0) return result;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(told[1], STDERR_FILENO);
        if (const int code = prepare(); code != 0) ::_exit(code);
        ::_exit(ConfigFile::instance().write(path.string()) ? 1 : 0);
    }
    ::close(told[1]);
    char buffer[512];
    for (ssize_t got; (got = ::read(told[0], buffer, sizeof buffer)) > 0;) result.errors.append(buffer, got);
    ::close(told[0]);
    if (child > 0) ::waitpid(child, &result.status, 0);
    return result;
}

TEST(ConfigFilePosix, AFileTheUserMayNotWriteIsLeftAsItIsThoughItsFolderIsOpen) {
    // Root's file, writable by its owner alone, in a folder open to all: another user could put a
    // new file in its place, where a plain write would fail.
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's file takes root";
    testsupport::TempFolder folder;
    fs::permissions(folder.get(), fs::perms::all);
    const fs::path path = folder.write("vorlak19.vkc", "set cfU_value old\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    VariableDatabase::instance().set("cfU_value", "new", AccessLevel::User);
    const std::string before = identity(path);
    const auto [status, line] =
        saveInChild(path, [] { return ::setgid(65534) != 0 || ::setuid(65534) != 0 ? 2 : 0; });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save is refused";
    EXPECT_EQ(identity(path), before) << "byte for byte and inode for inode";
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(path.string()), std::string::npos) << line;
    VariableDatabase::instance().unset("cfU_value", AccessLevel::User);
}

TEST(ConfigFilePosix, AFileOnAReadOnlyFileSystemIsLeftAsItIsWithThatReason) {
    // A file system of its own, in a mount namespace of the child's own, made read-only once the
    // file is on it: even root may not write there.
    testsupport::TempFolder folder;
    const fs::path mounted = folder / "mounted";
    fs::create_directories(mounted);
    const fs::path path = mounted / "vorlak19.vkc";
    VariableDatabase::instance().set("cfR_value", "new", AccessLevel::User);
    const auto [status, line] = saveInChild(path, [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("vorlak", mounted.c_str(), "tmpfs", 0, nullptr) != 0)
            return 3;
        std::ofstream(path) << "set cfR_value old\n";
        return ::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0 ? 3 : 0;
    });
    VariableDatabase::instance().unset("cfR_value", AccessLevel::User);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "mounting a file system takes root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save is refused";
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(path.string()), std::string::npos) << line;
    EXPECT_NE(line.find(std::make_error_code(std::errc::read_only_file_system).message()), std::string::npos)
        << line;
}

TEST(DataFileLocatorPosix, AFifoIsPassedOverLikeAMissingFile) {
    testsupport::TempFolder folder;
    folder.write("data/helvbr.png", "from data");
    fs::create_directories(folder / "chosen");
    ASSERT_EQ(mkfifo((folder / "chosen/helvbr.png").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder / "chosen/out.vks").c_str(), 0600), 0);
    const fs::path previous = fs::current_path();
    fs::current_path(folder.get());
    VariableDatabase::instance().set("directory", "chosen", AccessLevel::Program);

    const DataFileLocator& locator = DataFileLocator::instance();
    std::string line;
    EXPECT_TRUE(returnsAtOnce(
        [&] {
            if (auto in = locator.openInput("helvbr.png", true)) std::getline(*in, line);
        },
        folder / "chosen/helvbr.png"));
    EXPECT_EQ(line, "from data");
    std::string opened;
    EXPECT_TRUE(returnsAtOnce([&] { locator.openOutput("out.vks", true, true, &opened); },
                              folder / "chosen/out.vks"));
    EXPECT_EQ(opened, fs::path("data/out.vks").string());
    EXPECT_TRUE(fs::is_fifo(folder / "chosen/out.vks"));

    VariableDatabase::instance().unset("directory", AccessLevel::Program);
    fs::current_path(previous);
}

TEST(ErrorReportingPosix, FatalErrorTextIsBounded) {
    const std::string longText(5000, 'x');
    ::testing::internal::CaptureStderr();
    reportFatalError("%s%d", longText.c_str(), 7);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Vorlak Error: " + std::string(kFatalErrorTextLimit, 'x') + "\n");
}

TEST(ErrorReportingPosix, WithoutACallbackTheDebuggerOutputGetsTheTextThenALineEnd) {
    testsupport::TempFolder data;
    TranslationCatalogSet set(data.get().string(), "vorlak");
    set.getCatalog("", true);
    ErrorCallback* previous = setErrorCallback(nullptr);
    ::testing::internal::CaptureStderr();
    reportError("Bad port {1}", {"0"});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Bad port 0\n");
    setErrorCallback(previous);
}

} // namespace
} // namespace vorlak
