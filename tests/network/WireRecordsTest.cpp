/*
 * Compares the packed form of the player state, shot and fire records with byte strings written
 * out by hand, and reads the same strings back. Packing goes through a helper that returns just
 * the bytes written, while unpacking uses a WireReader whose ok() tells whether the record was
 * whole. The byte constants are shared by several tests, so a change to a layout has to be made in
 * them as well.
 */
#include "network/WireRecords.h"

#include "WireBytes.h"

#include <gtest/gtest.h>

#include <array>

namespace vorlak {
namespace {

using test::concat;
using test::hex;

// Runs the given packing call on a 64-byte buffer, enough for the 38-byte state and the 39-byte
// fire record, and returns the written part alone, so that the size can be compared too.
std::vector<std::uint8_t> written(auto&& pack) {
    std::array<std::uint8_t, 64> buffer{};
    WireWriter out(buffer);
    pack(out);
    EXPECT_TRUE(out.ok());
    return {out.written().begin(), out.written().end()};
}

// order 1, status alive, position (1, 2, 3), velocity (0, 0, -1), azimuth 0.5, angular velocity -2
const auto kStateBytes =
    hex("00000001 0001 3F800000 40000000 40400000 00000000 00000000 BF800000 3F000000 C0000000");

TEST(PlayerStateRecord, PacksTheLayoutAndCountsEachStateSent) {
    PlayerStateRecord state;
    state.status = 1;
    state.position = Vec3(1.0f, 2.0f, 3.0f);
    state.velocity = Vec3(0.0f, 0.0f, -1.0f);
    state.azimuth = 0.5f;
    state.angularVelocity = -2.0f;

    // Packing changes the record: the order goes from 0 to 1 before it is written, so the bytes
    // and the field both show 1. Packing the same object again gives 2.
    EXPECT_EQ(written([&](WireWriter& out) { state.pack(out); }), kStateBytes);
    EXPECT_EQ(state.order, 1);
    const auto second = written([&](WireWriter& out) { state.pack(out); });
    EXPECT_EQ(second[3], 2);
    EXPECT_EQ(second.size(), PlayerStateRecord::kWireSize);

    PlayerStateRecord read;
    WireReader in(kStateBytes);
    read.unpack(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(read.order, 1);
    EXPECT_EQ(read.position, state.position);
    EXPECT_EQ(read.angularVelocity, -2.0f);
    // Reads the order straight from the bytes, without unpacking the record.
    EXPECT_EQ(PlayerStateRecord::peekOrder(kStateBytes), 1);
}

TEST(PlayerStateRecord, SignedFieldsComeBackNegative) {
    auto bytes = kStateBytes;
    // The first six bytes are the four of the order and the two of the status. With all bits set
    // they are -1 only if both are read as signed numbers.
    for (int i = 0; i < 6; ++i) bytes[static_cast<std::size_t>(i)] = 0xFF;
    PlayerStateRecord read;
    WireReader in(bytes);
    read.unpack(in);
    EXPECT_EQ(read.order, -1);
    EXPECT_EQ(read.status, -1);
}

// player 3, shot 0x0102, position (1, 2, 3), velocity (0, 0, -1), dt 0.5, team 0xFFFF
const auto kShotBytes = hex("03 0102 3F800000 40000000 40400000 00000000 00000000 BF800000 3F000000 FFFF");

TEST(ShotRecords, ShotUpdateAndFireRecordLayouts) {
    ShotUpdateRecord shot;
    WireReader in(kShotBytes);
    shot.unpack(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(shot.playerId, 3);
    EXPECT_EQ(shot.shotId, 0x0102);
    EXPECT_EQ(shot.team, TeamId::NoTeam);
    EXPECT_EQ(written([&](WireWriter& out) { shot.pack(out); }), kShotBytes);

    FireRecord fire{shot, &Flags::HighSpeed, 3.5f};
    // A fire record is the 33 shot bytes, two for the flag abbreviation and four for a float. The
    // one-letter abbreviation is filled up with a zero byte, and 40600000 is 3.5.
    const auto fireBytes = concat({kShotBytes, hex("5600 40600000")});
    EXPECT_EQ(written([&](WireWriter& out) { fire.pack(out); }), fireBytes);
    EXPECT_EQ(fireBytes.size(), FireRecord::kWireSize);

    FireRecord read;
    WireReader fireIn(fireBytes);
    read.unpack(fireIn);
    ASSERT_TRUE(fireIn.ok());
    EXPECT_EQ(read, fire);
}

TEST(ShotRecords, UnknownOrEmptyAbbreviationIsTheNullKind) {
    FireRecord nullKind{ShotUpdateRecord{}, &Flags::Null, 1.0f};
    const auto bytes = written([&](WireWriter& out) { nullKind.pack(out); });
    // The abbreviation sits right behind the shot, at offsets 33 and 34, and the null kind writes
    // it as two zeros.
    EXPECT_EQ(bytes[33], 0);
    EXPECT_EQ(bytes[34], 0);

    // In the first text a zero byte stands before the V, so the abbreviation counts as empty
    // whatever follows. The second is well formed but names no known flag.
    for (const auto* abbreviation : {"\0V", "ZZ"}) {
        auto changed = bytes;
        changed[33] = static_cast<std::uint8_t>(abbreviation[0]);
        changed[34] = static_cast<std::uint8_t>(abbreviation[1]);
        // Starts with another flag, so the null kind can only come from the unpacking.
        FireRecord read{ShotUpdateRecord{}, &Flags::HighSpeed, 0.0f};
        WireReader in(changed);
        read.unpack(in);
        EXPECT_EQ(read.flag, &Flags::Null) << abbreviation;
    }
}

TEST(ShotRecords, ShortRecordsAreRefusedWholeAndChangeNothing) {
    const auto fireBytes = concat({kShotBytes, hex("5600 40600000")});
    for (std::size_t length = 0; length < FireRecord::kWireSize; ++length) {
        FireRecord read;
        // The reader is told a shorter length while the full bytes stay behind it, so reading past
        // the limit would deliver plausible values and show up in the comparison.
        WireReader in(fireBytes.data(), length);
        read.unpack(in);
        EXPECT_FALSE(in.ok()) << length;
        // At 38 of 39 bytes the whole shot part is present, yet it too must stay at its defaults:
        // the record is taken whole or not at all.
        EXPECT_EQ(read, FireRecord{}) << length;
    }
    for (std::size_t length = 0; length < PlayerStateRecord::kWireSize; ++length) {
        PlayerStateRecord read;
        WireReader in(kStateBytes.data(), length);
        read.unpack(in);
        EXPECT_FALSE(in.ok()) << length;
        EXPECT_EQ(read, PlayerStateRecord{}) << length;
    }
}

} // namespace
} // namespace vorlak
