/*
 * Sends ping requests, decodes the replies into a server's settings and player counts, and keeps
 * the same image in streams. Replies and stored images share one layout, a length and a code
 * followed by the body, which `packBody` writes and `unpackBody` reads. Those two must list the
 * fields in the same order. `receiveReply` and `readImage` give true only for a complete body from
 * a compatible version.
 */
#include "network/ServerPingInfo.h"

#include "network/Broadcast.h"
#include "network/ServerLink.h"

#include <cstring>
#include <istream>
#include <ostream>

namespace vorlak {

namespace {

/// Servers that differ from this client only in the version's last digit are compatible.
bool isCompatibleVersion(const std::array<char, 8>& version) {
    // Compares 7 of the 8 characters: with "VLKS1910" here, "VLKS1915" is accepted and "VLKS1920"
    // refused.
    return std::memcmp(version.data(), serverVersionString().data(), 7) == 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Any other character counts as the digit 0, so `fromHex` has no failure to report.
    return 0;
}

} // namespace

bool ServerPingInfo::sendPingRequest(NetSocket socket, const SocketAddress& destination) {
    if (socket == kNoSocket) return false;
    std::array<std::uint8_t, 6> request{};
    WireWriter out(request);
    // The length counts only what follows the 4 header bytes, here the closing 2-byte zero, which
    // makes 6 bytes in all.
    out.write(std::uint16_t{2}).write(kRequestCode).write(std::uint16_t{0});
    return sendBroadcast(socket, request, destination) == static_cast<long>(request.size());
}

bool ServerPingInfo::receiveReply(NetSocket socket, SocketAddress* sender) {
    std::array<std::uint8_t, kImageSize> reply{};
    const long received = recvMulticast(socket, reply, sender);
    // Turns away errors and fragments before the count is cast to an unsigned size.
    if (received < 4) return false;
    WireReader in(reply.data(), static_cast<std::size_t>(received));
    std::uint16_t length = 0;
    std::uint16_t code = 0;
    in.read(length).read(code);
    // The announced length must match the datagram exactly. The body takes 8 + 8 + 4 + 14 + 13 =
    // 47 bytes, so a full reply of 51 bytes announces 47.
    if (length != received - 4 || code != kReplyCode) return false;
    std::array<char, 8> version{};
    // A reply too short for the whole body is refused, whatever its length field says.
    return unpackBody(in, version) && isCompatibleVersion(version);
}

// Reads 7 words of 4 digits and 13 bytes of 2, 54 digits in all; the order of the two lists is the
// text format. The server's identity and host address are not part of it.
void ServerPingInfo::fromHex(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&](int count) {
        unsigned value = 0;
        // The position moves on past the end of the text too, and missing digits count as 0: the
        // text "01" alone gives a `gameStyle` of 0x0100 and 0 for the rest.
        for (int i = 0; i < count; ++i, ++at)
            value = value * 16 + static_cast<unsigned>(at < text.size() ? hexDigit(text[at]) : 0);
        return value;
    };
    for (auto* word :
         {&gameStyle, &maxShots, &badFlagWins, &badFlagTime, &maxPlayerScore, &maxTeamScore, &maxTime})
        *word = static_cast<std::uint16_t>(digits(4));
    for (auto* byte : {&maxPlayers, &rogueCount, &rogueMax, &redCount, &redMax, &greenCount, &greenMax,
                       &blueCount, &blueMax, &purpleCount, &purpleMax, &observerCount, &observerMax})
        *byte = static_cast<std::uint8_t>(digits(2));
}

void ServerPingInfo::writeImage(std::ostream& out) const {
    if (!out) return;
    std::array<std::uint8_t, kImageSize> image{};
    WireWriter writer(image);
    writer.write(static_cast<std::uint16_t>(kImageSize - 4)).write(kReplyCode);
    packBody(writer, serverVersionString());
    out.write(reinterpret_cast<const char*>(image.data()), image.size());
}

bool ServerPingInfo::readImage(std::istream& in) {
    if (!in) return false;
    std::array<std::uint8_t, kImageSize> image{};
    in.read(reinterpret_cast<char*>(image.data()), image.size());
    // A stream that ends early is refused before anything is decoded, so the object keeps its
    // values.
    if (in.gcount() != static_cast<std::streamsize>(image.size())) return false;
    WireReader reader(image);
    std::uint16_t length = 0;
    std::uint16_t code = 0;
    reader.read(length).read(code);
    if (length != kImageSize - 4) return false;
    std::array<char, 8> version{};
    // The fields are replaced before the version is judged, so after false they may already be
    // those of an incompatible server.
    return unpackBody(reader, version) && isCompatibleVersion(version);
}

void ServerPingInfo::clearPlayerCounts() {
    // The maximum counts stay, as they are settings and not current numbers.
    rogueCount = redCount = greenCount = blueCount = purpleCount = observerCount = 0;
}

void ServerPingInfo::packBody(WireWriter& out, std::string_view version) const {
    std::array<char, 8> text{};
    // A shorter version is filled up with zero bytes and a longer one cut, so the field always
    // takes 8 bytes.
    std::memcpy(text.data(), version.data(), std::min(version.size(), text.size()));
    out.writeBytes(text.data(), text.size());
    serverId.pack(out);
    hostAddress.pack(out);
    out.write(gameStyle)
        .write(maxShots)
        .write(badFlagWins)
        .write(badFlagTime)
        .write(maxPlayerScore)
        .write(maxTeamScore)
        .write(maxTime);
    for (const auto byte : {maxPlayers, rogueCount, rogueMax, redCount, redMax, greenCount, greenMax,
                            blueCount, blueMax, purpleCount, purpleMax, observerCount, observerMax})
        out.write(byte);
}

bool ServerPingInfo::unpackBody(WireReader& in, std::array<char, 8>& version) {
    // Decodes into a copy, so a body that ends early changes nothing. Starting from `*this` keeps
    // the members that the body does not carry.
    ServerPingInfo read = *this;
    std::array<char, 8> readVersion{};
    in.readBytes(readVersion.data(), readVersion.size());
    read.serverId.unpack(in);
    read.hostAddress.unpack(in);
    in.read(read.gameStyle)
        .read(read.maxShots)
        .read(read.badFlagWins)
        .read(read.badFlagTime)
        .read(read.maxPlayerScore)
        .read(read.maxTeamScore)
        .read(read.maxTime);
    for (auto* byte : {&read.maxPlayers, &read.rogueCount, &read.rogueMax, &read.redCount, &read.redMax,
                       &read.greenCount, &read.greenMax, &read.blueCount, &read.blueMax, &read.purpleCount,
                       &read.purpleMax, &read.observerCount, &read.observerMax})
        in.read(*byte);
    if (!in.ok()) return false;
    *this = read;
    version = readVersion;
    return true;
}

} // namespace vorlak
