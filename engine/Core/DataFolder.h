#pragma once

#include <filesystem>
#include <string>

namespace Mirefold::Engine {

/// The game's persistent data folder: save file, log file, analytics events, remote configuration.
class DataFolder {
public:
    /// `$XDG_DATA_HOME/kavo2`, else `$HOME/.local/share/kavo2`, else `./kavo2-data` when neither is set.
    static std::filesystem::path GetDefault();
    /// Uses `path` (or the default when empty) and creates it if needed. Returns false, with a logged
    /// error, when the folder cannot be created; the game then runs without persistence.
    static bool TryUse(const std::filesystem::path& path);
    /// The folder chosen by `TryUse`; the default when `TryUse` was never called.
    static const std::filesystem::path& Get();
};

}  // namespace Mirefold::Engine
