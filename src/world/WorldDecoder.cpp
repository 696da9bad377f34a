/*
 * Reads world data in one pass and fills a WorldMap through the same public setters and adders
 * that other code can call. decode checks the header, then takes records until the end code,
 * handing each payload to decodeRecord as a reader of its own. Links gather in the decoder and
 * reach the map in finish, which takeWorld and peekWorld run first. Once takeWorld has given the
 * map away, the setters and adders must not be called, since they use the map without a null
 * check.
 */
#include "world/WorldDecoder.h"

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"

#include <charconv>

namespace vorlak {

namespace {

// The first letter is the high byte, as in big-endian data: 'h', 'e' gives 0x6865. The casts to
// unsigned char keep a negative char from spreading its sign into the high byte.
constexpr std::uint16_t recordCode(char first, char second) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(first) << 8) |
                                      static_cast<unsigned char>(second));
}

constexpr std::uint16_t kHeaderCode = recordCode('h', 'e');
constexpr std::uint16_t kEndCode = recordCode('e', 'd');
constexpr std::uint16_t kFormatVersion = 1;

// A record's code and the exact payload length it must have. A box takes 29 bytes: 12 for the
// position, 4 for the rotation, 12 for the sizes and 1 for the flags. A change to what
// decodeRecord reads needs the matching length changed too.
struct RecordKind {
    std::uint16_t code;
    std::uint16_t length;
};

constexpr RecordKind kBase{recordCode('b', 'a'), 42};
constexpr RecordKind kBox{recordCode('b', 'x'), 29};
constexpr RecordKind kPyramid{recordCode('p', 'y'), 29};
constexpr RecordKind kTeleporter{recordCode('t', 'e'), 33};
constexpr RecordKind kWall{recordCode('w', 'l'), 24};
constexpr RecordKind kLink{recordCode('l', 'n'), 4};
constexpr RecordKind kRecordKinds[] = {kBase, kBox, kPyramid, kTeleporter, kWall, kLink};

/// The obstacle flags byte.
constexpr std::uint8_t kDriveThrough = 0x01;
constexpr std::uint8_t kShootThrough = 0x02;
constexpr std::uint8_t kFlipped = 0x04;

/// The position, rotation and three sizes that open every building record.
struct Placement {
    // The members are read in wire order, 28 bytes in all.
    Vec3 position;
    float rotation = 0.0f;
    Vec3 size;

    void read(WireReader& in) { in.read(position).read(rotation).read(size); }
};

} // namespace

WorldDecoder::WorldDecoder() : WorldDecoder(std::make_unique<WorldMap>()) {}

// The given pointer must not be null, because the decoding steps use it unchecked.
WorldDecoder::WorldDecoder(std::unique_ptr<WorldMap> world) : world_(std::move(world)) {}

void WorldDecoder::setInertia(float linear, float angular) {
    world_->linearAcceleration_ = linear;
    world_->angularAcceleration_ = angular;
}

bool WorldDecoder::addTeamBase(TeamId team, const Vec3& position, float rotation, float width, float breadth,
                               float height) {
    if (!isTableTeam(team)) return false;
    world_->teamBases_[static_cast<std::size_t>(teamIndex(team))].push_back(
        TeamBase{position, rotation, width, breadth, height});
    return true;
}

void WorldDecoder::setLink(int from, int to) {
    if (from < 0) return;
    const auto index = static_cast<std::size_t>(from);
    // With an empty table, from = 3 makes 13 entries. A repeated from overwrites the earlier link,
    // and the target is not checked here but in WorldMap::linkTarget.
    if (links_.size() < index + 1) links_.resize(index + 10, 0);
    links_[index] = to;
}

std::optional<std::size_t> WorldDecoder::decode(std::span<const std::uint8_t> data) {
    WireReader in(data);
    if (!decodeHeader(in)) return std::nullopt;
    for (;;) {
        std::uint16_t length = 0, code = 0;
        in.read(length).read(code);
        // One check covers both reads; data that stops without an end record fails here.
        if (!in.ok()) return std::nullopt;
        // The end record is recognised by its code alone; its length is not looked at.
        if (code == kEndCode) return in.position();
        if (!decodeRecord(code, in.sub(length))) return std::nullopt;
    }
}

