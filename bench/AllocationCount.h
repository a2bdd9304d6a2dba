#pragma once

#include <cstdint>

/// Heap allocations this program made so far: the benchmark program replaces the global
/// operator new to count them (see ObserverServiceBench.cpp). Benchmarks run on one thread.
std::uint64_t GetHeapAllocationCount();
