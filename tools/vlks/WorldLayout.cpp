// The server's world: reading text world files, making the random map and encoding the world
// data that clients download.

#include "WorldLayout.h"

#include "JoinText.h"
#include "base/Angles.h"

#include "base/Random.h"
#include "base/RegularFile.h"
#include "base/WireReader.h"
#include "network/MessageCode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace vorlak::vlks {

namespace {

// ---- encoding ---------------------------------------------------------------------------

/// Appends one record of the world data: length, code, then the payload that fill writes.
template <std::size_t Length, typename Fill>
void appendRecord(std::vector<std::uint8_t>& data, char first, char second, Fill fill) {
    // Length counts the payload alone, so a 29-byte box record takes 33 bytes. The array starts
    // zeroed, so whatever fill leaves unwritten goes out as zeros.
    std::array<std::uint8_t, 4 + Length> bytes{};
    WireWriter out(bytes);
    out.write(static_cast<std::uint16_t>(Length)).write(messageCode(first, second));
    fill(out);
    data.insert(data.end(), bytes.begin(), bytes.end());
}

// Takes 28 bytes: three floats of position, then rotation, width, breadth and height. The record
// lengths in appendObstacle count on this.
void writePlacement(WireWriter& out, const LayoutObstacle& o) {
    out.write(o.position).write(o.rotation).write(o.width).write(o.breadth).write(o.height);
}

// Packs the flags into one byte: 1 for driving through, 2 for shooting through, 4 for flipped. A
// passable box gives 3.
std::uint8_t throughBits(const LayoutObstacle& o) {
    return static_cast<std::uint8_t>((o.driveThrough ? 1 : 0) | (o.shootThrough ? 2 : 0) |
                                     (o.flipped ? 4 : 0));
}

void appendObstacle(std::vector<std::uint8_t>& data, const LayoutObstacle& o) {
    switch (o.kind) {
    case LayoutObstacle::Kind::Base:
        // 42 is 2 bytes of team, 28 of placement and 12 for the three closing floats; a changed
        // field needs a changed length.
        appendRecord<42>(data, 'b', 'a', [&](WireWriter& out) {
            out.write(static_cast<std::uint16_t>(teamIndex(o.team)));
            writePlacement(out, o);
            out.write(0.0f).write(0.0f).write(0.0f);
        });
        break;
    case LayoutObstacle::Kind::Box:
        appendRecord<29>(data, 'b', 'x', [&](WireWriter& out) {
            writePlacement(out, o);
            out.write(throughBits(o));
        });
        break;
    case LayoutObstacle::Kind::Pyramid:
        appendRecord<29>(data, 'p', 'y', [&](WireWriter& out) {
            writePlacement(out, o);
            out.write(throughBits(o));
        });
        break;
    case LayoutObstacle::Kind::Teleporter:
        appendRecord<33>(data, 't', 'e', [&](WireWriter& out) {
            writePlacement(out, o);
            // The mask keeps only the drive and shoot bits, so a teleporter never carries the
            // flipped bit.
            out.write(o.border).write(static_cast<std::uint8_t>(throughBits(o) & 3));
        });
        break;
    }
}

// ---- the text world file ----------------------------------------------------------------

/// A value that must be a whole number in a range; checked before it is converted, so that no
/// value of the file is ever converted out of range.
std::optional<int> wholeNumber(float value, int low, int high) {
    // The range test is written as a negated "inside" so that NaN, which fails every comparison,
    // is refused too.
    if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high)) ||
        std::floor(value) != value)
        return std::nullopt;
    return static_cast<int>(value);
}

enum class Section { None, Base, Box, Pyramid, Teleporter, Link, World };

struct SectionName {
    std::string_view word;
    Section section;
};
// "end" is not in this table, so an "end" outside a section is reported as an unknown section.
constexpr std::array kSections{
    SectionName{"base", Section::Base},       SectionName{"box", Section::Box},
    SectionName{"pyramid", Section::Pyramid}, SectionName{"teleporter", Section::Teleporter},
    SectionName{"link", Section::Link},       SectionName{"world", Section::World},
};

