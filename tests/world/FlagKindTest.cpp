/*
 * Pins down the table of flag kinds and the bytes in which kinds and whole flag records travel.
 * Kinds are compared by address, since each is a single shared object in Flags and a look-up must
 * give back that very object. Text and bytes that match nothing lead to Flags::Null, while input
 * that is too short leaves the target as it was. The team colours are shared state, so the test
 * that changes them puts them back.
 */
#include "world/FlagKind.h"

#include <array>
#include <gtest/gtest.h>
#include <set>

namespace vorlak {
namespace {

// The whole text has to match, not just its start: "GMX" is not "gm" with something added, and "R"
// and "R*" are different kinds. The empty text finds the null kind because that is its own
// abbreviation.
TEST(FlagKind, AbbreviationLookUpIgnoresCaseAndFallsBackToTheNullKind) {
    const struct {
        std::string_view text;
        const FlagKind* kind;
    } cases[] = {
        {"gm", &Flags::GuidedMissile},
        {"R", &Flags::Ricochet},
        {"R*", &Flags::RedTeam},
        {"b*", &Flags::BlueTeam},
        {"bu", &Flags::Burrow},
        {"XX", &Flags::Null},
        {"", &Flags::Null},
        {"VV", &Flags::Null},
        {"GMX", &Flags::Null},
    };
    for (const auto& c : cases) EXPECT_EQ(&FlagKind::byAbbreviation(c.text), c.kind) << c.text;
}

// The map is sorted by the bytes of the abbreviation, so "B*" comes before "BU" because '*' is
// below the letters. allFlagKinds() keeps another order, with HighSpeed at index 5 although its
// "V" comes late in the map.
TEST(FlagKind, RegistryHoldsEveryKindOnceInByteOrder) {
    buildFlagKinds();
    const auto& map = flagKindsByAbbreviation();
    ASSERT_EQ(map.size(), 39u);
    EXPECT_EQ(map.begin()->first, "");
    EXPECT_EQ(map.begin()->second, &Flags::Null);

    auto b = map.find("B");
    ASSERT_NE(b, map.end());
    EXPECT_EQ(std::next(b)->first, "B*");
    EXPECT_EQ(std::next(b, 2)->first, "BU");

    const auto kinds = allFlagKinds();
    ASSERT_EQ(kinds.size(), 39u);
    EXPECT_EQ(kinds[0], &Flags::Null);
    EXPECT_EQ(kinds[5], &Flags::HighSpeed);
    EXPECT_EQ(kinds[38], &Flags::WideAngle);
    std::set<std::string_view> names;
    int good = 0, bad = 0, team = 0;
    for (const FlagKind* kind : kinds) {
        names.insert(kind->name);
        // The order of these tests matters. A team flag counts as a team flag whatever its
        // quality, and the null kind is kept out of the good ones. With it the sum is 4 + 26 + 8 +
        // 1 = 39.
        if (kind->team != TeamId::NoTeam)
            ++team;
        else if (kind->quality == FlagQuality::Bad)
            ++bad;
        else if (kind != &Flags::Null)
            ++good;
        EXPECT_EQ(kind->isSticky(), kind->quality == FlagQuality::Bad) << kind->name;
        EXPECT_EQ(kind->helpText == nullptr, kind == &Flags::Null) << kind->name;
    }
    // A set drops duplicates, so 39 names mean that no two kinds share one.
    EXPECT_EQ(names.size(), 39u);
    EXPECT_EQ(team, 4);
    EXPECT_EQ(good, 26);
    EXPECT_EQ(bad, 8);
}

// A one-letter abbreviation is filled up with a zero byte. A zero in the first byte makes the
// abbreviation empty, whatever follows, so {0, 'V'} reads as the null kind.
TEST(FlagKind, AbbreviationTravelsInTwoBytes) {
    const struct {
        std::array<std::uint8_t, 2> bytes;
        const FlagKind* kind;
    } reads[] = {
        {{'V', 0}, &Flags::HighSpeed},   {{0, 'V'}, &Flags::Null},      {{'Z', 'Z'}, &Flags::Null},
        {{'s', 'w'}, &Flags::ShockWave}, {{'R', '*'}, &Flags::RedTeam},
    };
    for (const auto& r : reads) {
        WireReader in(r.bytes);
        // Starts as a kind that none of the cases expects, so a call that leaves the pointer alone
        // is caught.
        const FlagKind* kind = &Flags::Laser;
        FlagKind::unpackAbbreviation(in, kind);
        EXPECT_TRUE(in.ok());
        // An unknown abbreviation still uses up its two bytes and is no read error, so the fields
        // after it stay in step.
        EXPECT_EQ(in.position(), 2u);
        EXPECT_EQ(kind, r.kind) << r.bytes[0] << r.bytes[1];
    }

    const struct {
        const FlagKind* kind;
        std::array<std::uint8_t, 2> bytes;
    } writes[] = {{&Flags::HighSpeed, {'V', 0}}, {&Flags::Null, {0, 0}}, {&Flags::GreenTeam, {'G', '*'}}};
    for (const auto& w : writes) {
        // Filled with 0xEE so that the padding zero has to be written and cannot just be left
        // over.
        std::array<std::uint8_t, 2> out{0xEE, 0xEE};
        WireWriter writer(out);
        w.kind->packAbbreviation(writer);
        EXPECT_TRUE(writer.ok());
        EXPECT_EQ(out, w.bytes) << w.kind->name;
    }

    const std::array<std::uint8_t, 1> oneByte{'V'};
    WireReader shortInput(oneByte);
    const FlagKind* kind = &Flags::Laser;
    FlagKind::unpackAbbreviation(shortInput, kind);
    EXPECT_FALSE(shortInput.ok());
    EXPECT_EQ(kind, &Flags::Laser);
}

// A team flag asks the team table for its colour on each call, so a change shows at once. Laser
// belongs to no team and is white.
TEST(FlagKind, ColourFollowsTheTeamTable) {
    EXPECT_EQ(Flags::Laser.color(), Vec3(1, 1, 1));
    const Vec3 oldTank = teamTankColor(TeamId::RedTeam);
    const Vec3 oldRadar = teamRadarColor(TeamId::RedTeam);
    setTeamColors(TeamId::RedTeam, Vec3(0.5f, 0.25f, 0.125f), oldRadar);
    EXPECT_EQ(Flags::RedTeam.color(), Vec3(0.5f, 0.25f, 0.125f));
    // The table outlives this test, and later ones in the same program would otherwise see the
    // changed red.
    setTeamColors(TeamId::RedTeam, oldTank, oldRadar);
}

// Numbers travel with the high byte first: 0x3F800000 is 1.0. The fields add up to 55 bytes: 7 for
// kind, status, endurance and owner, 36 for three vectors and 12 for three floats.
TEST(FlagRecord, WireLayoutIsPinnedByteForByte) {
    // Guided Missile in flight, carried by nobody: every field a different value.
    const std::array<std::uint8_t, FlagRecord::kWireSize> bytes{
        'G',  'M',  0x00, 0x03, 0x00, 0x01, 0x07, // kind, status, endurance, owner
        0x3F, 0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, // position 1 2 3
        0xBF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x20, 0x00, 0x00, // launch -1 0 10
        0x42, 0xC8, 0x00, 0x00, 0xC2, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // landing 100 -100 0
        0x3F, 0x00, 0x00, 0x00,                                                 // flight time 0.5
        0x40, 0x80, 0x00, 0x00,                                                 // flight end 4
        0x41, 0x90, 0x00, 0x00,                                                 // velocity 18
    };
    WireReader in(bytes);
    FlagRecord record;
    record.unpack(in);
    ASSERT_TRUE(in.ok());
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(record.kind, &Flags::GuidedMissile);
    EXPECT_EQ(record.status, FlagStatus::InAir);
    EXPECT_EQ(record.endurance, 1);
    EXPECT_EQ(record.owner, 7);
    EXPECT_EQ(record.position, Vec3(1, 2, 3));
    EXPECT_EQ(record.launchPosition, Vec3(-1, 0, 10));
    EXPECT_EQ(record.landingPosition, Vec3(100, -100, 0));
    EXPECT_EQ(record.flightTime, 0.5f);
    EXPECT_EQ(record.flightEnd, 4.0f);
    EXPECT_EQ(record.initialVelocity, 18.0f);

    std::array<std::uint8_t, FlagRecord::kWireSize> out{};
    WireWriter writer(out);
    record.pack(writer);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(out, bytes);

    // Unpacking is all or nothing. Even at 54 bytes, where kind and position are complete, the
    // record keeps its defaults, so a caller never sees a half-read flag.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        WireReader partial(std::span<const std::uint8_t>(bytes).first(length));
        FlagRecord untouched;
        untouched.unpack(partial);
        EXPECT_FALSE(partial.ok()) << length;
        EXPECT_EQ(untouched.kind, &Flags::Null) << length;
        EXPECT_EQ(untouched.position, Vec3(0, 0, 0)) << length;
    }
}

} // namespace
} // namespace vorlak
