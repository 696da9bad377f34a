/*
 * Converts between host names, dotted text and 32-bit addresses, and copies addresses and server
 * identities to and from the wire. A given name goes through `parseDottedQuad` first, so `resolve`
 * asks the resolver only when the text is no dotted address. The reading functions work on local
 * copies and assign the result last, so a failed parse or unpack leaves the target unchanged.
 */
#include "network/NetAddress.h"

#include "network/Socket.h"
#include "network/SocketErrors.h"

#include <cstring>

namespace vorlak {

// An empty view becomes `nullopt` here because `resolve` takes only an absent name to mean this
// host.
NetAddress::NetAddress(std::string_view hostName)
    : NetAddress(resolve(hostName.empty() ? std::nullopt : std::optional(hostName))) {}

NetAddress NetAddress::fromOctets(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::uint8_t bytes[4] = {a, b, c, d};
    std::uint32_t raw = 0;
    std::memcpy(&raw, bytes, sizeof raw);
    return fromRaw(raw);
}

std::string NetAddress::dottedText() const {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &raw_, sizeof bytes);
    return std::to_string(bytes[0]) + '.' + std::to_string(bytes[1]) + '.' + std::to_string(bytes[2]) + '.' +
           std::to_string(bytes[3]);
}

NetAddress NetAddress::resolve(std::optional<std::string_view> hostName) {
    std::string name;
    if (hostName) {
        NetAddress parsed;
        if (parseDottedQuad(*hostName, parsed)) return parsed;
        name = std::string(*hostName);
    } else {
        const auto local = localHostName();
        if (!local) return {};
        name = *local;
    }
    int error = 0;
    if (const auto found = lookUpHost(name, error)) return *found;
    reportResolverError("Looking up host name", error);
    return {};
}

std::string NetAddress::hostNameOf(NetAddress address) {
    if (auto name = reverseLookUp(address)) return *name;
    return address.dottedText();
}

std::optional<std::string> NetAddress::canonicalHostName(std::optional<std::string_view> hostName) {
    std::string name;
    if (hostName) {
        name = std::string(*hostName);
    } else {
        const auto local = localHostName();
        if (!local) return std::nullopt;
        name = *local;
    }
    return officialHostName(name);
}

void NetAddress::pack(WireWriter& out) const { out.writeBytes(&raw_, sizeof raw_); }

bool NetAddress::unpack(WireReader& in) {
    std::uint32_t raw = 0;
    if (!in.readBytes(&raw, sizeof raw).ok()) return false;
    raw_ = raw;
    return true;
}

bool parseDottedQuad(std::string_view text, NetAddress& address) {
    const std::string copy(text);
    if (copy.find('\0') != std::string::npos) return false;
    const std::uint32_t raw = systemParseAddress(copy);
    if (raw == 0xFFFFFFFFu && copy != "255.255.255.255") return false;
    address = NetAddress::fromRaw(raw);
    return true;
}

void ServerIdentity::pack(WireWriter& out) const {
    address.pack(out);
    out.writeBytes(&portNetworkOrder, sizeof portNetworkOrder);
    out.writeBytes(&number, sizeof number);
}

bool ServerIdentity::unpack(WireReader& in) {
    NetAddress readAddress;
    std::uint16_t port = 0;
    std::uint16_t readNumber = 0;
    readAddress.unpack(in);
    in.readBytes(&port, sizeof port).readBytes(&readNumber, sizeof readNumber);
    // One check covers all three reads. The members are assigned only after it, so a short message
    // cannot leave a half-updated identity.
    if (!in.ok()) return false;
    address = readAddress;
    portNetworkOrder = port;
    number = readNumber;
    return true;
}

} // namespace vorlak
