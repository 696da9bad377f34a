/*
 * Replaces the global operator new and delete with versions over malloc and free, so that
 * allocations made through these forms can be counted. The single, array and nothrow forms all end
 * in one helper, and starting or stopping only touches two atomics, so counting itself allocates
 * nothing.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    // malloc may answer a size of zero with null, which operator new would take for exhausted
    // memory and throw, so one byte is asked for instead.
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The GL driver allocates through the nothrow forms too; every form here pairs with the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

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
