#pragma once

#include "engine/Serialization/Fields.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::SFX {

/// What one sound id plays: its clips (sound paths "SFX/<recipe>", synthesised from
/// "content/SFX/<recipe>.json") and a volume scale. An id with several clips plays each once per
/// cycle, in random order. Stored at "SFX/Settings/<id>"; a settings asset shared read-only.
struct SfxSetting : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Where the settings of sound ids live: this folder + the id.
    static constexpr std::string_view Folder = "SFX/Settings/";
    /// The folder of every sound id's settings, for loading them all.
    static constexpr std::string_view FolderPath = "SFX/Settings";
    /// The prefix of a clip's sound path.
    static constexpr std::string_view ClipPrefix = "SFX/";

    std::vector<std::string> clips;
    float volumeScale = 1.0f;

    /// The resource path of the settings of sound id `id`.
    static std::string GetPath(std::string_view id) { return std::string(Folder) + std::string(id); }
    /// The recipe id of a clip path ("SFX/GunFire" → "GunFire"); a path without the prefix is
    /// taken as the recipe id itself.
    static std::string GetRecipeId(std::string_view clipPath) {
        return std::string(clipPath.starts_with(ClipPrefix) ? clipPath.substr(ClipPrefix.size()) : clipPath);
    }

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = SfxSetting;
        return std::tuple{Field{"clips", &S::clips}, Field{"volumeScale", &S::volumeScale}};
    }
};

}  // namespace Mirefold::Kavo2::SFX
