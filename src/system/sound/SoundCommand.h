#pragma once

/// The unit that the main thread posts to the audio thread: 24 bytes in the machine's own order,
/// a code, one integer argument and four values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vorlak {

enum class SoundCommandCode : std::int32_t {
    MoveListener = 1,        ///< values: position and facing angle
    SetListenerVelocity = 2, ///< values: velocity
    SetVolume = 3,           ///< argument: volume 0..10
    PlayOwnSound = 4,        ///< argument: effect
    PlayPlacedSound = 5,     ///< argument: effect; values: position
    JumpListener = 7,        ///< as MoveListener, for a change of place that is not motion
    EndMixer = 8,
    PlayImportantSound = 9, ///< as PlayPlacedSound, for a sound that may take another's slot
};

struct SoundCommand {
    static constexpr std::size_t kBytes = 24;
    using Bytes = std::array<std::byte, kBytes>;

    SoundCommandCode code{};
    std::int32_t argument = 0;
    std::array<float, 4> values{};

    Bytes toBytes() const {
        Bytes bytes{};
        const std::int32_t rawCode = static_cast<std::int32_t>(code);
        std::memcpy(bytes.data(), &rawCode, 4);
        std::memcpy(bytes.data() + 4, &argument, 4);
        std::memcpy(bytes.data() + 8, values.data(), 16);
        return bytes;
    }

    static SoundCommand fromBytes(std::span<const std::byte, kBytes> bytes) {
        SoundCommand command;
        std::int32_t rawCode = 0;
        std::memcpy(&rawCode, bytes.data(), 4);
        command.code = static_cast<SoundCommandCode>(rawCode);
        std::memcpy(&command.argument, bytes.data() + 4, 4);
        std::memcpy(command.values.data(), bytes.data() + 8, 16);
        return command;
    }
};

static_assert(sizeof(float) == 4 && sizeof(std::int32_t) == 4);

} // namespace vorlak
