// The built server program from outside: started as a launcher may start it, it serves.

#include "ChildProgram.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vorlak {
namespace {

/// A loopback port that was free a moment ago; 0 when none could be had.
std::uint16_t freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0 &&
                       ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0) ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

/// The first bytes that a server on the loopback port greets a new connection with; empty when
/// none answered within the time.
std::string greetingOn(std::uint16_t port, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const int link = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (link >= 0 && ::connect(link, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            char bytes[8] = {};
            std::size_t got = 0;
            while (got < sizeof bytes) {
                const ssize_t n = ::recv(link, bytes + got, sizeof bytes - got, 0);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            ::close(link);
            return std::string(bytes, got);
        }
        if (link >= 0) ::close(link);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

TEST(ServerProgram, StartedWithoutStandardDescriptorsItServes) {
    // The listening socket must not take the number of standard output, where the server writes
    // the port it serves on: a client without output once started it so, with only its input.
    for (const std::vector<int>& closed : {std::vector<int>{1, 2}, {0, 1, 2}}) {
        const std::uint16_t port = freeLoopbackPort();
        ASSERT_NE(port, 0);
        test::ChildProgram server;
        server.closeOnStart(closed);
        ASSERT_TRUE(
            server.start(VORLAK_SERVER_PROGRAM, {"-i", "127.0.0.1", "-p", std::to_string(port)}, {}, {}));
        EXPECT_EQ(greetingOn(port, std::chrono::seconds(20)).substr(0, 4), "VLKS")
            << closed.size() << " closed";
        for (const int fd : closed)
            EXPECT_EQ(server.descriptorTarget(fd), "/dev/null") << "descriptor " << fd;
        EXPECT_EQ(server.stop(5000), 0);
    }
}

} // namespace
} // namespace vorlak
