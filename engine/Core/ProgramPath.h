#pragma once

#include <filesystem>
#include <string_view>

namespace Mirefold::Engine {

/// Where the running program's file is, so that what was installed beside it can be found
/// whichever folder the program was started from and however it was named.
class ProgramPath {
public:
    /// The program's file with symbolic links resolved; where the system cannot say, `argv0` (the
    /// name it was started by) made absolute when it contains a folder, else `argv0` as given.
    static std::filesystem::path Get(std::string_view argv0);
};

}  // namespace Mirefold::Engine
