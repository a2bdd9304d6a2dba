/*
 * Judges resource paths by spelling alone: a path passes when a listed family prefix is followed
 * by a well-formed name, and no file is looked at. Registration hands one such check per kind to
 * the resource cache, which calls it whenever a path of that kind has to be resolved.
 */
#include "Meta/PlaceholderResources.h"

#include "Meta/ResourceManager.h"

#include <algorithm>

namespace Mirefold::Kavo2::Meta {

namespace {
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find("//") != std::string_view::npos) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) { return IsNameChar(c) || c == '/'; });
}
}  // namespace

bool PlaceholderResources::IsInFamily(std::span<const std::string_view> families, std::string_view path) {
    return std::any_of(families.begin(), families.end(), [&](std::string_view family) {
        // With the family "Items/", "Items/sword_1" passes, "Items/" fails on its empty name and
        // "Items/a.png" fails on the dot.
        return path.starts_with(family) && IsName(path.substr(family.size()));
    });
}

void PlaceholderResources::Register() {
    ResourceManager::RegisterResolver(
        ResourceManager::Picture, [](std::string_view path) { return IsInFamily(PictureFamilies, path); });
    ResourceManager::RegisterResolver(ResourceManager::Sound,
                                      [](std::string_view path) { return IsInFamily(SoundFamilies, path); });
    ResourceManager::RegisterResolver(
        ResourceManager::Template, [](std::string_view path) { return IsInFamily(TemplateFamilies, path); });
}

}  // namespace Mirefold::Kavo2::Meta
