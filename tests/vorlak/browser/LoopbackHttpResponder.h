#pragma once

// A list server inside the test: it listens on 127.0.0.1, takes one connection, reads the request
// and answers with the pieces of its script, pausing between them, then hangs up. It can also
// answer without end, until the test is over.

#include "network/Socket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorlak::test {

struct ReplyPiece {
    std::string bytes;
    /// Waited before the piece goes out.
    int pauseMs = 0;
};

class LoopbackHttpResponder {
public:
    /// With `endless` the last piece is sent again and again after the script.
    explicit LoopbackHttpResponder(std::vector<ReplyPiece> script, bool endless = false);
    ~LoopbackHttpResponder();
    LoopbackHttpResponder(const LoopbackHttpResponder&) = delete;
    LoopbackHttpResponder& operator=(const LoopbackHttpResponder&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path = "/db/") const;
    /// What the client sent before the reply began.
    std::string request() const;
    /// Bytes of reply sent so far.
    std::size_t sentBytes() const { return sent_; }

private:
    void serve();

    std::vector<ReplyPiece> script_;
    bool endless_;
    NetSocket listener_ = kNoSocket;
    /// The client's connection; shut down from outside to end a send that blocks.
    std::atomic<NetSocket> connection_{kNoSocket};
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> sent_{0};
    mutable std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};

/// A port on 127.0.0.1 where nothing listens: a connection to it is refused.
std::uint16_t refusingPort();

} // namespace vorlak::test
