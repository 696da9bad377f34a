/*
 * Packs a ping reply into one fixed-size datagram.
 */
#include "PingReply.h"

#include "network/ServerLink.h"

namespace vorlak::vlks {

std::array<std::uint8_t, ServerPingInfo::kImageSize> packPingReply(const ServerPingInfo& info) {
    std::array<std::uint8_t, ServerPingInfo::kImageSize> reply{};
    WireWriter out(reply);
    // The length leaves out the 4 header bytes, as in appendFrame.
    out.write(static_cast<std::uint16_t>(ServerPingInfo::kImageSize - 4)).write(ServerPingInfo::kReplyCode);
    info.packBody(out, serverVersionString());
    return reply;
}

} // namespace vorlak::vlks
