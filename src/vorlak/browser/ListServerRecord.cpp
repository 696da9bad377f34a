/*
 * Turns a list-server URL into a GET request, and the bytes of the reply into server items.
 * splitUrl yields the host and path that makeListRequest puts into its text. Received bytes go
 * into the span from freeSpace, and takeReceived then cuts them into lines for a callback;
 * parseListServerLine reads one such line. An unfinished line is carried between receives by fill
 * and skippingLongLine, so freeSpace must be asked again after every takeReceived.
 */
#include "vorlak/browser/ListServerRecord.h"

#include "network/ServerLink.h"
#include "vorlak/startup/LaunchOptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorlak {

namespace {

// The carriage return counts as a blank, so a line ending in "\r\n" without a description does not
// leave one stuck to its address.
constexpr std::string_view kWhiteSpace = " \t\r\v\f";
// Nine digits reach at most 999999999, which fits an int; a tenth could overflow it.
constexpr std::size_t kMostPortDigits = 9;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// A line break or any other control character in the request would end its line early and let
/// the URL add lines of its own.
bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

/// The next run of non-blanks from `at`, skipping the blanks before it; `at` ends after it.
std::string_view nextPart(std::string_view line, std::size_t& at) {
    const std::size_t start = line.find_first_not_of(kWhiteSpace, at);
    if (start == std::string_view::npos) {
        at = line.size();
        return {};
    }
    // When the part runs to the end of the line the search gives npos, which min turns into the
    // line's length.
    const std::size_t end = std::min(line.find_first_of(kWhiteSpace, start), line.size());
    at = end;
    return line.substr(start, end - start);
}

/// Four decimal numbers of 0 to 255 between dots.
std::optional<NetAddress> parseFourNumbers(std::string_view text) {
    std::array<std::uint8_t, 4> octets{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != '.') return std::nullopt;
            ++at;
        }
        const std::size_t start = at;
        int value = 0;
        // Stopping at three digits keeps the value small, and the surplus is caught later: a last
        // number of 1234 is read as 123, and the 4 left over fails the final length check.
        while (at < text.size() && isDigit(text[at]) && at - start < 3)
            value = value * 10 + (text[at++] - '0');
        if (at == start || value > 255) return std::nullopt;
        octets[i] = static_cast<std::uint8_t>(value);
    }
    if (at != text.size()) return std::nullopt;
    return NetAddress::fromOctets(octets[0], octets[1], octets[2], octets[3]);
}

/// The C library's reading of a leading decimal number, kept within int.
int leadingNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\v\f\n");
    if (start == std::string_view::npos) return 0;
    std::size_t at = start;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        // The value is at most 100000000 before a digit is added, so it never exceeds 1000000009
        // and the cast to int below loses nothing.
        if (value > 100000000) break; // far outside any port; the range check refuses it
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool splitUrl(std::string_view url, std::string& protocol, std::string& host, int& port, std::string& path) {
    // Searching for a blank as well means that a blank before the first colon counts as having no
    // protocol.
    const std::size_t colon = url.find_first_of(": ");
    if (colon == std::string_view::npos || url[colon] != ':') return false;
    host = "localhost";
    protocol = url.substr(0, colon);
    std::string_view rest = url.substr(colon + 1);
    // For any other protocol, everything after the colon becomes the path, the host is "localhost"
    // and the port stays as passed in. Here "//alpha:8080/list" gives host alpha, port 8080 and
    // path "/list".
    if ((protocol == "http" || protocol == "vlklist") && rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t end = std::min(rest.find_first_of(":/\\ "), rest.size());
        if (end < rest.size() && rest[end] == ' ') return false;
        // An empty host, as in "//:8080", keeps "localhost".
        if (end != 0) host = rest.substr(0, end);
        rest.remove_prefix(end);
        if (rest.starts_with(':')) {
            rest.remove_prefix(1);
            std::size_t digits = 0;
            int value = 0;
            while (digits < rest.size() && digits < kMostPortDigits && isDigit(rest[digits]))
                value = value * 10 + (rest[digits++] - '0');
            port = value;
            rest.remove_prefix(digits);
        }
        // This also refuses letters straight after the port and the tenth digit of an overlong
        // one.
        if (!rest.empty() && rest[0] != '/' && rest[0] != '\\') return false;
    }
    path = rest;
    return true;
}

