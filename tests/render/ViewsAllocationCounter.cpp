// Counts the allocations made through operator new while counting is on; linking this replaces the
// program's operator new.

#include <atomic>
#include <cstdlib>
#include <new>

namespace vorlak::views_test {
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocationCount{0};
} // namespace vorlak::views_test

void* operator new(std::size_t size) {
    if (vorlak::views_test::countingAllocations) ++vorlak::views_test::allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// The GL driver allocates through these too; they must pair with the deletes above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (vorlak::views_test::countingAllocations) ++vorlak::views_test::allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
