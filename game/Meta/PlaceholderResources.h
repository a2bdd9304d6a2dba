#pragma once

#include <span>
#include <string_view>

namespace Mirefold::Kavo2::Meta {

/// Temporary stand-in for the sprite factory, the sound synthesiser and the template registry:
/// registers resolvers that accept every path of the families the content uses, so that the paths
/// settings name can be checked before art, sound and templates exist. Each family is replaced by
/// the real resolver of its system when that lands.
class PlaceholderResources {
public:
    /// Picture paths: item sprites and icons, skill, reward, pack, shop and stat pictures.
    static constexpr std::string_view PictureFamilies[] = {"Items/",     "ItemIcons/",   "Skill/",
                                                           "Reward/Bg/", "Reward/Glow/", "Reward/Icon/",
                                                           "Packs/",     "Shop/",        "Stat/Icon/"};
    /// Sound paths: synthesised effects and music.
    static constexpr std::string_view SoundFamilies[] = {"SFX/"};
    /// Template paths: capes. (The street sceneries and their ground materials resolve for real,
    /// see `Scenes::RegisterBackgroundResolvers`.)
    static constexpr std::string_view TemplateFamilies[] = {"Capes/"};

    /// Registers one resolver per kind (pictures, sounds, templates) with `ResourceManager`.
    static void Register();
    /// Whether `path` is a family prefix followed by a non-empty name of letters, digits, '_', '-'
    /// and '/' (no empty or dot parts).
    static bool IsInFamily(std::span<const std::string_view> families, std::string_view path);
};

}  // namespace Mirefold::Kavo2::Meta
