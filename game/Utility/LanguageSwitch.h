#pragma once

#include <filesystem>
#include <string_view>

namespace Mirefold::Utilities {

/// Changing the language while screens are open: loads the language (`Language::SetLanguage`)
/// and carries every label of every canvas, shown or kept hidden, over to it
/// (`Language::Retranslate`), so open screens change at once; screens made later take the new
/// texts anyway. False, and nothing changes, when the language cannot be loaded.
bool SwitchLanguage(std::string_view code, const std::filesystem::path& localizationFolder);

}  // namespace Mirefold::Utilities
