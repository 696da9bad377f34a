#pragma once

/// A checked reader over bytes that come from outside: messages, world data, server lists.
///
/// Every read is bounded by the buffer. A read that would pass the end reads nothing, leaves the
/// destination unchanged and marks the reader failed; later reads fail too. Callers read every
/// field of a record and then test `ok()` once, so a short record is refused whole.

#include "base/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorlak {

class WireReader {
public:
    WireReader() = default;
    explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    WireReader(const void* data, std::size_t length)
        : bytes_(static_cast<const std::uint8_t*>(data), data ? length : 0) {}

    bool ok() const { return ok_; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
    bool atEnd() const { return remaining() == 0; }
    /// The bytes not yet read.
    std::span<const std::uint8_t> rest() const {
        return ok_ ? bytes_.subspan(position_) : std::span<const std::uint8_t>{};
    }

    WireReader& read(std::uint8_t& value) {
        return field(1, [&](const void* at) { unpackUInt8(at, value); });
    }
    WireReader& read(std::int16_t& value) {
        return field(2, [&](const void* at) { unpackInt16(at, value); });
    }
    WireReader& read(std::uint16_t& value) {
        return field(2, [&](const void* at) { unpackUInt16(at, value); });
    }
    WireReader& read(std::int32_t& value) {
        return field(4, [&](const void* at) { unpackInt32(at, value); });
    }
    WireReader& read(std::uint32_t& value) {
        return field(4, [&](const void* at) { unpackUInt32(at, value); });
    }
    WireReader& read(float& value) {
        return field(4, [&](const void* at) { unpackFloat(at, value); });
    }
    WireReader& read(Vec3& value) {
        return field(12, [&](const void* at) { unpackVector(at, value); });
    }

    /// Copies length raw bytes.
    WireReader& readBytes(void* destination, std::size_t length) {
        return field(length, [&](const void* at) { unpackBytes(at, destination, length); });
    }

    /// Reads a text field of a fixed width: the text ends at the first NUL or at the field's end,
    /// whichever comes first, and the reader moves past the whole field.
    WireReader& readText(std::string& text, std::size_t width) {
        return field(width, [&](const void* at) {
            const auto* begin = static_cast<const char*>(at);
            std::size_t length = 0;
            while (length < width && begin[length] != '\0') ++length;
            text.assign(begin, length);
        });
    }

    /// Moves past length bytes.
    WireReader& skip(std::size_t length) {
        return field(length, [](const void*) {});
    }

    /// A reader of the next length bytes, which this one moves past.
    WireReader sub(std::size_t length) {
        WireReader inner;
        field(length, [&](const void* at) { inner = WireReader(at, length); });
        if (!ok_) inner.ok_ = false;
        return inner;
    }

private:
    template <typename Unpack>
    WireReader& field(std::size_t length, Unpack unpack) {
        if (!ok_ || length > bytes_.size() - position_) {
            ok_ = false;
            return *this;
        }
        unpack(bytes_.data() + position_);
        position_ += length;
        return *this;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

/// A bounded writer into a caller's buffer, the counterpart of `WireReader` for building
/// messages. A write that would pass the end writes nothing and marks the writer failed.
class WireWriter {
public:
    explicit WireWriter(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

    bool ok() const { return ok_; }
    std::size_t size() const { return position_; }
    std::span<const std::uint8_t> written() const { return buffer_.first(position_); }

    WireWriter& write(std::uint8_t value) {
        return field(1, [&](void* at) { packUInt8(at, value); });
    }
    WireWriter& write(std::int16_t value) {
        return field(2, [&](void* at) { packInt16(at, value); });
    }
    WireWriter& write(std::uint16_t value) {
        return field(2, [&](void* at) { packUInt16(at, value); });
    }
    WireWriter& write(std::int32_t value) {
        return field(4, [&](void* at) { packInt32(at, value); });
    }
    WireWriter& write(std::uint32_t value) {
        return field(4, [&](void* at) { packUInt32(at, value); });
    }
    WireWriter& write(float value) {
        return field(4, [&](void* at) { packFloat(at, value); });
    }
    WireWriter& write(const Vec3& value) {
        return field(12, [&](void* at) { packVector(at, value); });
    }

    WireWriter& writeBytes(const void* source, std::size_t length) {
        return field(length, [&](void* at) {
            if (source)
                std::memcpy(at, source, length);
            else
                std::memset(at, 0, length);
        });
    }

    /// Writes a text into a field of a fixed width: cut to the width, the rest filled with NUL.
    WireWriter& writeText(std::string_view text, std::size_t width) {
        return field(width, [&](void* at) {
            const std::size_t length = text.size() < width ? text.size() : width;
            // An empty view may hold no storage at all, and memcpy must not be given null.
            if (length != 0) std::memcpy(at, text.data(), length);
            std::memset(static_cast<std::uint8_t*>(at) + length, 0, width - length);
        });
    }

private:
    template <typename Pack>
    WireWriter& field(std::size_t length, Pack pack) {
        if (!ok_ || length > buffer_.size() - position_) {
            ok_ = false;
            return *this;
        }
        pack(buffer_.data() + position_);
        position_ += length;
        return *this;
    }

    std::span<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace vorlak
