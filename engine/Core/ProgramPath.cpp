#include "engine/Core/ProgramPath.h"

namespace Mirefold::Engine {

std::filesystem::path ProgramPath::Get(std::string_view argv0) {
    std::error_code error;
    // argv[0] is only the name typed (often without a folder, when found on PATH); the kernel
    // knows the file itself.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.is_absolute()) return program;
    program = std::filesystem::path(argv0);
    if (!program.has_parent_path()) return program;
    const std::filesystem::path absolute = std::filesystem::absolute(program, error);
    return error ? program : absolute;
}

}  // namespace Mirefold::Engine
