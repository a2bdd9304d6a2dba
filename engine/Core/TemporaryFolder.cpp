/*
 * Creates a uniquely named folder on construction and removes it on destruction, provided creation
 * succeeded and the process is the same.
 */
#include "engine/Core/TemporaryFolder.h"

#include "engine/Core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Mirefold::Engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix) : _owner(::getpid()) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // `mkdtemp` replaces the six X's in place, hence the mutable string. An absolute prefix would
    // replace the base directory.
    std::string pattern =
        ((error ? std::filesystem::path("/tmp") : base) / std::string(prefix)).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::Error("Cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
        return;
    }
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (_path.empty() || ::getpid() != _owner) return;
    std::error_code ignored;
    // The error-code overload reports filesystem errors without throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Mirefold::Engine