// The words are views into the line and must not outlive its text.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave i equal to start. Skipping that case keeps empty words
        // out, and parseLine relies on it when it looks at a word's first character.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

/// Reads a whole word as a finite number in the "C" form.
std::optional<float> parseNumber(std::string_view word) {
    float value = 0.0f;
    // Taken before the sign is dropped; remove_prefix moves only the front of the view, so the end
    // stays right.
    const char* end = word.data() + word.size();
    // std::from_chars accepts a leading minus but no plus.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const auto result = std::from_chars(word.data(), end, value);
    // Comparing ptr with end refuses a word that is only partly a number, such as "12abc". The
    // isfinite test is needed because from_chars also reads "inf" and "nan".
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads the text line by line: openSection starts an obstacle or link, attribute fills it in and
// closeSection checks it and adds it to the layout. The first error is kept in error_ and ends the
// loop. The state is not reset, so each text needs its own parser.
class TextWorldParser {
public:
    std::variant<WorldLayout, WorldFileError> parse(std::string_view text) {
        int lineNumber = 0;
        std::size_t start = 0;
        // The test is <= so that an empty text, or the rest after a final newline, still passes as
        // one empty line, which parseLine ignores.
        while (start <= text.size() && !error_) {
            // Without a further newline, find gives npos, and min cuts that down to the end of the
            // text.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line = text.substr(start, end - start);
            // Lines may end in CRLF; a carriage return left in place would become part of the last
            // word.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNumber;
            parseLine(splitWords(line), lineNumber);
            if (end == text.size()) break;
            start = end + 1;
        }
        // The error names the line that opened the section, since the end of the text says little
        // about where "end" was forgotten.
        if (!error_ && section_ != Section::None)
            fail(sectionLine_, joinText({"section \"", sectionWord_, "\" has no \"end\""}));
        if (error_) return *error_;
        return layout_;
    }

private:
    void parseLine(const std::vector<std::string_view>& words, int line) {
        // A # starts a comment only as the first character of the line's first word. After an
        // attribute's values it is read as one more value and refused as not a number.
        if (words.empty() || words.front().front() == '#') return;
        const std::string_view word = words.front();
        if (section_ == Section::None) return openSection(words, line);
        if (word == "end") {
            if (words.size() != 1) return fail(line, "\"end\" takes no values");
            return closeSection(line);
        }
        // Values are converted before the attribute's name is looked at, so on a line with both
        // faults the bad number is the one reported.
        std::vector<float> values;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto value = parseNumber(words[i]);
            if (!value) return fail(line, joinText({"\"", words[i], "\" is not a number"}));
            values.push_back(*value);
        }
        attribute(word, values, line);
    }

    void openSection(const std::vector<std::string_view>& words, int line) {
        const auto found = std::find_if(kSections.begin(), kSections.end(),
                                        [&](const SectionName& s) { return s.word == words.front(); });
        if (found == kSections.end())
            return fail(line, joinText({"unknown section \"", words.front(), "\""}));
        if (words.size() != 1) return fail(line, "a section name stands alone on its line");
        section_ = found->section;
        // Refers to the table's own literal rather than to the line, and serves the later error
        // messages.
        sectionWord_ = found->word;
        sectionLine_ = line;
        obstacle_ = LayoutObstacle{};
        link_ = LayoutLink{};
        // Otherwise the "color" of an earlier base would satisfy the check for the next one.
        seen_.clear();
        switch (section_) {
        case Section::Base:
            obstacle_.kind = LayoutObstacle::Kind::Base;
            break;
        case Section::Pyramid:
            obstacle_.kind = LayoutObstacle::Kind::Pyramid;
            break;
        case Section::Teleporter:
            obstacle_.kind = LayoutObstacle::Kind::Teleporter;
            break;
        // Links and worlds land here too; their obstacle_ goes unused, because closeSection adds
        // it only for obstacle sections.
        default:
            obstacle_.kind = LayoutObstacle::Kind::Box;
            break;
        }
    }

    bool isObstacle() const {
        return section_ == Section::Base || section_ == Section::Box || section_ == Section::Pyramid ||
               section_ == Section::Teleporter;
    }

    // On a wrong count this records the error before it returns false; the chains in attribute
    // depend on that.
    bool expect(const std::vector<float>& values, std::size_t count, std::string_view name, int line) {
        if (values.size() == count) return true;
        fail(line,
             joinText({"\"", name, "\" takes ", std::to_string(count), count == 1 ? " value" : " values"}));
        return false;
    }

    // When a name matches but expect fails, control falls through the remaining branches to the
    // last one. The !error_ test there keeps a wrong count from being handled as an unknown
    // attribute as well.
    void attribute(std::string_view name, const std::vector<float>& values, int line) {
        const std::string key(name);
        if (isObstacle()) {
            if (name == "position" && expect(values, 3, name, line)) {
                obstacle_.position = Vec3(values[0], values[1], values[2]);
                // A flipped pyramid is written with its height negated, so -0 flips too.
                if (section_ == Section::Pyramid && std::signbit(values[2])) {
                    // A pyramid at "position 0 0 -10" is stored with z 10 and flipped set; other
                    // obstacles keep a negative z as it stands.
                    obstacle_.flipped = true;
                    obstacle_.position.z = -values[2];
                }
            } else if (name == "size" && expect(values, 3, name, line)) {
                if (values[0] < 0.0f || values[1] < 0.0f || values[2] < 0.0f)
                    return fail(line, "sizes are not negative");
                obstacle_.width = values[0];
                obstacle_.breadth = values[1];
                obstacle_.height = values[2];
            } else if (name == "rotation" && expect(values, 1, name, line)) {
                // The file gives degrees, so 90 becomes about 1.571.
                obstacle_.rotation = values[0] * kPi / 180.0f;
            } else if (name == "color" && section_ == Section::Base && expect(values, 1, name, line)) {
                // Both 2.5 and 5 are refused here, so teamFromNumber only gets whole numbers from
                // 1 to 4.
                const auto team = wholeNumber(values[0], 1, 4);
                if (!team) return fail(line, "a base's color is a team from 1 to 4");
                obstacle_.team = teamFromNumber(*team);
            } else if (name == "border" && section_ == Section::Teleporter && expect(values, 1, name, line)) {
                if (values[0] < 0.0f) return fail(line, "a border is not negative");
                obstacle_.border = values[0];
            } else if (name == "passable" && expect(values, 0, name, line)) {
                obstacle_.driveThrough = obstacle_.shootThrough = true;
            } else if (name == "drivethrough" && expect(values, 0, name, line)) {
                obstacle_.driveThrough = true;
            } else if (name == "shootthrough" && expect(values, 0, name, line)) {
                obstacle_.shootThrough = true;
            } else if (!error_) {
                return unknown(name, line);
            }
        } else if (section_ == Section::Link) {
            if ((name == "from" || name == "to") && expect(values, 1, name, line)) {
                // The upper bound is the largest value that fits the 16-bit field to which encode
                // casts a face.
                const auto face = wholeNumber(values[0], 0, 65535);
                if (!face) return fail(line, "a teleporter face is a whole number from 0 to 65535");
                (name == "from" ? link_.from : link_.to) = *face;
            } else if (!error_) {
                return unknown(name, line);
            }
        } else {
            if (name == "size" && expect(values, 1, name, line)) {
                if (values[0] <= 0.0f) return fail(line, "the world's size is above 0");
                // The file gives half the side of the world: "size 400" makes a world 800 wide.
                layout_.worldSize = 2.0f * values[0];
            } else if (name == "flagHeight" && expect(values, 1, name, line)) {
                if (values[0] < 0.0f) return fail(line, "the flag height is not negative");
                layout_.flagHeight = values[0];
            } else if (!error_) {
                return unknown(name, line);
            }
        }
        // Reached without an error only when the values were accepted; closeSection looks here for
        // the required attributes.
        if (!error_) seen_.push_back(key);
    }

    // Required attributes are checked only at "end", because they may come in any order. A world
    // section has nothing to add here, as attribute writes straight into the layout.
    void closeSection(int line) {
        const auto has = [&](std::string_view key) {
            return std::find(seen_.begin(), seen_.end(), key) != seen_.end();
        };
        if (section_ == Section::Link) {
            if (!has("from") || !has("to")) return fail(line, "a link needs \"from\" and \"to\"");
            layout_.links.push_back(link_);
        } else if (isObstacle()) {
            if (section_ == Section::Base && !has("color")) return fail(line, "a base needs a \"color\"");
            if (section_ == Section::Teleporter) {
                // The file holds the frame's outer size; the world data holds the field's.
                obstacle_.breadth -= 2.0f * obstacle_.border;
                // The border counts twice in the breadth, for the two posts, and once in the
                // height. An outer breadth and height of 10 with a border of 1 leave 8 and 9. This
                // waits for "end" since "size" may come before or after "border".
                obstacle_.height -= obstacle_.border;
                // A field of exactly zero breadth or height is still accepted.
                if (obstacle_.breadth < 0.0f || obstacle_.height < 0.0f)
                    return fail(line, "a teleporter is larger than its border");
            }
            layout_.obstacles.push_back(obstacle_);
        }
        section_ = Section::None;
    }

    void unknown(std::string_view name, int line) {
        fail(line, joinText({"unknown attribute \"", name, "\" in \"", sectionWord_, "\""}));
    }

    void fail(int line, std::string message) {
        // Keeps the first error; later calls change nothing.
        if (!error_) error_ = WorldFileError{line, std::move(message)};
    }

    WorldLayout layout_;
    Section section_ = Section::None;
    std::string_view sectionWord_;
    // Where the open section began, for the error about a missing "end".
    int sectionLine_ = 0;
    // The obstacle under construction; it reaches the layout only when its section closes without
    // an error.
    LayoutObstacle obstacle_;
    LayoutLink link_;
    std::vector<std::string> seen_;
    std::optional<WorldFileError> error_;
};

