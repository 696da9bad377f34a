#pragma once

/// The list-server query: the URL it is made from, the request it sends, the connection it keeps
/// while the server browser is shown, and the parser of the reply's server lines.
///
/// The client does not speak HTTP. It sends one GET and reads the whole response as text lines;
/// every line that does not look like a server line (the status line and the headers among them)
/// is ignored. The reply is held in a buffer of 1024 bytes: a line too long to fit is dropped up
/// to its end, never written past the buffer.

#include "network/NetAddress.h"
#include "network/Socket.h"
#include "vorlak/browser/ServerListItem.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

/// Where a list-server connection stands.
enum class ListServerPhase : int {
    Failed = -1,
    /// Connecting; the request is not sent yet.
    Connecting = 2,
    /// Request sent, reading the reply.
    Reading = 3,
    /// The server closed the connection after its reply.
    Complete = 4,
};

/// The parts of a URL: "protocol:" and, for "http" and "vlklist", "//host:port"; then the path.
struct UrlParts {
    std::string protocol;
    std::string host;
    int port = 0;
    std::string path;
};

/// Splits a URL. The host defaults to "localhost" and the port keeps the value passed in unless
/// the URL names one. False when there is no protocol, a blank in the host, or a path that does
/// not begin with '/' or '\'.
bool splitUrl(std::string_view url, std::string& protocol, std::string& host, int& port, std::string& path);

/// The GET request for this client's version, or nothing when it would not fit the 1023 bytes
/// that one send may hold, or when the path or the host holds a control character.
std::optional<std::string> makeListRequest(std::string_view path, std::string_view host);

/// A server named by one line of the reply, or nothing for a line that is not a server line of
/// this version, or whose host name could not be joined.
std::optional<ServerListItem> parseListServerLine(std::string_view line);

struct ListServerRecord {
    /// Bytes of reply text held; one more is kept for the terminator.
    static constexpr std::size_t kBufferSize = 1024;

    NetAddress address;
    int port = 0;
    NetSocket socket = kNoSocket;
    ListServerPhase phase = ListServerPhase::Connecting;
    std::string host;
    std::string path;
    /// Bytes of unparsed reply text at the start of the buffer.
    std::size_t fill = 0;
    std::array<char, kBufferSize> buffer{};
    /// The held line outgrew the buffer: skip to its end.
    bool skippingLongLine = false;

    /// Room for the next receive, after the held text.
    std::span<std::uint8_t> freeSpace();
    /// Takes `count` bytes received into freeSpace() and hands out every line they complete,
    /// without its "\n". An unfinished line is kept for the next receive; one that fills the
    /// buffer is dropped up to its end.
    void takeReceived(std::size_t count, const std::function<void(std::string_view)>& onLine);
    /// Closes the connection, if any.
    void closeSocket();
};

} // namespace vorlak
