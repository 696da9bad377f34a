#pragma once

/// An IPv4 address with host-name resolution, and the 8-byte identity of a game server.
///
/// `NetAddress` holds the 32 address bits in network byte order, exactly as they travel, so
/// packing copies them unchanged. 0.0.0.0 is both the default and the answer of a failed
/// look-up; callers test for it with `isAny`.

#include "base/WireReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlak {

class NetAddress {
public:
    NetAddress() = default;
    /// Resolves the name; an empty name means this host.
    explicit NetAddress(std::string_view hostName);
    /// Takes the 32 bits as they are held, in network byte order.
    static NetAddress fromRaw(std::uint32_t networkOrder) {
        NetAddress address;
        address.raw_ = networkOrder;
        return address;
    }
    /// Builds the address a.b.c.d.
    static NetAddress fromOctets(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);

    /// The 32 bits in network byte order.
    std::uint32_t raw() const { return raw_; }
    bool operator==(const NetAddress&) const = default;
    bool isAny() const { return raw_ == 0; }
    /// The dotted-decimal form, such as 10.0.0.1.
    std::string dottedText() const;

    /// A dotted address is taken as it is; any other name is looked up, and a failed look-up is
    /// reported under "Looking up host name" and gives 0.0.0.0. No name means this host.
    static NetAddress resolve(std::optional<std::string_view> hostName);
    /// The host's name by reverse look-up, else its dotted-decimal text.
    static std::string hostNameOf(NetAddress address);
    /// The resolver's official name of the host, of this host without a name; empty when the
    /// look-up fails.
    static std::optional<std::string> canonicalHostName(std::optional<std::string_view> hostName);

    /// The 4 address bytes as held.
    void pack(WireWriter& out) const;
    bool unpack(WireReader& in);

private:
    std::uint32_t raw_ = 0;
};

/// Parses a dotted address with the system's parser, which also takes its shorter, octal and
/// hexadecimal forms. Only the exact text 255.255.255.255 yields the all-ones address; every
/// other failure leaves the output alone and gives false.
bool parseDottedQuad(std::string_view text, NetAddress& address);

/// A game server as the server list and local discovery name it: address, port and a server
/// number that is carried unchanged. The port is held in network byte order, as it travels.
struct ServerIdentity {
    static constexpr std::size_t kWireSize = 8;

    NetAddress address;
    std::uint16_t portNetworkOrder = 0;
    std::uint16_t number = 0;

    bool operator==(const ServerIdentity&) const = default;
    /// The 8 bytes, each field copied as held with no byte-order conversion.
    void pack(WireWriter& out) const;
    bool unpack(WireReader& in);
};

} // namespace vorlak
