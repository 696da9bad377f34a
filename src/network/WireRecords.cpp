/*
 * Packs and unpacks the network records field by field; the order of the calls is the wire format,
 * so pack and unpack must change together. Each unpack fills a local record and copies it over
 * only when the reader is still good, which keeps the old values after a short read.
 */
#include "network/WireRecords.h"

namespace vorlak {

WireReader& PlayerStateRecord::unpack(WireReader& in) {
    PlayerStateRecord read;
    in.read(read.order)
        .read(read.status)
        .read(read.position)
        .read(read.velocity)
        .read(read.azimuth)
        .read(read.angularVelocity);
    if (in.ok()) *this = read;
    return in;
}

// Fewer than the four bytes of the counter give nullopt.
std::optional<std::int32_t> PlayerStateRecord::peekOrder(std::span<const std::uint8_t> bytes) {
    WireReader in(bytes);
    std::int32_t order = 0;
    if (!in.read(order).ok()) return std::nullopt;
    return order;
}

WireWriter& ShotUpdateRecord::pack(WireWriter& out) const {
    // The team travels as 16 bits, which makes 1 + 2 + 12 + 12 + 4 + 2 = 33 bytes.
    const auto wireTeam = static_cast<std::int16_t>(static_cast<std::int32_t>(team));
    return out.write(playerId).write(shotId).write(position).write(velocity).write(dt).write(wireTeam);
}

WireReader& ShotUpdateRecord::unpack(WireReader& in) {
    ShotUpdateRecord read;
    std::int16_t wireTeam = 0;
    in.read(read.playerId)
        .read(read.shotId)
        .read(read.position)
        .read(read.velocity)
        .read(read.dt)
        .read(wireTeam);
    if (!in.ok()) return in;
    read.team = static_cast<TeamId>(wireTeam);
    *this = read;
    return in;
}

// A null flag pointer is written as the null kind, so the record keeps its fixed size.
WireWriter& FireRecord::pack(WireWriter& out) const {
    shot.pack(out);
    (flag ? *flag : Flags::Null).packAbbreviation(out);
    return out.write(lifetime);
}

WireReader& FireRecord::unpack(WireReader& in) {
    FireRecord read;
    read.shot.unpack(in);
    FlagKind::unpackAbbreviation(in, read.flag);
    in.read(read.lifetime);
    if (in.ok()) *this = read;
    return in;
}

} // namespace vorlak
