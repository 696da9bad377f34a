#pragma once

// Counts the allocations made through operator new between a start and a stop, to prove that a
// path allocates nothing. Linking the library vorlak_allocation_counter replaces the program's
// operator new, so a test program that counts is one of its own.

namespace vorlak::test {

void startCountingAllocations();
/// Stops counting and gives the number of allocations since the start.
int stopCountingAllocations();

} // namespace vorlak::test