bool WorldDecoder::decodeHeader(WireReader& in) {
    std::uint16_t length = 0, code = 0, version = 0;
    in.read(length).read(code).read(version);
    if (!in.ok() || code != kHeaderCode || version != kFormatVersion) return false;

    // The header is read by its layout; its announced length is not examined.
    float worldSize = 0.0f, linear = 0.0f, angular = 0.0f;
    std::uint16_t style = 0, maxPlayers = 0, maxShots = 0, maxFlags = 0, dropTime = 0, dropWins = 0;
    std::uint32_t timeLimit = 0;
    in.read(worldSize).read(style).read(maxPlayers).read(maxShots).read(maxFlags);
    in.read(linear).read(angular).read(dropTime).read(dropWins).read(timeLimit);
    // Nothing is applied until the whole header has been read, so a cut-off header leaves the
    // world and the setting as they were.
    if (!in.ok()) return false;

    // "%f" of the size, written without the locale's help.
    char text[64];
    // The longest float in this form has a sign, 39 digits, a point and 6 decimals, 47 characters,
    // so 64 suffice. The text has no terminating zero and is passed on by length: 800 becomes
    // "800.000000".
    const auto written = std::to_chars(text, text + sizeof text, worldSize, std::chars_format::fixed, 6);
    VariableDatabase::instance().set(GameVariables::WorldSize, std::string_view(text, written.ptr - text),
                                     AccessLevel::Program);

    setGameStyle(style);
    setMaxPlayers(maxPlayers);
    setMaxShots(maxShots);
    setMaxFlags(maxFlags);
    setInertia(linear, angular);
    // The wire value counts tenths of a second: 300 becomes 30 seconds.
    setFlagDropTime(static_cast<float>(dropTime) * 0.1f);
    setFlagDropWins(dropWins);
    setTimeLimit(timeLimit);
    return true;
}

bool WorldDecoder::decodeRecord(std::uint16_t code, WireReader payload) {
    const RecordKind* kind = nullptr;
    for (const RecordKind& candidate : kRecordKinds)
        if (candidate.code == code) kind = &candidate;
    // The payload reader is failed when the data ends inside the record.
    if (!kind || !payload.ok() || payload.remaining() != kind->length) return false;

    if (code == kLink.code) {
        std::uint16_t from = 0, to = 0;
        payload.read(from).read(to);
        setLink(from, to);
        return payload.ok();
    }
    if (code == kWall.code) {
        Vec3 position;
        float rotation = 0.0f, breadth = 0.0f, height = 0.0f;
        payload.read(position).read(rotation).read(breadth).read(height);
        if (!payload.ok()) return false;
        addWall(WallObstacle(position, rotation, breadth, height));
        return true;
    }
    if (code == kBase.code) {
        std::uint16_t team = 0;
        Placement at;
        payload.read(team);
        at.read(payload);
        payload.skip(12); // three values the client does not use
        // The team is checked before anything is added, so a bad number leaves neither a building
        // nor a base rectangle.
        if (!payload.ok() || !isTableTeam(teamFromNumber(team))) return false;
        // A base is stored twice: as an obstacle for collisions, and as a rectangle in its team's
        // list, which teamBaseAt searches.
        addBase(BaseBuilding(at.position, at.rotation, at.size, teamFromNumber(team)));
        return addTeamBase(teamFromNumber(team), at.position, at.rotation, at.size.x, at.size.y, at.size.z);
    }

    Placement at;
    float border = 0.0f;
    std::uint8_t flags = 0;
    at.read(payload);
    // Boxes, pyramids and teleporters share this layout, except that a teleporter has its border
    // between the sizes and the flags.
    if (code == kTeleporter.code) payload.read(border);
    payload.read(flags);
    if (!payload.ok()) return false;
    const bool drive = (flags & kDriveThrough) != 0;
    const bool shoot = (flags & kShootThrough) != 0;
    if (code == kBox.code) {
        addBox(BoxBuilding(at.position, at.rotation, at.size.x, at.size.y, at.size.z, drive, shoot, false));
    } else if (code == kPyramid.code) {
        PyramidBuilding pyramid(at.position, at.rotation, at.size.x, at.size.y, at.size.z, drive, shoot);
        // The flipped bit is ignored for boxes and teleporters.
        if (flags & kFlipped) pyramid.setFlipped(true);
        addPyramid(pyramid);
    } else {
        addTeleporter(
            Teleporter(at.position, at.rotation, at.size.x, at.size.y, at.size.z, border, drive, shoot));
    }
    return true;
}

// Runs again on each peek, so it must bear repeating: the flag records are made afresh, and the
// links are copied rather than moved so that the decoder keeps its table. maxFlags_ must not be
// negative, as it becomes an unsigned size.
void WorldDecoder::finish() {
    WorldMap& world = *world_;
    if (!world.hasInertia()) setInertia(0.0f, 0.0f);
    world.flags_.assign(static_cast<std::size_t>(world.maxFlags_), FlagRecord{});
    world.links_ = links_;
}

std::unique_ptr<WorldMap> WorldDecoder::takeWorld() {
    if (world_) finish();
    // Leaves world_ null, so a second take or a later peek skips finish and returns null.
    return std::move(world_);
}

const WorldMap* WorldDecoder::peekWorld() {
    if (world_) finish();
    return world_.get();
}

} // namespace vorlak
