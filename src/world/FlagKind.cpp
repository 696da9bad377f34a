/*
 * Defines the flag kinds as constants and finds them by abbreviation, which is also how a kind
 * travels on the wire. The list of all kinds feeds a map built on first use, and lookups answer
 * from that map, falling back to Flags::Null. A kind read from the wire therefore points at one of
 * these constants, so other code can compare kinds by address. Flag records are packed and
 * unpacked field by field in one order, which both directions must keep.
 */
#include "world/FlagKind.h"

#include <array>

namespace vorlak {

namespace {

// Shared by the four team flags, whose rows differ only in name, abbreviation and team.
constexpr const char* kTeamFlagHelp =
    "Team flag:  If it's yours, prevent other teams from taking it.  If it's not take it to your base to "
    "capture it!";

constexpr auto kGood = FlagQuality::Good;
constexpr auto kBad = FlagQuality::Bad;
// Marks a kind that belongs to no team; color() tests for this value and answers white.
constexpr auto kNone = TeamId::NoTeam;

} // namespace

namespace Flags {
// name, abbreviation, endurance, shot type, quality, team, help text
extern constexpr FlagKind Null{"", "", 0, 0, kGood, kNone, nullptr};
// The star keeps team abbreviations apart from one-letter kinds: "R*" is this flag, while "R" is
// Ricochet.
extern constexpr FlagKind RedTeam{"Red Team", "R*", 0, 0, kGood, TeamId::RedTeam, kTeamFlagHelp};
extern constexpr FlagKind GreenTeam{"Green Team", "G*", 0, 0, kGood, TeamId::GreenTeam, kTeamFlagHelp};
extern constexpr FlagKind BlueTeam{"Blue Team", "B*", 0, 0, kGood, TeamId::BlueTeam, kTeamFlagHelp};
extern constexpr FlagKind PurpleTeam{"Purple Team", "P*", 0, 0, kGood, TeamId::PurpleTeam, kTeamFlagHelp};
extern constexpr FlagKind HighSpeed{
    "High Speed", "V", 1, 0, kGood, kNone, "High Speed (+V):  Tank moves faster.  Outrun bad guys."};
extern constexpr FlagKind QuickTurn{
    "Quick Turn", "A", 1, 0, kGood, kNone, "Angular velocity (+A):  Tank turns faster.  Good for dodging."};
extern constexpr FlagKind OscillationOverthruster{
    "Oscillation Overthruster",
    "OO",
    1,
    0,
    kGood,
    kNone,
    "Oscillation Overthruster (+OO):  Can drive through buildings.  Can't backup or shoot while inside."};
extern constexpr FlagKind RapidFire{"Rapid Fire",
                                    "F",
                                    1,
                                    1,
                                    kGood,
                                    kNone,
                                    "rapid Fire (+F):  Shoots more often.  Shells go faster but not as far."};
extern constexpr FlagKind MachineGun{
    "Machine Gun", "MG", 1, 1, kGood, kNone, "Machine Gun (+MG):  Very fast reload and very short range."};
extern constexpr FlagKind GuidedMissile{"Guided Missile",
                                        "GM",
                                        1,
                                        1,
                                        kGood,
                                        kNone,
                                        "Guided Missile (+GM):  Shots track a target.  Lock on with right "
                                        "button.  Can lock on or retarget after firing."};
// The user's tank compares a shot's kind with this constant's address: while it carries Cloaking,
// shots of this kind are skipped in its hit test.
extern constexpr FlagKind Laser{
    "Laser",
    "L",
    1,
    1,
    kGood,
    kNone,
    "Laser (+L):  Shoots a laser.  Infinite speed and range but long reload time."};
extern constexpr FlagKind Ricochet{
    "Ricochet", "R", 1, 1, kGood, kNone, "Ricochet (+R):  Shots bounce off walls.  Don't shoot yourself!"};
// One of the two kinds whose shots still go through the hit test when the user's tank is zoned;
// ShockWave is the other.
extern constexpr FlagKind SuperBullet{
    "Super Bullet",
    "SB",
    1,
    1,
    kGood,
    kNone,
    "SuperBullet (+SB):  Shoots through buildings.  Can kill Phantom Zone."};
extern constexpr FlagKind InvisibleBullet{
    "Invisible Bullet",
    "IB",
    1,
    0,
    kGood,
    kNone,
    "Invisible Bullet (+IB):  Your shots don't appear on other radars.  "
    "Can still see them out window."};
extern constexpr FlagKind Stealth{"Stealth",
                                  "ST",
                                  1,
                                  0,
                                  kGood,
                                  kNone,
                                  "STealth (+ST):  Tank is invisible on radar.  Shots are still visible.  "
                                  "Sneak up behind enemies!"};
extern constexpr FlagKind Tiny{
    "Tiny",
    "T",
    1,
    0,
    kGood,
    kNone,
    "Tiny (+T):  Tank is small and can get through small openings.  Very hard to hit."};
extern constexpr FlagKind Narrow{
    "Narrow",
    "N",
    1,
    0,
    kGood,
    kNone,
    "Narrow (+N):  Tank is super thin.  Very hard to hit from front but is normal "
    "size from side.  Can get through small openings."};
extern constexpr FlagKind Shield{
    "Shield",
    "SH",
    1,
    0,
    kGood,
    kNone,
    "SHield (+SH):  Getting hit only drops flag.  Flag flies an extra-long time."};
extern constexpr FlagKind Steamroller{
    "Steamroller",
    "SR",
    1,
    0,
    kGood,
    kNone,
    "SteamRoller (+SR):  Destroys tanks you touch but you have to get really "
    "close."};
// UserPlayer::fire starts a shot of this kind at the tank's own position with zero velocity. The
// hit test leaves out the tank's own shots of this kind, since otherwise it could be hit by the
// wave it stands in.
extern constexpr FlagKind ShockWave{"Shock Wave",
                                    "SW",
                                    1,
                                    1,
                                    kGood,
                                    kNone,
                                    "Shock Wave (+SW):  Firing destroys all tanks nearby.  Don't kill "
                                    "teammates!  Can kill tanks on/in buildings."};
extern constexpr FlagKind PhantomZone{
    "Phantom Zone",
    "PZ",
    1,
    0,
    kGood,
    kNone,
    "Phantom Zone (+PZ):  Teleporting toggles Zoned effect.  Zoned tank can "
    "drive through buildings.  Zoned tank can't shoot or be shot (except by "
    "superbullet and shock wave)."};
extern constexpr FlagKind Genocide{
    "Genocide", "G", 1, 0, kGood, kNone, "Genocide (+G):  Killing one tank kills that tank's whole team."};
extern constexpr FlagKind Jumping{"Jumping",
                                  "JP",
                                  1,
                                  0,
                                  kGood,
                                  kNone,
                                  "JumPing (+JP):  Tank can jump.  Use Tab key.  Can't steer in the air."};
extern constexpr FlagKind Identify{
    "Identify", "ID", 1, 0, kGood, kNone, "IDentify (+ID):  Identifies type of nearest flag."};
extern constexpr FlagKind Cloaking{
    "Cloaking",
    "CL",
    1,
    0,
    kGood,
    kNone,
    "CLoaking (+CL):  Makes your tank invisible out-the-window.  Still visible "
    "on radar."};
extern constexpr FlagKind Useless{
    "Useless", "US", 1, 0, kGood, kNone, "USeless (+US):  You have found the useless flag. Use it wisely."};
extern constexpr FlagKind Masquerade{"Masquerade",
                                     "MQ",
                                     1,
                                     0,
                                     kGood,
                                     kNone,
                                     "MasQuerade (+MQ):  In opponent's hud, you appear as a teammate."};
extern constexpr FlagKind Seer{"Seer",
                               "SE",
                               1,
                               0,
                               kGood,
                               kNone,
                               "SEer (+SE):  See stealthed, cloaked and masquerading tanks as normal."};
// As with ShockWave, the user's tank is not hit by its own shots of this kind.
extern constexpr FlagKind Thief{
    "Thief", "TH", 1, 1, kGood, kNone, "THief (+TH):  Steal flags.  Small and fast but can't kill."};
extern constexpr FlagKind Burrow{
    "Burrow",
    "BU",
    1,
    0,
    kGood,
    kNone,
    "Burrow (+BU):  Tank burrows underground, impervious to normal shots, but can "
    "be steamrolled by anyone!"};
// The bad kinds start here. In this table quality Bad goes with endurance 2, while the other good
// kinds have 1 and the team flags and Null have 0.
extern constexpr FlagKind Colorblindness{"Colorblindness",
                                         "CB",
                                         2,
                                         0,
                                         kBad,
                                         kNone,
                                         "ColorBlindness (-CB):  Can't tell team colors.  Don't shoot "
                                         "teammates!"};
extern constexpr FlagKind Obesity{"Obesity",
                                  "O",
                                  2,
                                  0,
                                  kBad,
                                  kNone,
                                  "Obesity (-O):  Tank becomes very large.  Can't fit through teleporters."};
extern constexpr FlagKind LeftTurnOnly{
    "Left Turn Only", "LT", 2, 0, kBad, kNone, "left turn only (-LT):  Can't turn right."};
extern constexpr FlagKind RightTurnOnly{
    "Right Turn Only", "RT", 2, 0, kBad, kNone, "right turn only (-RT):  Can't turn left."};
extern constexpr FlagKind Momentum{
    "Momentum", "M", 2, 0, kBad, kNone, "Momentum (-M):  Tank has inertia.  Acceleration is limited."};
extern constexpr FlagKind Blindness{
    "Blindness", "B", 2, 0, kBad, kNone, "Blindness (-B):  Can't see out window.  Radar still works."};
extern constexpr FlagKind Jamming{
    "Jamming", "JM", 2, 0, kBad, kNone, "JaMming (-JM):  Radar doesn't work.  Can still see."};
extern constexpr FlagKind WideAngle{
    "Wide Angle", "WA", 2, 0, kBad, kNone, "Wide Angle (-WA):  Fish-eye lens distorts view."};
} // namespace Flags

namespace {

// A kind must be listed here to be found by abbreviation or returned by allFlagKinds(). The size
// must change along with the list: extra entries do not compile, but missing ones would be filled
// with null pointers, which the map's construction dereferences.
constexpr std::array<const FlagKind*, 39> kAllKinds{
    &Flags::Null,       &Flags::RedTeam,      &Flags::GreenTeam,       &Flags::BlueTeam,
    &Flags::PurpleTeam, &Flags::HighSpeed,    &Flags::QuickTurn,       &Flags::OscillationOverthruster,
    &Flags::RapidFire,  &Flags::MachineGun,   &Flags::GuidedMissile,   &Flags::Laser,
    &Flags::Ricochet,   &Flags::SuperBullet,  &Flags::InvisibleBullet, &Flags::Stealth,
    &Flags::Tiny,       &Flags::Narrow,       &Flags::Shield,          &Flags::Steamroller,
    &Flags::ShockWave,  &Flags::PhantomZone,  &Flags::Genocide,        &Flags::Jumping,
    &Flags::Identify,   &Flags::Cloaking,     &Flags::Useless,         &Flags::Masquerade,
    &Flags::Seer,       &Flags::Thief,        &Flags::Burrow,          &Flags::Colorblindness,
    &Flags::Obesity,    &Flags::LeftTurnOnly, &Flags::RightTurnOnly,   &Flags::Momentum,
    &Flags::Blindness,  &Flags::Jamming,      &Flags::WideAngle,
};

// Changes only the letters a to z, whatever the locale: 'r' becomes 'R', while '*' and a zero byte
// pass through unchanged.
char upperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

// The span views a constant array that lives as long as the program, so callers may keep it. Its
// first entry is Flags::Null, which a caller looking for real flags has to skip.
std::span<const FlagKind* const> allFlagKinds() { return kAllKinds; }

// The map is built once, by whichever call comes first, and the language makes that initialization
// safe across threads. The returned reference stays valid until the program shuts down.
const FlagKindMap& flagKindsByAbbreviation() {
    // Entered in table order; a later kind with the same abbreviation would replace an earlier one.
    static const FlagKindMap map = [] {
        FlagKindMap kinds;
        // Flags::Null is entered under the empty abbreviation, so looking up an empty string finds
        // it like any other kind.
        for (const FlagKind* kind : kAllKinds) kinds.insert_or_assign(kind->abbreviation, kind);
        return kinds;
    }();
    return map;
}

// Builds the map ahead of time, so that the first lookup does not have to. Calling it again, or
// not at all, changes no result.
void buildFlagKinds() { flagKindsByAbbreviation(); }

// The four team flags take their team's tank colour; the other kinds, Null included, are white.
Vec3 FlagKind::color() const {
    if (team == TeamId::NoTeam) return Vec3(1.0f, 1.0f, 1.0f);
    return teamTankColor(team);
}

// Ignores case and does not fail: "sb" is raised to "SB" and gives SuperBullet, while an unknown
// "zz" gives Flags::Null. An unknown abbreviation and an empty one thus look the same to the
// caller, who can detect either by comparing the result's address with Flags::Null.
const FlagKind& FlagKind::byAbbreviation(std::string_view abbreviation) {
    // Every abbreviation has at most two characters: anything longer names no kind.
    if (abbreviation.size() > 2) return Flags::Null;
    // The length check above is also what keeps the loop inside these two bytes. A kind with a
    // longer abbreviation would need a change here, in that check and in the two-byte wire form.
    char upper[2] = {};
    for (std::size_t i = 0; i < abbreviation.size(); ++i) upper[i] = upperCase(abbreviation[i]);
    const auto& kinds = flagKindsByAbbreviation();
    // The length is passed explicitly because a two-letter abbreviation fills the buffer and
    // leaves no terminating zero.
    const auto found = kinds.find(std::string_view(upper, abbreviation.size()));
    return found == kinds.end() ? Flags::Null : *found->second;
}

// Writes exactly two bytes for any kind, padding with zeros: HighSpeed goes out as 'V' and 0,
// SuperBullet as 'S' and 'B', and Null as two zeros.
WireWriter& FlagKind::packAbbreviation(WireWriter& out) const {
    // The index is checked because reading past the end of a short abbreviation is undefined.
    const auto letter = [&](std::size_t i) {
        return static_cast<std::uint8_t>(i < abbreviation.size() ? abbreviation[i] : '\0');
    };
    return out.write(letter(0)).write(letter(1));
}

// Reverses packAbbreviation. An abbreviation that names no kind is not a read error: the kind
// becomes Flags::Null and reading goes on.
WireReader& FlagKind::unpackAbbreviation(WireReader& in, const FlagKind*& kind) {
    char bytes[2] = {};
    in.readBytes(bytes, 2);
    // On a short read the caller's pointer keeps its earlier value.
    if (!in.ok()) return in;
    // The padding has to be cut off, since a key that included the zero byte would match nothing.
    // 'V' and 0 give length 1, 'S' and 'B' give 2, and a leading zero gives 0 whatever follows it.
    const std::size_t length = bytes[0] == '\0' ? 0 : (bytes[1] == '\0' ? 1 : 2);
    kind = &byAbbreviation(std::string_view(bytes, length));
    return in;
}

// The record's kind is dereferenced at once, so it must not be null; a record without a flag uses
// Flags::Null. The order of the writes is the wire layout, and unpack has to read in the same
// order.
WireWriter& FlagRecord::pack(WireWriter& out) const {
    kind->packAbbreviation(out);
    // The cast fixes the status at 16 bits on the wire, matching the std::uint16_t that unpack
    // reads.
    return out.write(static_cast<std::uint16_t>(status))
        .write(endurance)
        .write(owner)
        .write(position)
        .write(launchPosition)
        .write(landingPosition)
        .write(flightTime)
        .write(flightEnd)
        .write(initialVelocity);
}

WireReader& FlagRecord::unpack(WireReader& in) {
    // Everything is read into a local record and copied over only at the end, so a message that is
    // cut short leaves this record as it was, not half updated.
    FlagRecord read;
    std::uint16_t statusValue = 0;
    FlagKind::unpackAbbreviation(in, read.kind);
    in.read(statusValue)
        .read(read.endurance)
        .read(read.owner)
        .read(read.position)
        .read(read.launchPosition)
        .read(read.landingPosition)
        .read(read.flightTime)
        .read(read.flightEnd)
        .read(read.initialVelocity);
    // This one check covers the abbreviation and all the fields, which is why nothing is tested
    // between the reads.
    if (!in.ok()) return in;
    read.status = static_cast<FlagStatus>(statusValue);
    *this = read;
    return in;
}

} // namespace vorlak
