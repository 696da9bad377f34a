#include "PingReply.h"

#include "network/ServerLink.h"
#include "network/ServerPingInfo.h"

namespace vorlak::vlks {

std::array<std::uint8_t, 60> packPingReply(const ServerFacts& facts) {
    ServerPingInfo info;
    info.serverId.address = facts.address;
    info.serverId.portNetworkOrder = static_cast<std::uint16_t>((facts.port >> 8) | (facts.port << 8));
    info.hostAddress = facts.address;
    info.gameStyle = facts.gameStyle;
    info.maxShots = facts.maxShots;
    info.badFlagWins = facts.badFlagWins;
    info.badFlagTime = facts.badFlagTime;
    info.maxPlayerScore = facts.maxPlayerScore;
    info.maxTeamScore = facts.maxTeamScore;
    info.maxTime = facts.maxTime;
    info.maxPlayers = facts.maxPlayers;
    std::uint8_t* const counts[] = {&info.rogueCount, &info.redCount,    &info.greenCount,
                                    &info.blueCount,  &info.purpleCount, &info.observerCount};
    std::uint8_t* const maxima[] = {&info.rogueMax, &info.redMax,    &info.greenMax,
                                    &info.blueMax,  &info.purpleMax, &info.observerMax};
    for (std::size_t i = 0; i < 6; ++i) {
        *counts[i] = facts.counts[i];
        *maxima[i] = facts.maxima[i];
    }
    std::array<std::uint8_t, ServerPingInfo::kImageSize> reply{};
    WireWriter out(reply);
    out.write(static_cast<std::uint16_t>(ServerPingInfo::kImageSize - 4)).write(ServerPingInfo::kReplyCode);
    info.packBody(out, serverVersionString());
    return reply;
}

} // namespace vorlak::vlks
