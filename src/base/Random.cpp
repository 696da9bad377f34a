#include "base/Random.h"

#include <atomic>

namespace vorlak {

namespace {

// A linear congruential generator whose upper bits give the 15-bit values. The state is atomic so
// that a value drawn off the main thread never tears it.
std::atomic<std::uint32_t> state{1};

constexpr std::uint32_t advance(std::uint32_t s) { return s * 214013u + 2531011u; }

} // namespace

void seedRandom(std::uint32_t seed) { state.store(seed, std::memory_order_relaxed); }

int randomValue() {
    std::uint32_t current = state.load(std::memory_order_relaxed);
    std::uint32_t next = advance(current);
    while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed)) next = advance(current);
    return static_cast<int>((next >> 16) & 0x7fff);
}

float randomFraction() { return static_cast<float>(randomValue()) / static_cast<float>(kRandomRange); }

} // namespace vorlak
