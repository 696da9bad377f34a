// Physics and drawing read cached numbers thousands of times a frame, so such a read must not
// allocate.

#include "config/ErrorReporting.h"
#include "config/VariableDatabase.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <string>

namespace vorlak {
namespace {

TEST(VariableDatabaseAllocation, EvalOfACachedVariableAllocatesNothing) {
    VariableDatabase& db = VariableDatabase::instance();
    db.setDebug(true); // the access statistics stay on, as in the game
    db.set("_allocBase", "2.5", AccessLevel::Program);
    db.set("_allocDerived", "_allocBase * 3 + 1", AccessLevel::Program);
    const std::string derived = "_allocDerived";
    ASSERT_EQ(db.eval(derived), 8.5f);
    ASSERT_EQ(db.eval("_allocBase"), 2.5f);

    // With -debug the reads are counted as well; the names are counted once before measuring.
    for (const int level : {0, 1}) {
        debugLevel = level;
        db.eval(derived);
        db.eval("_allocBase");
        test::startCountingAllocations();
        float sum = 0.0f;
        for (int i = 0; i < 10000; ++i) sum += db.eval(derived) + db.eval("_allocBase");
        EXPECT_EQ(test::stopCountingAllocations(), 0) << "debug level " << level;
        EXPECT_EQ(sum, 110000.0f);
    }
    debugLevel = 0;

    // The counter is live: an uncached evaluation is counted.
    db.set("_allocBase", "1", AccessLevel::Program);
    test::startCountingAllocations();
    EXPECT_EQ(db.eval(derived), 4.0f);
    EXPECT_GT(test::stopCountingAllocations(), 0);
}

} // namespace
} // namespace vorlak
