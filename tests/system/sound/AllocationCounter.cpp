/*
 * Replaces the program's global allocation operators so that each allocation made while the shared
 * flag is set raises an atomic count. Memory comes from malloc, so every form of delete ends in
 * free.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace vorlak::testing {
std::atomic<bool> countingAllocations{false};
std::atomic<std::size_t> allocationCount{0};
} // namespace vorlak::testing

void* operator new(std::size_t size) {
    if (vorlak::testing::countingAllocations) ++vorlak::testing::allocationCount;
    // malloc(0) may return null, which would pass for exhaustion here.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