std::optional<std::string> makeListRequest(std::string_view path, std::string_view host) {
    if (holdsControlCharacter(path) || holdsControlCharacter(host)) return std::nullopt;
    std::string request = "GET ";
    request += path;
    request += "?action=LIST&version=";
    request += serverVersionString();
    request += " HTTP/1.1\r\nHost: ";
    request += host;
    request += "\r\nCache-control: no-cache\r\n\r\n";
    if (request.size() > ListServerRecord::kBufferSize - 1) return std::nullopt;
    return request;
}

std::optional<ServerListItem> parseListServerLine(std::string_view line) {
    // The fields are name with an optional port, version, ping data in hex, and address; what
    // follows is the description, inner blanks included. Fields the line lacks come back empty.
    std::size_t at = 0;
    std::string_view name = nextPart(line, at);
    const std::string_view version = nextPart(line, at);
    const std::string_view hex = nextPart(line, at);
    const std::string_view address = nextPart(line, at);
    const std::size_t restStart = line.find_first_not_of(kWhiteSpace, at);
    const std::string_view description =
        restStart == std::string_view::npos ? std::string_view{} : line.substr(restStart);

    int port = kDefaultServerPort;
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
        // "alpha:5000" gives 5000. "alpha:" gives 0, which the range check below refuses.
        port = leadingNumber(name.substr(colon + 1));
        name = name.substr(0, colon);
    }
    if (version != serverVersionString() || hex.size() != ServerPingInfo::kHexSize || port < 1 ||
        port > 65535)
        return std::nullopt;
    // The name is what the player joins by: only a plain host name may go there.
    if (!isUsableHostName(name)) return std::nullopt;

    ServerListItem item;
    // The hex length was checked above. The line's own address and port are set after this so that
    // they have the last word; an address that is not four numbers leaves what fromHex left.
    item.ping.fromHex(hex);
    if (const auto parsed = parseFourNumbers(address)) item.ping.serverId.address = *parsed;
    item.ping.serverId.portNetworkOrder = portToNetworkOrder(static_cast<std::uint16_t>(port));
    item.name = name;
    item.description = item.name;
    // Port 5000 with the text "Fun map" makes "alpha:5000; Fun map"; the default port is not
    // shown.
    if (port != kDefaultServerPort) item.description.append(":").append(std::to_string(port));
    if (!description.empty()) {
        item.description += "; ";
        item.description += description;
    }
    item.cached = false;
    return item;
}

std::span<std::uint8_t> ListServerRecord::freeSpace() {
    auto* start = reinterpret_cast<std::uint8_t*>(buffer.data());
    return {start + fill, kBufferSize - 1 - fill};
}

void ListServerRecord::takeReceived(std::size_t count, const std::function<void(std::string_view)>& onLine) {
    // The limit keeps fill at 1023 or less, so the terminator below has a place whatever count is
    // passed.
    fill += std::min(count, kBufferSize - 1 - fill);
    buffer[fill] = '\0';
    std::size_t lineStart = 0;
    for (;;) {
        const void* found = std::memchr(buffer.data() + lineStart, '\n', fill - lineStart);
        if (found == nullptr) break;
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data());
        // The view points into the buffer and holds only during the call, since the text is moved
        // afterwards. While skipping, the first line found is just the tail of the dropped one and
        // is not handed out.
        if (!skippingLongLine) onLine(std::string_view(buffer.data() + lineStart, end - lineStart));
        skippingLongLine = false;
        lineStart = end + 1;
    }
    // If the flag is still set here, no newline came and all of this receive belongs to the
    // dropped line. A full buffer with lineStart above 0 is not an overlong line, as the move
    // below makes room again. Example: 1023 bytes without a newline empty the buffer; if
    // "tail\nalpha" comes next, "tail" is dropped and "alpha" is kept as an unfinished line.
    if (skippingLongLine || (lineStart == 0 && fill == kBufferSize - 1)) {
        // A line that fills the whole buffer never completes in it: drop what there is of it and
        // everything up to its end.
        skippingLongLine = true;
        fill = 0;
    } else {
        // Source and target can overlap, which memmove allows and memcpy does not.
        std::memmove(buffer.data(), buffer.data() + lineStart, fill - lineStart);
        fill -= lineStart;
    }
    buffer[fill] = '\0';
}

void ListServerRecord::closeSocket() {
    if (socket != kNoSocket) closeNetSocket(socket);
    // Forgetting the handle makes a second call harmless and keeps the socket from being closed
    // twice.
    socket = kNoSocket;
}

} // namespace vorlak
