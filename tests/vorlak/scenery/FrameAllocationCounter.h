#pragma once

// Counts the allocations made through operator new between a start and a stop. Linking this
// replaces the program's operator new, so it belongs in a test program of its own.

namespace vorlak::scenery_test {

void startCountingAllocations();
/// Stops counting and gives the number of allocations since the start.
int stopCountingAllocations();

} // namespace vorlak::scenery_test
