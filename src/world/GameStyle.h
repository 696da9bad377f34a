#pragma once

/// The rule bits of a game as the server announces them in the world data and in ping replies.

#include <cstdint>

namespace vorlak {

enum class GameStyle : std::uint16_t {
    TeamFlags = 0x0001, ///< capture the flag
    SuperFlags = 0x0002,
    Jumping = 0x0008,
    Inertia = 0x0010,
    Ricochet = 0x0020,
    BadFlagDrop = 0x0040, ///< bad flags drop after a time or a number of wins
    AntidoteFlags = 0x0080,
    TimeOfDay = 0x0100, ///< the world gives the sky's clock
    RabbitChase = 0x0200,
};

constexpr bool hasStyle(std::uint16_t style, GameStyle bit) {
    return (style & static_cast<std::uint16_t>(bit)) != 0;
}

} // namespace vorlak
