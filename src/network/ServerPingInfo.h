#pragma once

/// A game server as it advertises itself: its game style, limits and the players of each team.
///
/// The record travels three ways: as the 60-byte reply to the ping request that the server
/// browser broadcasts on the local network, as 54 hex digits in a line of the list server's
/// reply, and as the same 60-byte image in the server list cache file.

#include "base/WireReader.h"
#include "network/NetAddress.h"
#include "network/Socket.h"
#include "world/GameStyle.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace vorlak {

struct ServerPingInfo {
    /// The reply and the cache image; the fields that follow its 4 header bytes; the hex form.
    static constexpr std::size_t kImageSize = 60;
    static constexpr std::size_t kBodySize = 47;
    static constexpr std::size_t kHexSize = 54;
    static constexpr std::uint16_t kReplyCode = 0x0303;
    static constexpr std::uint16_t kRequestCode = 0x0404;

    ServerIdentity serverId;
    /// A second address that the server reports; carried, never interpreted.
    NetAddress hostAddress;
    std::uint16_t gameStyle = 0;
    std::uint16_t maxShots = 1;
    std::uint16_t badFlagWins = 0;
    /// Tenths of a second.
    std::uint16_t badFlagTime = 0;
    std::uint16_t maxPlayerScore = 0;
    std::uint16_t maxTeamScore = 0;
    /// Seconds.
    std::uint16_t maxTime = 0;
    std::uint8_t maxPlayers = 1;
    std::uint8_t rogueCount = 0, rogueMax = 1;
    std::uint8_t redCount = 0, redMax = 1;
    std::uint8_t greenCount = 0, greenMax = 1;
    std::uint8_t blueCount = 0, blueMax = 1;
    std::uint8_t purpleCount = 0, purpleMax = 1;
    std::uint8_t observerCount = 0, observerMax = 1;

    bool hasStyle(GameStyle style) const { return vorlak::hasStyle(gameStyle, style); }

    /// Sends the 6-byte ping request as one datagram; false when the socket is `kNoSocket` or
    /// not all of it went out.
    static bool sendPingRequest(NetSocket socket, const SocketAddress& destination);
    /// Reads one reply datagram into this record, keeping its sender when asked. False for
    /// nothing waiting, a malformed or short reply, or a server of another version (the first
    /// 7 characters of the version count); the fields may be overwritten even then.
    bool receiveReply(NetSocket socket, SocketAddress* sender);

    /// Fills the 20 numbers from the hex form; the identity and host address stay. A character
    /// that is no hex digit counts as 0. The caller checks that the text has all 54 digits.
    void fromHex(std::string_view text);
    /// Appends the 60-byte image, unless the stream has already failed.
    void writeImage(std::ostream& out) const;
    /// Reads a 60-byte image; false for a short or malformed image or another version.
    bool readImage(std::istream& in);
    void clearPlayerCounts();

    /// The 47 bytes after the header: version, identity, host address, the 7 words, the 13 bytes.
    void packBody(WireWriter& out, std::string_view version) const;
    /// The reverse, the version going to the caller's buffer.
    bool unpackBody(WireReader& in, std::array<char, 8>& version);

    bool operator==(const ServerPingInfo&) const = default;
};

} // namespace vorlak
