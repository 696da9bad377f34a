// The text world file: the format in which world files are given to the game server.
//
// Plain text, one item per line: sections of a keyword line, attribute lines that begin with a
// tab, "end" and an empty line. Numbers have at most 6 significant digits in the "C" locale;
// rotations are degrees. Walls are not written: the server makes them from the world size.

#include "base/Angles.h"
#include "base/RegularFile.h"
#include "world/WorldMap.h"

#include "config/GameVariables.h"
#include "config/VariableDatabase.h"
#include "world/Intersect.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

namespace vorlak {

namespace {

// What the game variables default to when the database has no default text for them.
constexpr float kDefaultWorldSize = 800.0f;
constexpr float kDefaultFlagHeight = 10.0f;

class TextWorldWriter {
public:
    TextWorldWriter() { out_.imbue(std::locale::classic()); }

    std::string text() const { return out_.str(); }

    void write(const BaseBuilding& base) {
        out_ << "base\n";
        placement(base);
        out_ << "\tcolor " << teamIndex(base.getTeam()) << '\n';
        throughLine(base);
        out_ << "end\n\n";
    }

    void write(const BoxBuilding& box) {
        out_ << "box\n";
        placement(box);
        throughLine(box);
        out_ << "end\n\n";
    }

    void write(const PyramidBuilding& pyramid) {
        out_ << "pyramid\n";
        // A flipped pyramid is written with its z negated, so 0 becomes -0.
        const Vec3& p = pyramid.getPosition();
        position(Vec3(p.x, p.y, pyramid.isFlipped() ? -p.z : p.z));
        sizeAndRotation(pyramid);
        throughLine(pyramid);
        out_ << "end\n\n";
    }

    void write(const Teleporter& teleporter) {
        out_ << "teleporter\n";
        placement(teleporter);
        out_ << "\tborder " << teleporter.getBorder() << '\n';
        out_ << "end\n\n";
    }

    void link(std::size_t from, std::int32_t to) {
        out_ << "link\n\tfrom " << from << "\n\tto " << to << "\nend\n\n";
    }

    void worldSection(const float* halfSize, const float* flagHeight) {
        out_ << "world\n";
        if (halfSize) out_ << "\tsize " << *halfSize << '\n';
        if (flagHeight) out_ << "\tflagHeight " << *flagHeight << '\n';
        out_ << "end\n\n";
    }

private:
    void position(const Vec3& p) { out_ << "\tposition " << p.x << ' ' << p.y << ' ' << p.z << '\n'; }

    void sizeAndRotation(const Obstacle& o) {
        out_ << "\tsize " << o.getWidth() << ' ' << o.getBreadth() << ' ' << o.getHeight() << '\n';
        out_ << "\trotation " << o.getRotation() * 180.0f / kPi << '\n';
    }

    void placement(const Obstacle& o) {
        position(o.getPosition());
        sizeAndRotation(o);
    }

    void throughLine(const Obstacle& o) {
        if (o.canDriveThrough() && o.canShootThrough()) {
            out_ << "passable\n";
            return;
        }
        if (o.canDriveThrough()) out_ << "drivethrough\n";
        if (o.canShootThrough()) out_ << "shootthrough\n";
    }

    std::ostringstream out_;
};

/// The number a variable's default text gives, or the fallback when it gives none.
float defaultNumber(std::string_view name, float fallback) {
    const std::string text = VariableDatabase::instance().getDefault(name);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

} // namespace

bool WorldMap::writeTextFile(const std::filesystem::path& path) const {
    TextWorldWriter writer;
    for (const auto& base : bases_) writer.write(base);
    for (const auto& box : boxes_) writer.write(box);
    for (const auto& pyramid : pyramids_) writer.write(pyramid);
    for (const auto& teleporter : teleporters_) writer.write(teleporter);
    for (std::size_t i = 0; i < links_.size(); ++i) writer.link(i, links_[i]);

    auto& variables = VariableDatabase::instance();
    const float worldSize = variables.eval(GameVariables::WorldSize);
    const float flagHeight = variables.eval(GameVariables::FlagHeight);
    // A value that is not a number is not written: the server keeps its own default.
    const bool sizeDiffers =
        !std::isnan(worldSize) && worldSize != defaultNumber(GameVariables::WorldSize, kDefaultWorldSize);
    const bool heightDiffers =
        !std::isnan(flagHeight) && flagHeight != defaultNumber(GameVariables::FlagHeight, kDefaultFlagHeight);
    if (sizeDiffers || heightDiffers) {
        const float halfSize = 0.5f * worldSize;
        writer.worldSection(sizeDiffers ? &halfSize : nullptr, heightDiffers ? &flagHeight : nullptr);
    }

    // Line ends are newlines on every system.
    std::ofstream file;
    if (!openRegularFile(file, path, std::ios::binary | std::ios::trunc)) return false;
    const std::string text = writer.text();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

} // namespace vorlak
