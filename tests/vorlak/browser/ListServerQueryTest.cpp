// The list-server query without a network: URLs, the request, the reply's server lines, and the
// reply buffer's handling of lines cut across reads or too long for it.

#include "vorlak/browser/ListServerRecord.h"

#include "network/ServerLink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vorlak {
namespace {

// Checks the steps of a list-server query that need no network: splitting the URL, writing the
// request, parsing a reply line into a server item, and cutting received bytes into lines.
// serverLine builds a valid line from a name, the program's own version, kHex and a rest, and the
// tests change one part at a time. linesInPieces plays the connection: it copies bytes into the
// record's free space, reports how many arrived through takeReceived and gathers the lines handed
// out.
const std::string kHex = "0001000200030004000500060007"
                         "0a0102030405060708090a0b0c";

// rest brings its own leading separator, so a case can use a tab or leave out everything after the
// hex digits.
std::string serverLine(const std::string& first, const std::string& rest = " 10.0.0.1 Fun games") {
    return first + " " + std::string(serverVersionString()) + " " + kHex + rest;
}

TEST(SplitUrl, TakesProtocolHostPortAndPath) {
    struct Case {
        const char* url;
        bool ok;
        const char* protocol;
        const char* host;
        int port;
        const char* path;
    };
    // Without a port in the URL the caller's 80 stays. The host is read after "//" for http and
    // vlklist; ftp keeps localhost and has all that follows the colon as its path. A backslash
    // ends the host as a slash does. A blank in the protocol or host, letters after the port, or a
    // port of ten digits refuses the URL.
    const Case cases[] = {
        {"http://host:8080/db/", true, "http", "host", 8080, "/db/"},
        {"http://host", true, "http", "host", 80, ""},
        {"http:/x", true, "http", "localhost", 80, "/x"},
        {"ftp://h/x", true, "ftp", "localhost", 80, "//h/x"},
        {"vlklist://list\\db", true, "vlklist", "list", 80, "\\db"},
        {"http://my host/x", false, "", "", 0, ""},
        {"http://host:80x", false, "", "", 0, ""},
        {"http://host:1234567890/", false, "", "", 0, ""},
        {"no-colon-here", false, "", "", 0, ""},
        {"http //host:80/", false, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        std::string protocol, host, path;
        // Goes in as the default and comes out as the port, so it has to be set again for each
        // case.
        int port = 80;
        ASSERT_EQ(splitUrl(c.url, protocol, host, port, path), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(protocol, c.protocol) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

TEST(ListRequest, IsTheExactGetAndRefusesWhatWouldNotFit) {
    const auto request = makeListRequest("/db/", "list.example.org");
    ASSERT_TRUE(request);
    EXPECT_EQ(*request, "GET /db/?action=LIST&version=" + std::string(serverVersionString()) +
                            " HTTP/1.1\r\nHost: list.example.org\r\nCache-control: no-cache\r\n\r\n");
    EXPECT_EQ(makeListRequest("", "h")->rfind("GET ?action=LIST", 0), 0u);
    EXPECT_TRUE(makeListRequest(std::string(900, 'p'), "h"));
    // A request that is too long gives an empty result, not a shortened request.
    EXPECT_FALSE(makeListRequest(std::string(1000, 'p'), "h"));
    // A URL cannot add lines of its own to the request.
    EXPECT_FALSE(makeListRequest("/db/\r\nX-Extra: 1", "h"));
    EXPECT_FALSE(makeListRequest("/db/", "h\nx"));
    // 0x7f, the delete character, lies above the printable ASCII range, so a test for codes below
    // the blank alone would let it through.
    EXPECT_FALSE(makeListRequest("/db\x7f/", "h"));
}

TEST(ListServerLine, GivesNameDescriptionAddressAndPort) {
    struct Case {
        std::string line;
        const char* name;
        const char* description;
        int port;
    };
    // 5154 is the default port: it is filled in when missing and left out of the description when
    // given, while 5155 is shown. Without text after the address the description is the name
    // alone. Blanks before the text are dropped; those inside it and the final carriage return
    // stay.
    const Case cases[] = {
        {serverLine("h:5155"), "h", "h:5155; Fun games", 5155},
        {serverLine("h:5154"), "h", "h; Fun games", 5154},
        {serverLine("h"), "h", "h; Fun games", 5154},
        {serverLine("h", " 10.0.0.1"), "h", "h", 5154},
        {serverLine("h", "\t10.0.0.1   two  blanks\r"), "h", "h; two  blanks\r", 5154},
    };
    for (const Case& c : cases) {
        const auto item = parseListServerLine(c.line);
        ASSERT_TRUE(item) << c.line;
        EXPECT_EQ(item->name, c.name);
        EXPECT_EQ(item->description, c.description);
        EXPECT_EQ(item->port(), c.port);
        EXPECT_EQ(item->ping.serverId.address, NetAddress::fromOctets(10, 0, 0, 1));
        EXPECT_FALSE(item->cached);
        EXPECT_EQ(item->ping.maxShots, 2);
        // 0c is the last pair of digits in kHex and appears nowhere else in it, so fields read out
        // of step would show here.
        EXPECT_EQ(item->ping.observerMax, 0x0c);
    }
}

TEST(ListServerLine, KeepsNoAddressForABadOneAndRefusesWhatIsNoServerLine) {
    // An octet of 300 or no address at all does not refuse the line; the item just keeps the "any"
    // address.
    for (const std::string& line : {serverLine("h", " 300.1.1.1 x"), serverLine("h", "")}) {
        const auto item = parseListServerLine(line);
        ASSERT_TRUE(item) << line;
        EXPECT_TRUE(item->ping.serverId.address.isAny());
    }
    std::string otherVersion(serverVersionString());
    // Changes the last character to one it surely is not: a 9 becomes 8, anything else becomes 9.
    otherVersion.back() = otherVersion.back() == '9' ? '8' : '9';
    // Header lines of the reply meet the same parser as server lines and must be refused by it.
    // The others each break one rule: another version, 53 hex digits instead of 54, ports just
    // outside 1 to 65535, a semicolon in the name, and a name of 80 characters.
    const std::vector<std::string> refused{
        "HTTP/1.1 200 OK\r",
        "Content-Type: text/plain\r",
        "",
        "h " + otherVersion + " " + kHex + " 10.0.0.1",
        "h " + std::string(serverVersionString()) + " " + kHex.substr(1) + " 10.0.0.1",
        serverLine("h:0"),
        serverLine("h:65536"),
        serverLine("bad;name"),
        serverLine(std::string(80, 'n')),
    };
    for (const std::string& line : refused) EXPECT_FALSE(parseListServerLine(line)) << line;
}

/// Feeds the text to a record in pieces of the given size and collects the lines it hands out.
std::vector<std::string> linesInPieces(const std::string& text, std::size_t pieceSize) {
    ListServerRecord record;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto space = record.freeSpace();
        // With no free space count would be 0 and the loop would never end, so takeReceived must
        // leave room each time.
        EXPECT_FALSE(space.empty());
        const std::size_t count = std::min({pieceSize, space.size(), text.size() - at});
        std::memcpy(space.data(), text.data() + at, count);
        at += count;
        // The line is copied into a string, as the view may point into the buffer that the next
        // piece overwrites.
        record.takeReceived(count, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_LT(record.fill, ListServerRecord::kBufferSize);
    }
    return lines;
}

TEST(ListReplyBuffer, GivesTheSameLinesHoweverTheReplyIsCut) {
    const std::string reply = "HTTP/1.1 200 OK\r\n\r\n" + serverLine("a") + "\n" + serverLine("b:5155") +
                              "\n" + serverLine("c") + "\nunfinished";
    const auto whole = linesInPieces(reply, 1023);
    // The status line, the lone "\r" that ends the headers, and three server lines. "unfinished"
    // has no newline and is not handed out.
    ASSERT_EQ(whole.size(), 5u);
    EXPECT_EQ(whole[2], serverLine("a"));
    for (std::size_t piece : {1u, 2u, 7u, 100u}) EXPECT_EQ(linesInPieces(reply, piece), whole) << piece;
}

TEST(ListReplyBuffer, DropsALineTooLongForItUpToItsEnd) {
    // The x run and the server line after it form one overlong line. Its tail must not come out as
    // a server of its own, so dropping has to go on until the newline, across as many reads as it
    // takes. The 1022 y with their newline still fit and are kept.
    const std::string reply = serverLine("a") + "\n" + std::string(5000, 'x') + serverLine("hidden") + "\n" +
                              std::string(1022, 'y') + "\n" + serverLine("b") + "\n";
    for (std::size_t piece : {1023u, 300u, 1u}) {
        const auto lines = linesInPieces(reply, piece);
        ASSERT_EQ(lines.size(), 3u) << piece;
        EXPECT_EQ(lines[0], serverLine("a"));
        EXPECT_EQ(lines[1], std::string(1022, 'y'));
        EXPECT_EQ(lines[2], serverLine("b"));
    }
}

} // namespace
} // namespace vorlak
