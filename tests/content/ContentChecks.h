#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Testing {

/// Loads every settings asset under `<contentRoot>/RemoteConfigSettings` and the sound settings, and
/// checks the rules the game relies on, with the game's own resolvers (see tests/content/README.md).
/// Returns one line per problem, each naming the asset (and for load failures its file and field);
/// empty when all is well or there is no asset.
/// Resets the resource cache before and after; makes an engine context for the templates when
/// there is none.
std::vector<std::string> CheckSettingsContent(const std::filesystem::path& contentRoot);

}  // namespace Mirefold::Kavo2::Testing
