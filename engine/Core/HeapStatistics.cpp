/*
 * Takes a snapshot of the process's memory figures and words it as a log line. Which allocator is
 * asked is settled at compile time: the sanitiser's in an AddressSanitizer build, glibc's
 * `mallinfo2` from 2.33 on, otherwise none, which leaves `known` false. The peak resident size is
 * asked of the system separately, so `Describe` can end with it whichever branch was built.
 */
#include "engine/Core/HeapStatistics.h"

#include <cstdio>
#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVO2_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitiser with this macro, Clang through `__has_feature`.
#define KAVO2_ASAN 1
#endif

#if defined(KAVO2_ASAN)
// The sanitiser's allocator figures (its allocator_interface.h, which GCC does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Mirefold::Engine {

namespace {

std::string Megabytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

std::string HeapStatistics::Describe() const {
    std::string line;
    if (known) {
        line = "heap in use " + Megabytes(inUse) + ", reserved " + Megabytes(reserved) + " (" +
               Megabytes(mapped) + " mapped on its own); ";
    } else {
        line = "heap figures unknown on this system; ";
    }
    return line + "peak resident " + Megabytes(peakResident);
}

HeapStatistics ReadHeapStatistics() {
    HeapStatistics statistics;
#if defined(KAVO2_ASAN)
    // The sanitiser replaces the allocator; glibc's figures would count only its own bookkeeping.
    statistics.inUse = __sanitizer_get_current_allocated_bytes();
    statistics.reserved = __sanitizer_get_heap_size();
    statistics.known = true;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // `uordblks` leaves out the blocks mapped on their own, so they are added: 13 MB in the arenas
    // and 8 MB mapped give 21 MB in use.
    statistics.inUse = info.uordblks + info.hblkhd;
    statistics.reserved = info.arena + info.hblkhd;
    statistics.mapped = info.hblkhd;
    statistics.known = true;
#endif
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
        statistics.peakResident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // reported in KiB
    }
    return statistics;
}

}  // namespace Mirefold::Engine
