/*
 * Checks the team look-ups for names, colours and image prefixes, above all with numbers outside
 * the tables, and the wire form of a team record. Colours and prefixes live in state shared by the
 * whole program, so tests that write to it must mind what they leave behind.
 */
#include "world/Team.h"

#include "config/VariableDatabase.h"

#include <array>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

TEST(Team, NamesCoverTheTableAndEverythingElseIsInvalid) {
    EXPECT_EQ(teamName(TeamId::AutomaticTeam), "Automatic");
    EXPECT_EQ(teamName(TeamId::NoTeam), "No Team??");
    EXPECT_EQ(teamName(TeamId::RogueTeam), "Rogue");
    EXPECT_EQ(teamName(TeamId::PurpleTeam), "Purple Team");
    EXPECT_EQ(teamName(TeamId::RabbitTeam), "Rabbit");
    // teamFromNumber accepts numbers that belong to no team, so each look-up has to cope with them
    // itself.
    for (int number : {7, -3, 1000}) EXPECT_EQ(teamName(teamFromNumber(number)), "Invalid team") << number;
}

TEST(Team, ColourLookUpsFallBackToRogueOutsideTheTables) {
    for (int number : {-2, -1, 7, 255, -32768}) {
        const TeamId team = teamFromNumber(number);
        // Comparing addresses shows that the fallback returns rogue's own entry, not an equal
        // copy.
        EXPECT_EQ(&teamTankColor(team), &teamTankColor(TeamId::RogueTeam)) << number;
        EXPECT_EQ(&teamRadarColor(team), &teamRadarColor(TeamId::RogueTeam)) << number;
    }
    EXPECT_EQ(teamTankColor(TeamId::NoTeam), Vec3(0, 0, 0));
    EXPECT_EQ(teamRadarColor(TeamId::NoTeam), Vec3(1, 1, 0));
    EXPECT_EQ(teamRadarColor(TeamId::BlueTeam), Vec3(0.08f, 0.25f, 1.0f));
}

TEST(Team, SettingColoursChangesOnlyThatTeam) {
    // These must be copies: the look-ups return references, which would follow the change and
    // leave nothing to restore at the end.
    const Vec3 oldRed = teamTankColor(TeamId::RedTeam);
    const Vec3 oldBlue = teamTankColor(TeamId::BlueTeam);
    const Vec3 oldBlueRadar = teamRadarColor(TeamId::BlueTeam);

    setTeamColors(TeamId::NoTeam, Vec3(0.5f), Vec3(0.5f));
    setTeamColors(teamFromNumber(9), Vec3(0.5f), Vec3(0.5f));
    // Reading falls back to rogue but writing must not, or the two calls above would have
    // recoloured it.
    EXPECT_EQ(teamTankColor(TeamId::RogueTeam), Vec3(0, 0, 0));
    EXPECT_EQ(teamRadarColor(TeamId::RogueTeam), Vec3(1, 1, 0));

    setTeamColors(TeamId::BlueTeam, Vec3(0.1f, 0.2f, 0.3f), Vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(teamTankColor(TeamId::BlueTeam), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(teamRadarColor(TeamId::BlueTeam), Vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(teamTankColor(TeamId::RedTeam), oldRed);
    setTeamColors(TeamId::BlueTeam, oldBlue, oldBlueRadar);
}

TEST(Team, OnlyTheFourColourTeamsHaveTeamColours) {
    for (int number = -2; number <= 7; ++number)
        EXPECT_EQ(hasTeamColor(teamFromNumber(number)), number >= 1 && number <= 4) << number;
}

TEST(Team, PrefixVariablesFallBackToRogue) {
    EXPECT_EQ(teamImagePrefixVariable(TeamId::GreenTeam), "greenTeamPrefix");
    EXPECT_EQ(teamImagePrefixVariable(TeamId::RabbitTeam), "rabbitTeamPrefix");
    for (int number : {-2, -1, 0, 5, 7})
        EXPECT_EQ(teamImagePrefixVariable(teamFromNumber(number)), "rogueTeamPrefix") << number;

    auto& variables = VariableDatabase::instance();
    // Clears any earlier value from the shared database, so the look-up meets an unset variable.
    variables.unset("purpleTeamPrefix", AccessLevel::Program);
    EXPECT_EQ(teamImagePrefix(TeamId::PurpleTeam), "");
    variables.set("rogueTeamPrefix", "rogue_", AccessLevel::Program);
    EXPECT_EQ(teamImagePrefix(TeamId::ObserverTeam), "rogue_");
    EXPECT_EQ(teamImagePrefix(teamFromNumber(42)), "rogue_");
}

TEST(Team, RecordTravelsAsThreeBigEndianWords) {
    // Each word has its high byte first, so 0x00, 0x0A reads as 10. Packing the record again must
    // give the same six bytes.
    const std::array<std::uint8_t, 6> bytes{0x00, 0x03, 0x00, 0x0A, 0x00, 0x02};
    WireReader in(bytes);
    TeamRecord record;
    record.unpack(in);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(record, (TeamRecord{3, 10, 2}));

    std::array<std::uint8_t, 6> out{};
    WireWriter writer(out);
    record.pack(writer);
    EXPECT_EQ(out, bytes);

    // Five bytes hold two words and half of the third. The failure shows in the reader's state,
    // which callers must check after unpacking; the record's contents are not examined here.
    WireReader shortInput(std::span<const std::uint8_t>(bytes).first(5));
    TeamRecord untouched;
    untouched.unpack(shortInput);
    EXPECT_FALSE(shortInput.ok());
}

} // namespace
} // namespace vorlak
