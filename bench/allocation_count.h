// Counts the calls of the global operator new in the benchmark process, so a
// benchmark can report how many heap allocations one iteration makes.
#pragma once

#include <cstdint>

namespace velistra::bench {

// Allocations made through the global operator new since the process started.
std::uint64_t AllocationCount();

}  // namespace velistra::bench
