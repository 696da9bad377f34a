/*
 * Replaces the program's global operator new and delete with versions over malloc and free, and
 * counts the allocations made between a start and a stop call, on whichever thread they happen.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    // malloc may return null for a size of 0, which would be mistaken for running out of memory,
    // so one byte is asked for instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vorlak::test {

void startCountingAllocations() {
    allocations = 0;
    counting = true;
}

int stopCountingAllocations() {
    counting = false;
    return allocations;
}

} // namespace vorlak::test