// ---- the random map ---------------------------------------------------------------------

float between(float low, float high) { return low + (high - low) * randomFraction(); }

// A circle on the ground that an obstacle keeps for itself, clearance included.
struct Footprint {
    float x, y, radius;
};

bool fitsAmong(const std::vector<Footprint>& taken, const Footprint& f) {
    return std::none_of(taken.begin(), taken.end(), [&](const Footprint& t) {
        // Circles may touch but not overlap: radii of 25 and 30 need centres at least 55 apart.
        return std::hypot(t.x - f.x, t.y - f.y) < t.radius + f.radius;
    });
}

/// Places an obstacle at a random spot that keeps clear of those placed already.
void placeRandomly(WorldLayout& layout, std::vector<Footprint>& taken, LayoutObstacle o, float reach,
                   float clearance) {
    // Width and breadth are half sizes, so their hypotenuse is the distance from centre to corner,
    // and the circle holds the obstacle at any rotation. Half sizes of 7 and 15 with a clearance
    // of 12 give about 28.6.
    const float radius = std::hypot(o.width, o.breadth) + clearance;
    // After 60 spots that do not fit, the obstacle is left out without an error, so a map can hold
    // fewer obstacles than were asked for.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const Footprint f{between(-reach, reach), between(-reach, reach), radius};
        if (!fitsAmong(taken, f)) continue;
        o.position = Vec3(f.x, f.y, o.position.z);
        // Can be drawn after the fit test, because the circle does not depend on the rotation.
        o.rotation = between(0.0f, 2.0f * kPi);
        taken.push_back(f);
        layout.obstacles.push_back(o);
        return;
    }
}

} // namespace

