// Messages are read and written many times a second, and the flag and team records inside them
// must not allocate. This program replaces the global allocation functions to count allocations.

#include "world/FlagKind.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> allocationCount{0};
}

void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vorlak {
namespace {

TEST(WireAllocation, FlagAndTeamRecordsTravelWithoutAllocating) {
    buildFlagKinds();
    FlagRecord flag;
    flag.kind = &Flags::GuidedMissile;
    flag.status = FlagStatus::InAir;
    std::array<std::uint8_t, FlagRecord::kWireSize + TeamRecord::kWireSize> buffer{};

    const long before = allocationCount;
    for (int i = 0; i < 100; ++i) {
        WireWriter out(buffer);
        flag.pack(out);
        TeamRecord{3, 10, 2}.pack(out);
        WireReader in(buffer);
        FlagRecord read;
        TeamRecord team;
        read.unpack(in);
        team.unpack(in);
        ASSERT_TRUE(in.ok());
        ASSERT_EQ(read.kind, &Flags::GuidedMissile);
        ASSERT_EQ(&FlagKind::byAbbreviation("gm"), &Flags::GuidedMissile);
    }
    EXPECT_EQ(allocationCount - before, 0);

    // The counter is live.
    const auto* kinds = new std::array<const FlagKind*, 4>{};
    EXPECT_GT(allocationCount - before, 0);
    delete kinds;
}

} // namespace
} // namespace vorlak
