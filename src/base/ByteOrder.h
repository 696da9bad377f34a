#pragma once

/// The wire's byte order: big-endian integers, floats as their IEEE-754 bit patterns in network
/// order, vectors as three floats, raw bytes copied unchanged.
///
/// Each pack call writes one field at a position and returns the position just past it; each
/// unpack call reads one and does the same, so calls chain field by field. These work on raw
/// positions and check nothing: bytes that come from outside are read through `WireReader`, and
/// messages are built through `WireWriter`, which bound every step by their buffer.

#include "base/Vec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorlak {

namespace detail {

inline void* storeBigEndian(void* position, std::uint32_t value, int bytes) {
    auto* out = static_cast<std::uint8_t*>(position);
    for (int i = bytes - 1; i >= 0; --i) *out++ = static_cast<std::uint8_t>(value >> (8 * i));
    return out;
}

inline const void* loadBigEndian(const void* position, std::uint32_t& value, int bytes) {
    const auto* in = static_cast<const std::uint8_t*>(position);
    value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | *in++;
    return in;
}

} // namespace detail

inline void* packUInt8(void* position, std::uint8_t value) {
    return detail::storeBigEndian(position, value, 1);
}
inline void* packInt16(void* position, std::int16_t value) {
    return detail::storeBigEndian(position, static_cast<std::uint16_t>(value), 2);
}
inline void* packUInt16(void* position, std::uint16_t value) {
    return detail::storeBigEndian(position, value, 2);
}
inline void* packInt32(void* position, std::int32_t value) {
    return detail::storeBigEndian(position, static_cast<std::uint32_t>(value), 4);
}
inline void* packUInt32(void* position, std::uint32_t value) {
    return detail::storeBigEndian(position, value, 4);
}

inline void* packFloat(void* position, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return packUInt32(position, bits);
}

inline void* packVector(void* position, const Vec3& value) {
    position = packFloat(position, value.x);
    position = packFloat(position, value.y);
    return packFloat(position, value.z);
}

/// Copies length bytes; a null source or a length of 0 writes nothing.
inline void* packBytes(void* position, const void* source, std::size_t length) {
    if (source == nullptr || length == 0) return position;
    std::memcpy(position, source, length);
    return static_cast<std::uint8_t*>(position) + length;
}

inline const void* unpackUInt8(const void* position, std::uint8_t& value) {
    std::uint32_t word = 0;
    position = detail::loadBigEndian(position, word, 1);
    value = static_cast<std::uint8_t>(word);
    return position;
}

inline const void* unpackInt16(const void* position, std::int16_t& value) {
    std::uint32_t word = 0;
    position = detail::loadBigEndian(position, word, 2);
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(word));
    return position;
}

inline const void* unpackUInt16(const void* position, std::uint16_t& value) {
    std::uint32_t word = 0;
    position = detail::loadBigEndian(position, word, 2);
    value = static_cast<std::uint16_t>(word);
    return position;
}

inline const void* unpackInt32(const void* position, std::int32_t& value) {
    std::uint32_t word = 0;
    position = detail::loadBigEndian(position, word, 4);
    value = static_cast<std::int32_t>(word);
    return position;
}

inline const void* unpackUInt32(const void* position, std::uint32_t& value) {
    return detail::loadBigEndian(position, value, 4);
}

inline const void* unpackFloat(const void* position, float& value) {
    std::uint32_t bits = 0;
    position = unpackUInt32(position, bits);
    std::memcpy(&value, &bits, sizeof value);
    return position;
}

inline const void* unpackVector(const void* position, Vec3& value) {
    position = unpackFloat(position, value.x);
    position = unpackFloat(position, value.y);
    return unpackFloat(position, value.z);
}

/// Copies length bytes; a null destination or a length of 0 reads nothing and does not skip them.
inline const void* unpackBytes(const void* position, void* destination, std::size_t length) {
    if (destination == nullptr || length == 0) return position;
    std::memcpy(destination, position, length);
    return static_cast<const std::uint8_t*>(position) + length;
}

} // namespace vorlak
