#pragma once

/// World data as a server sends it, written record by record for the tests that decode a world:
/// the header first, the obstacles in the order they are added, and the end record last.

#include "base/Vec.h"
#include "base/WireReader.h"

#include <cstdint>
#include <vector>

namespace vorlak::test {

class WorldData {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit WorldData(std::uint16_t version = 1, std::uint16_t style = 0x0001) {
        record("he", 30, [&](WireWriter& out) {
            out.write(version).write(800.0f).write(style);
            out.write(std::uint16_t{20})
                .write(std::uint16_t{3})
                .write(std::uint16_t{5});                         // players, shots, flags
            out.write(1.5f).write(0.5f);                          // inertia
            out.write(std::uint16_t{25}).write(std::uint16_t{4}); // drop time, wins
            out.write(std::uint32_t{0x80000001u});                // time value
        });
    }

    template <typename Fields>
    WorldData& record(const char* code, std::uint16_t length, Fields fields) {
        std::uint8_t buffer[128] = {};
        WireWriter out(buffer);
        out.write(length).write(static_cast<std::uint8_t>(code[0])).write(static_cast<std::uint8_t>(code[1]));
        fields(out);
        bytes_.insert(bytes_.end(), buffer, buffer + out.size());
        return *this;
    }

    WorldData& box(Vec3 p, float r, Vec3 size, std::uint8_t flags = 0, std::uint16_t length = 29) {
        return record("bx", length, [&](WireWriter& out) {
            out.write(p).write(r).write(size).write(flags);
            if (length > 29) out.write(std::uint8_t{0});
        });
    }
    WorldData& pyramid(Vec3 p, float r, Vec3 size, std::uint8_t flags = 0) {
        return record("py", 29, [&](WireWriter& out) { out.write(p).write(r).write(size).write(flags); });
    }
    WorldData& base(std::uint16_t team, Vec3 p, float r, Vec3 size) {
        return record("ba", 42, [&](WireWriter& out) {
            out.write(team).write(p).write(r).write(size).write(Vec3(9, 9, 9));
        });
    }
    WorldData& teleporter(Vec3 p, float r, Vec3 size, float border, std::uint8_t flags = 0) {
        return record("te", 33,
                      [&](WireWriter& out) { out.write(p).write(r).write(size).write(border).write(flags); });
    }
    WorldData& wall(Vec3 p, float r, float breadth, float height) {
        return record("wl", 24, [&](WireWriter& out) { out.write(p).write(r).write(breadth).write(height); });
    }
    WorldData& link(std::uint16_t from, std::uint16_t to) {
        return record("ln", 4, [&](WireWriter& out) { out.write(from).write(to); });
    }
    /// Everything written so far and the end record.
    Bytes end() const {
        Bytes done = bytes_;
        done.insert(done.end(), {0x00, 0x00, 'e', 'd'});
        return done;
    }

private:
    Bytes bytes_;
};

} // namespace vorlak::test