int WorldLayout::teleporterCount() const {
    return static_cast<int>(std::count_if(obstacles.begin(), obstacles.end(), [](const LayoutObstacle& o) {
        return o.kind == LayoutObstacle::Kind::Teleporter;
    }));
}

bool WorldLayout::hasBase(TeamId team) const {
    return std::any_of(obstacles.begin(), obstacles.end(), [&](const LayoutObstacle& o) {
        return o.kind == LayoutObstacle::Kind::Base && o.team == team;
    });
}

std::vector<std::uint8_t> WorldLayout::encode(const WorldRules& rules, float wallHeight) const {
    std::vector<std::uint8_t> data;
    // Each term is a payload plus its 4-byte head: 34 for the header, 28 a wall, 8 a link and 4
    // for the end. The 46 is a base, the longest obstacle record, so the sum is an upper bound and
    // the vector does not grow again.
    data.reserve(34 + 4 * 28 + 46 * obstacles.size() + 8 * links.size() + 4);
    appendRecord<30>(data, 'h', 'e', [&](WireWriter& out) {
        out.write(std::uint16_t{1}).write(worldSize).write(rules.gameStyle).write(rules.maxPlayers);
        out.write(rules.maxShots).write(rules.maxFlags).write(0.0f).write(0.0f);
        out.write(rules.flagDropTime).write(rules.flagDropWins).write(rules.timeLimit);
    });

    // The outer walls face inwards: a wall's rotation is the direction of its face.
    const float half = 0.5f * worldSize;
    // In a world of 800, the first wall stands at x = -400 with rotation 0 and so faces towards
    // positive x.
    const std::array<std::array<float, 3>, 4> walls{
        {{-half, 0.0f, 0.0f}, {half, 0.0f, kPi}, {0.0f, -half, 0.5f * kPi}, {0.0f, half, 1.5f * kPi}}};
    for (const auto& wall : walls)
        appendRecord<24>(data, 'w', 'l', [&](WireWriter& out) {
            // As a half size, half makes each wall span the whole side of the world.
            out.write(Vec3(wall[0], wall[1], 0.0f)).write(wall[2]).write(half).write(wallHeight);
        });

    constexpr std::array kOrder{LayoutObstacle::Kind::Base, LayoutObstacle::Kind::Box,
                                LayoutObstacle::Kind::Pyramid, LayoutObstacle::Kind::Teleporter};
    // One pass per kind keeps the layout's order within that kind. Links name teleporters by their
    // number, so the teleporters must not be reordered among themselves.
    for (const auto kind : kOrder)
        for (const auto& o : obstacles)
            if (o.kind == kind) appendObstacle(data, o);
    for (const auto& link : links)
        appendRecord<4>(data, 'l', 'n', [&](WireWriter& out) {
            out.write(static_cast<std::uint16_t>(link.from)).write(static_cast<std::uint16_t>(link.to));
        });
    appendRecord<0>(data, 'e', 'd', [](WireWriter&) {});
    return data;
}

