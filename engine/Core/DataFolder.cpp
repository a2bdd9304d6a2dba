/*
 * Keeps one data folder for the whole process, starting from a default built from environment
 * variables until TryUse replaces it.
 */
#include "engine/Core/DataFolder.h"

#include "engine/Core/Log.h"

#include <cstdlib>
#include <system_error>

namespace Mirefold::Engine {
namespace {

std::filesystem::path& Current() {
    // Initialised on first use, so the environment is read then, and later changes to it do not
    // move the folder by themselves.
    static std::filesystem::path current = DataFolder::GetDefault();
    return current;
}

}  // namespace

std::filesystem::path DataFolder::GetDefault() {
    // An XDG variable that is not absolute must be ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "kavo2";
    // An unset or empty HOME falls through to a folder under the working directory.
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "kavo2";
    }
    return std::filesystem::current_path() / "kavo2-data";
}

bool DataFolder::TryUse(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.empty() ? GetDefault() : path;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        Log::Error("Cannot use the data folder " + folder.string() + ": " +
                   (error ? error.message() : std::string("not a folder")));
        // Replaced even on failure, so Get then names the folder that could not be used.
        Current() = folder;
        return false;
    }
    Current() = folder;
    return true;
}

const std::filesystem::path& DataFolder::Get() {
    return Current();
}

}  // namespace Mirefold::Engine
