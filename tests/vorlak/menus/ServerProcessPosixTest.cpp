// Starting a program on POSIX systems: it holds none of the client's sockets, leaves no child to
// collect, and a bare name is found along the search path.

#include "vorlak/menus/ServerProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vorlak {
namespace {

namespace fs = std::filesystem;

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
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    EXPECT_EQ(startDetachedProcess(program, {"vlks", "-pf"}), ProcessStart::Started);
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
    const ProcessStart found = startDetachedProcess("vlks", {"vlks"});
    ::setenv("PATH", "/nonexistent", 1);
    const ProcessStart missing = startDetachedProcess("vlks", {"vlks"});
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(found, ProcessStart::Started);
    EXPECT_TRUE(waitForLog());
    EXPECT_EQ(missing, ProcessStart::NotFound);
}

} // namespace
} // namespace vorlak
