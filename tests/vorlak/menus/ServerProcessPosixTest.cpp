// Starting a program on POSIX systems: it holds none of the client's sockets, has its standard
// descriptors however the client's are, leaves no child to collect, a bare name is found along the
// search path, and its watch sees it end.

#include "vorlak/menus/ServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

/// A socket listening on a free loopback port; -1 when it cannot be made.
int listenOnLoopback() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

class ServerProcessPosix : public ::testing::Test {
protected:
    void SetUp() override { fs::remove(log); }
    void TearDown() override { fs::remove(log); }
    bool waitForLog() {
        for (int wait = 0; wait < 100 && !fs::exists(log); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(log);
    }
    int socketLines() {
        std::ifstream in(log);
        int count = 0;
        for (std::string line; std::getline(in, line);) count += line == "socket" ? 1 : 0;
        return count;
    }
    const fs::path log = "fake-server.log";
    const std::string program = std::string(VORLAK_FAKE_SERVER_DIRECTORY) + "/vlks";
};

TEST_F(ServerProcessPosix, TheServerHoldsNoSocketAndLeavesNoChild) {
    // A listening socket on loopback that a careless start would hand down.
    const int listener = listenOnLoopback();
    ASSERT_GE(listener, 0);

    EXPECT_EQ(startDetachedProcess(program, {"vlks", "-pf"}).result, ProcessStart::Started);
    ASSERT_TRUE(waitForLog());
    EXPECT_EQ(socketLines(), 0);
    int status = 0;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    ::close(listener);
}

TEST_F(ServerProcessPosix, ABareNameIsFoundAlongTheSearchPath) {
    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved != nullptr ? saved : "";
    ::setenv("PATH", ("/nonexistent::" + std::string(VORLAK_FAKE_SERVER_DIRECTORY)).c_str(), 1);
    const ProcessStart found = startDetachedProcess("vlks", {"vlks"}).result;
    ::setenv("PATH", "/nonexistent", 1);
    const ProcessStart missing = startDetachedProcess("vlks", {"vlks"}).result;
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(found, ProcessStart::Started);
    EXPECT_TRUE(waitForLog());
    EXPECT_EQ(missing, ProcessStart::NotFound);
}

TEST_F(ServerProcessPosix, TheServerHasStandardDescriptorsWhereTheClientHadNone) {
    // A client started with some of them closed makes its pipes on their numbers. The server reads
    // nothing, writes where the client writes, and nowhere in place of a closed one.
    const fs::path standard = "fake-server.std";
    const fs::path output = fs::absolute("fake-server-output.txt");
    for (const std::vector<int>& closed : {std::vector<int>{1}, {0, 1}, {0, 1, 2}}) {
        fs::remove(log);
        fs::remove(standard);
        const pid_t client = ::fork();
        ASSERT_GE(client, 0);
        if (client == 0) {
            const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            for (const int fd : {0, 1, 2}) ::dup2(file, fd);
            ::close(file);
            for (const int fd : closed) ::close(fd);
            ::_exit(startDetachedProcess(program, {"vlks"}).result == ProcessStart::Started ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(client, &status, 0), client);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(waitForLog());
        std::ifstream in(standard);
        for (const int fd : {0, 1, 2}) {
            std::string target;
            std::getline(in, target);
            const bool none = fd == 0 || std::find(closed.begin(), closed.end(), fd) != closed.end();
            EXPECT_EQ(target, none ? "/dev/null" : output.string())
                << "descriptor " << fd << " with " << closed.size() << " closed";
        }
    }
    fs::remove(standard);
    fs::remove(output);
}

bool endsWithin(ProcessWatch& watch, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!watch.hasEnded()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST_F(ServerProcessPosix, TheWatchSeesTheServerEnd) {
    // The real server on a port already taken on loopback gives up at once.
    const int listener = listenOnLoopback();
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));
    StartedProcess busy =
        startDetachedProcess(VORLAK_SERVER_PROGRAM, {"vlks", "-i", "127.0.0.1", "-p", port});
    ASSERT_EQ(busy.result, ProcessStart::Started);
    EXPECT_TRUE(endsWithin(busy.watch, std::chrono::seconds(20)));
    EXPECT_TRUE(busy.watch.hasEnded()) << "an end stays seen";
    ::close(listener);

    // One that runs is not taken for one that ended, until it ends.
    ::setenv("VORLAK_FAKE_SERVER_SECONDS", "2", 1);
    StartedProcess running = startDetachedProcess(program, {"vlks"});
    ::unsetenv("VORLAK_FAKE_SERVER_SECONDS");
    ASSERT_EQ(running.result, ProcessStart::Started);
    ASSERT_TRUE(waitForLog());
    EXPECT_FALSE(running.watch.hasEnded());
    EXPECT_TRUE(endsWithin(running.watch, std::chrono::seconds(20)));

    // A start that failed watches nothing.
    StartedProcess missing = startDetachedProcess("/nonexistent/vlks", {"vlks"});
    EXPECT_EQ(missing.result, ProcessStart::NotFound);
    EXPECT_FALSE(missing.watch.hasEnded());
}

} // namespace
} // namespace vorlak
