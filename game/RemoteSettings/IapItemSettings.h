#pragma once

#include "RemoteSettings/RewardFields.h"
#include "Structs/Enums/ShopCategory.h"
#include "Structs/Enums/ShopLabel.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// One shop pack; all under "RemoteConfigSettings/Shop/InAppPurchasing". Its picture is "Packs/" + asset
/// name. A settings asset: one in-memory record shared read-only by every reader.
struct IapItemSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Badge shown on the pack.
    ::Mirefold::Kavo2::Enums::ShopLabel shopLabel{};
    /// Shop section the pack is listed in.
    ::Mirefold::Kavo2::Enums::ShopCategory shopCategory{};
    /// The pack's contents, granted together.
    std::vector<::Mirefold::Kavo2::Structs::RewardPtr> rewards;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = IapItemSettings;
        return std::tuple{Field{"shopLabel", &S::shopLabel}, Field{"shopCategory", &S::shopCategory},
                          Field{"rewards", &S::rewards}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
