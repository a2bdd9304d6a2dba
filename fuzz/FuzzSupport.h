#pragma once

// What the fuzz targets share: a quiet log, a scratch folder of the process's own (in memory
// where the system offers one), and the shipped content.

#include "engine/Core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Mirefold::Kavo2::Fuzz {

/// The bytes as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process's own, made on first use and removed when the process exits.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        auto path = base / ("kavo2-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path, error);
        std::filesystem::create_directories(path);
        return path;
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(ScratchFolder(), error);
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// The shipped content folder of the source tree.
inline std::filesystem::path ShippedContent() {
    return KAVO2_SOURCE_CONTENT_DIR;
}

/// Log lines are the expected answer to bad input: they go nowhere.
inline void Quiet() {
    Engine::Log::SetConsoleEnabled(false);
}

}  // namespace Mirefold::Kavo2::Fuzz