std::variant<WorldLayout, WorldFileError> parseTextWorld(std::string_view text) {
    return TextWorldParser().parse(text);
}

std::variant<WorldLayout, WorldFileError> readTextWorld(const std::filesystem::path& path) {
    std::ifstream file;
    // Binary mode leaves line endings alone; the parser drops the carriage returns itself.
    if (!openRegularFile(file, path, std::ios::binary)) return WorldFileError{0, "cannot open the file"};
    std::ostringstream text;
    // An empty file sets the fail bit on text, which does no harm: str() is then empty and the
    // result is a default layout without obstacles.
    text << file.rdbuf();
    return parseTextWorld(text.str());
}

// All steps share one list of taken circles. The fixed places, the middle and the bases, go in
// first and untested; boxes, pyramids and teleporters then compete, in that order, for the room
// left.
WorldLayout makeRandomWorld(const RandomMapChoice& choice) {
    WorldLayout layout;
    const float half = 0.5f * layout.worldSize;
    std::vector<Footprint> taken;
    // The middle stays open, so that the first fights have room.
    taken.push_back({0.0f, 0.0f, 25.0f});

    if (choice.teamBases) {
        constexpr std::array kTeams{TeamId::RedTeam, TeamId::GreenTeam, TeamId::BlueTeam, TeamId::PurpleTeam};
        // With the default size this is 340, so a base with a half size of 30 ends 30 short of the
        // wall.
        const float away = half - 60.0f;
        const std::array<std::array<float, 2>, 4> places{
            {{-away, 0.0f}, {away, 0.0f}, {0.0f, -away}, {0.0f, away}}};
        for (std::size_t i = 0; i < kTeams.size(); ++i) {
            LayoutObstacle base;
            base.kind = LayoutObstacle::Kind::Base;
            base.team = kTeams[i];
            base.position = Vec3(places[i][0], places[i][1], 0.0f);
            base.width = base.breadth = 30.0f;
            layout.obstacles.push_back(base);
            // The base's corner is about 42.4 from its centre, so some 17 units around it stay
            // free as well.
            taken.push_back({places[i][0], places[i][1], 60.0f});
        }
    }

    // Centres stay within 370 of the middle on each axis. The largest box reaches about 21.2 from
    // its centre, so it cannot touch the wall at 400.
    const float reach = half - 30.0f;
    constexpr float kBoxHeight = 6.0f * 1.57f;
    for (int i = 0; i < 36; ++i) {
        LayoutObstacle box;
        box.width = between(7.0f, 15.0f);
        box.breadth = between(7.0f, 15.0f);
        // About one box in four is twice as high, 18.84 instead of 9.42.
        box.height = kBoxHeight * (randomFraction() < 0.25f ? 2.0f : 1.0f);
        placeRandomly(layout, taken, box, reach, 12.0f);
    }
    constexpr float kTankHeight = 2.05f;
    for (int i = 0; i < 24; ++i) {
        LayoutObstacle pyramid;
        pyramid.kind = LayoutObstacle::Kind::Pyramid;
        pyramid.width = pyramid.breadth = 4.0f * kTankHeight;
        pyramid.height = 5.0f * kTankHeight;
        placeRandomly(layout, taken, pyramid, reach, 10.0f);
    }
    if (choice.teleporters) {
        for (int i = 0; i < 8; ++i) {
            LayoutObstacle teleporter;
            teleporter.kind = LayoutObstacle::Kind::Teleporter;
            teleporter.width = 1.12f;
            teleporter.breadth = 4.48f;
            // Breadth and height are already the field's, without the border, so the subtraction
            // done in closeSection is not needed here.
            teleporter.height = 9.08f;
            teleporter.border = 1.12f;
            placeRandomly(layout, taken, teleporter, reach, 12.0f);
        }
        // Teleporters work in pairs: going in one side of one comes out of the other's far side,
        // and driving back in returns the tank where it came from.
        const int count = layout.teleporterCount();
        // Uses the number actually placed. With an odd count the last teleporter stays unlinked: 7
        // give the pairs 0-1, 2-3 and 4-5.
        for (int a = 0; a + 1 < count; a += 2)
            for (int face = 0; face < 2; ++face) {
                // Teleporter n has the faces 2n and 2n + 1. For the pair 0 and 1 the two lines
                // give 0 to 3, 2 to 1, 1 to 2 and 3 to 0, so each link has its reverse.
                layout.links.push_back({2 * a + face, 2 * (a + 1) + (1 - face)});
                layout.links.push_back({2 * (a + 1) + face, 2 * a + (1 - face)});
            }
        // Each face is the start of just one link, so sorting by from alone fixes the order.
        std::sort(layout.links.begin(), layout.links.end(),
                  [](const LayoutLink& l, const LayoutLink& r) { return l.from < r.from; });
    }
    return layout;
}

} // namespace vorlak::vlks
