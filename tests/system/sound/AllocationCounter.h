#pragma once

/// Counts the allocations of the whole test program while a counter is alive.

#include <atomic>
#include <cstddef>

namespace vorlak::testing {

extern std::atomic<bool> countingAllocations;
extern std::atomic<std::size_t> allocationCount;

class AllocationCounter {
public:
    AllocationCounter() {
        allocationCount = 0;
        countingAllocations = true;
    }
    ~AllocationCounter() { countingAllocations = false; }
    std::size_t count() const { return allocationCount.load(); }
};

} // namespace vorlak::testing
