#pragma once

#include "Structs/Enums/WeaponCategory.h"
#include "engine/Core/Vector.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// Reaches and hit vectors of one weapon kind; all under "RemoteConfigSettings/Items/Weapons", one per
/// category. A settings asset: one in-memory record shared read-only by every reader.
struct WeaponCategorySettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// The weapon kind this record describes.
    ::Mirefold::Kavo2::Enums::WeaponCategory category{};
    /// Base attack range; the hero's range adds the `Range` stat.
    float range = 0.0f;
    /// Weapon reach: attack dash speed and the stagger rule.
    float reach = 0.0f;
    /// Per step of the four-step attack cycle, how far short of the target the hero stops. At least 4
    /// entries.
    std::vector<float> visualReach;
    /// Carried in the record; nothing reads it.
    bool twoHanded = false;
    /// Carried in the record; nothing reads it.
    bool dualWield = false;
    /// Per step of the attack cycle, the launch vector of a killed enemy (x mirrored by side). At least 4
    /// entries.
    std::vector<::Mirefold::Engine::Vector2> hitVectors;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = WeaponCategorySettings;
        return std::tuple{Field{"category", &S::category},    Field{"range", &S::range},
                          Field{"reach", &S::reach},          Field{"visualReach", &S::visualReach},
                          Field{"twoHanded", &S::twoHanded},  Field{"dualWield", &S::dualWield},
                          Field{"hitVectors", &S::hitVectors}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
