/*
 * Tests that pin the byte layout of numbers, raw bytes and text in a message. The pack and unpack
 * functions take a bare pointer and return the position after the bytes they moved, so the tests
 * compare that result with the buffer's start plus a size. The reader and writer work over a
 * buffer of known length and carry a success state through chained calls, which ok() reports at
 * the end.
 */
#include "base/ByteOrder.h"

#include "base/WireReader.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vorlak {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteOrder, IntegersAreBigEndianAndSignednessIsTheReadersChoice) {
    std::array<std::uint8_t, 8> buffer{};
    EXPECT_EQ(packUInt16(buffer.data(), 0x1234), buffer.data() + 2);
    EXPECT_EQ(buffer[0], 0x12);
    EXPECT_EQ(buffer[1], 0x34);

    // The same two bytes, 0xFFFE, are 65534 without a sign and 65534 - 65536 = -2 with one.
    const std::array<std::uint8_t, 2> minusTwo{0xFF, 0xFE};
    std::int16_t signedValue = 0;
    std::uint16_t unsignedValue = 0;
    unpackInt16(minusTwo.data(), signedValue);
    unpackUInt16(minusTwo.data(), unsignedValue);
    EXPECT_EQ(signedValue, -2);
    EXPECT_EQ(unsignedValue, 65534);

    std::array<std::uint8_t, 2> a{}, b{};
    packInt16(a.data(), -1);
    packUInt16(b.data(), 65535);
    EXPECT_EQ(a, b);

    // The cast keeps the low eight bits, so 0x1FF is already 0xFF when it is packed.
    packUInt8(buffer.data(), static_cast<std::uint8_t>(0x1FF));
    EXPECT_EQ(buffer[0], 0xFF);

    packInt32(buffer.data(), -0x12345678);
    std::int32_t back = 0;
    EXPECT_EQ(unpackInt32(buffer.data(), back), buffer.data() + 4);
    EXPECT_EQ(back, -0x12345678);
}

TEST(ByteOrder, FloatsTravelAsBitPatterns) {
    std::array<std::uint8_t, 12> buffer{};
    packFloat(buffer.data(), 1.0f);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), (Bytes{0x3F, 0x80, 0x00, 0x00}));
    float value = 0;
    unpackFloat(buffer.data(), value);
    EXPECT_EQ(value, 1.0f);

    // A NaN is unequal even to itself, so the round trip is checked on the bytes, including the
    // low bits 0x1234.
    const std::array<std::uint8_t, 4> nanBits{0x7F, 0xC0, 0x12, 0x34};
    unpackFloat(nanBits.data(), value);
    EXPECT_TRUE(std::isnan(value));
    packFloat(buffer.data(), value);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), Bytes(nanBits.begin(), nanBits.end()));

    // As floats, -0 and 0 compare equal, so the sign of y needs its own check below.
    const Vec3 vector(1.5f, -0.0f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(packVector(buffer.data(), vector), buffer.data() + 12);
    Vec3 out;
    EXPECT_EQ(unpackVector(buffer.data(), out), buffer.data() + 12);
    EXPECT_EQ(out, vector);
    EXPECT_TRUE(std::signbit(out.y));
}

TEST(ByteOrder, RawBytesWithNullOrEmptyMoveNothing) {
    // A null pointer with length 3 and a valid pointer with length 0 both return the position
    // unmoved.
    std::array<std::uint8_t, 4> buffer{9, 9, 9, 9};
    EXPECT_EQ(packBytes(buffer.data(), nullptr, 3), buffer.data());
    EXPECT_EQ(packBytes(buffer.data(), "ab", 0), buffer.data());
    EXPECT_EQ(unpackBytes(buffer.data(), nullptr, 3), buffer.data());
    EXPECT_EQ(buffer[0], 9);
}

TEST(WireReader, AShortRecordFailsAndChangesNothingPastTheEnd) {
    // The length takes two of the four bytes; the 32-bit read then finds only two left, fails and
    // leaves 77 in place.
    const Bytes bytes{0x00, 0x05, 0x41, 0x42};
    WireReader reader(bytes);
    std::uint16_t length = 0;
    std::uint32_t tooMuch = 77;
    reader.read(length).read(tooMuch);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(length, 5);
    EXPECT_EQ(tooMuch, 77u);
    std::uint8_t later = 3;
    reader.read(later);
    EXPECT_EQ(later, 3) << "a failed reader stays failed";
    // Nothing remains after the failure, although the last two bytes were not delivered.
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(WireReader, TextEndsAtNulOrAtTheFieldsEnd) {
    // Each field takes four bytes whatever its text: the z after the NUL is dropped, and the
    // second field fills its width without a NUL.
    const Bytes bytes{'a', 'b', 0, 'z', 'c', 'd', 'e', 'f'};
    WireReader reader(bytes);
    std::string first, second;
    reader.readText(first, 4).readText(second, 4);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "cdef");
}

TEST(WireWriter, RefusesToOverrunItsBuffer) {
    std::array<std::uint8_t, 5> buffer{};
    WireWriter writer(buffer);
    // Two bytes and three characters fill the five exactly, which still counts as success; the
    // next byte is refused and the contents stay.
    writer.write(std::uint16_t{0x7075}).writeText("hello", 3);
    EXPECT_TRUE(writer.ok());
    EXPECT_EQ(writer.size(), 5u);
    writer.write(std::uint8_t{1});
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), (Bytes{0x70, 0x75, 'h', 'e', 'l'}));
}

} // namespace
} // namespace vorlak
