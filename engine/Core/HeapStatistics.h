#pragma once

#include <cstddef>
#include <string>

namespace Mirefold::Engine {

/// What the process's allocator holds: the game's heap and that of the libraries that allocate
/// through malloc (the software OpenGL driver keeps its copies of the textures there), apart from
/// what libraries map for themselves (driver buffers, fonts and code mapped by the system).
struct HeapStatistics {
    /// Bytes handed out by malloc and new and not yet freed.
    std::size_t inUse = 0;
    /// Bytes the allocator has taken from the system for them (in use, free in its arenas, and
    /// large blocks mapped on their own).
    std::size_t reserved = 0;
    /// Of `inUse`, the large blocks mapped on their own.
    std::size_t mapped = 0;
    /// The process's highest resident memory so far, all of it (libraries and drivers too).
    std::size_t peakResident = 0;
    /// False where the allocator cannot tell (the figures above are then 0, but `peakResident`).
    bool known = false;

    /// The figures as one log line: "heap in use 21.4 MB, reserved 30.2 MB (8.0 MB mapped on its
    /// own); peak resident 118.0 MB".
    std::string Describe() const;
};

/// The allocator's figures now (glibc's mallinfo2, or the sanitiser's allocator in a sanitised
/// build). Cheap enough for a report at exit, not for every frame.
HeapStatistics ReadHeapStatistics();

}  // namespace Mirefold::Engine
