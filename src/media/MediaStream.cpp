/*
 * Wraps a borrowed input stream in checked reads, seeks and size queries, and decodes integers of
 * either byte order. A failed read leaves the stream not good, and later calls then fail at once.
 */
#include "media/MediaStream.h"

#include <array>
#include <cstring>

namespace vorlak {

namespace {

/// The value whose bytes in memory, taken in the given order, hold its digits.
template <typename T>
T fromBytes(T& value, bool bigEndian) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof(T));
    T result = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const std::size_t index = bigEndian ? i : sizeof(T) - 1 - i;
        // Building the number by shifts makes the result independent of the machine's byte order:
        // bytes 01 02 give 0x0102 as big-endian and 0x0201 as little-endian.
        result = static_cast<T>((result << 8) | bytes[index]);
    }
    value = result;
    return result;
}

} // namespace

bool MediaStream::readBytes(std::span<std::uint8_t> bytes) {
    if (!isGood()) return false;
    if (bytes.empty()) return true;
    stream_->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return isGood() && static_cast<std::size_t>(stream_->gcount()) == bytes.size();
}

bool MediaStream::seekTo(std::uint64_t position) {
    if (!isGood()) return false;
    stream_->seekg(static_cast<std::streamoff>(position), std::ios::beg);
    return isGood();
}

std::uint64_t MediaStream::remainingBytes() {
    if (!isGood()) return 0;
    const auto here = stream_->tellg();
    // The length is measured by seeking to the end, so the old position must be restored before
    // the caller reads on.
    stream_->seekg(0, std::ios::end);
    const auto end = stream_->tellg();
    stream_->seekg(here);
    // A stream that cannot tell its position counts as having nothing left.
    if (here < 0 || end < here || !isGood()) return 0;
    return static_cast<std::uint64_t>(end - here);
}

std::uint16_t MediaStream::fromLittleEndian16(std::uint16_t& value) { return fromBytes(value, false); }
std::uint32_t MediaStream::fromLittleEndian32(std::uint32_t& value) { return fromBytes(value, false); }
std::uint16_t MediaStream::fromBigEndian16(std::uint16_t& value) { return fromBytes(value, true); }
std::uint32_t MediaStream::fromBigEndian32(std::uint32_t& value) { return fromBytes(value, true); }

} // namespace vorlak
