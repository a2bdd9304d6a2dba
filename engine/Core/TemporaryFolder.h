#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace Mirefold::Engine {

/// A folder of its own in the system's temporary directory, "<tmp>/<prefix>XXXXXX" with a name no
/// other process has, removed with everything in it when the object is destroyed. Only the process
/// that made it removes it: a child forked with a copy leaves it to its parent. POSIX.
class TemporaryFolder {
public:
    /// Makes the folder; on failure logs an error and `GetPath` is empty.
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /// The folder, or empty when it could not be made.
    const std::filesystem::path& GetPath() const { return _path; }

private:
    std::filesystem::path _path;
    pid_t _owner = 0;
};

}  // namespace Mirefold::Engine
