// Messages are read and written many times a second, and the flag and team records inside them
// must not allocate.

#include "world/FlagKind.h"

#include "support/AllocationCounter.h"

#include <array>
#include <gtest/gtest.h>

namespace vorlak {
namespace {

TEST(WireAllocation, FlagAndTeamRecordsTravelWithoutAllocating) {
    buildFlagKinds();
    FlagRecord flag;
    flag.kind = &Flags::GuidedMissile;
    flag.status = FlagStatus::InAir;
    std::array<std::uint8_t, FlagRecord::kWireSize + TeamRecord::kWireSize> buffer{};

    test::startCountingAllocations();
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
    EXPECT_EQ(test::stopCountingAllocations(), 0);

    // The counter is live.
    test::startCountingAllocations();
    const auto* kinds = new std::array<const FlagKind*, 4>{};
    EXPECT_GT(test::stopCountingAllocations(), 0);
    delete kinds;
}

} // namespace
} // namespace vorlak
