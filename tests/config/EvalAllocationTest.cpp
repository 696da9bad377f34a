// Physics and drawing read cached numbers thousands of times a frame, so such a read must not
// allocate. This program replaces the global allocation functions to count allocations.

#include "config/VariableDatabase.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>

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

TEST(VariableDatabaseAllocation, EvalOfACachedVariableAllocatesNothing) {
    VariableDatabase& db = VariableDatabase::instance();
    db.setDebug(true); // the access statistics stay on, as in the game
    db.set("_allocBase", "2.5", AccessLevel::Program);
    db.set("_allocDerived", "_allocBase * 3 + 1", AccessLevel::Program);
    const std::string derived = "_allocDerived";
    ASSERT_EQ(db.eval(derived), 8.5f);
    ASSERT_EQ(db.eval("_allocBase"), 2.5f);

    const long before = allocationCount;
    float sum = 0.0f;
    for (int i = 0; i < 10000; ++i) sum += db.eval(derived) + db.eval("_allocBase");
    EXPECT_EQ(allocationCount - before, 0);
    EXPECT_EQ(sum, 110000.0f);

    // The counter is live: an uncached evaluation is counted.
    db.set("_allocBase", "1", AccessLevel::Program);
    const long beforeUncached = allocationCount;
    EXPECT_EQ(db.eval(derived), 4.0f);
    EXPECT_GT(allocationCount - beforeUncached, 0);
}

} // namespace
} // namespace vorlak
