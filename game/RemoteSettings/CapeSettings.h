#pragma once

#include "RemoteSettings/SkillSettings.h"
#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/Stat.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// One cape: its rarity, the stat it raises and its skill; all under "RemoteConfigSettings/Items/Capes".
/// A settings asset: one in-memory record shared read-only by every reader.
struct CapeSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// The cape's rarity.
    ::Mirefold::Kavo2::Enums::ItemRarity rarity{};
    /// The cape's index within its rarity; with the rarity it forms the cape's item id.
    int index = 0;
    /// The stat the cape raises while it is owned.
    ::Mirefold::Kavo2::Enums::Stat stat{};
    /// Amount added to that stat (a fraction for all stats but `Hp` and `Range`).
    float statValue = 0.0f;
    /// The skill the cape gives while it is equipped; shared with every reader.
    std::shared_ptr<SkillSettings> skillSettings;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = CapeSettings;
        return std::tuple{Field{"rarity", &S::rarity}, Field{"index", &S::index}, Field{"stat", &S::stat},
                          Field{"statValue", &S::statValue}, Field{"skillSettings", &S::skillSettings}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
