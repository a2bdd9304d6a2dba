#pragma once

#include "engine/Serialization/Fields.h"

#include <string>
#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// Where the game's community lives: "RemoteConfigSettings/CommunitySettings". A settings asset:
/// one in-memory record shared read-only by every reader.
struct CommunitySettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// The invite link of the game's public chat group; only an https link is ever opened.
    std::string discordUrl = "https://discord.gg/kavo2";

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        return std::tuple{Field{"discordUrl", &CommunitySettings::discordUrl}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
