#pragma once

#include "Structs/Enums/HitReactionType.h"
#include "Structs/Enums/WeaponCategory.h"
#include "engine/Core/Color.h"
#include "engine/Serialization/Fields.h"

#include <string>
#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// One enemy kind: its reactions, weapon kind, gear and look. Referenced from spawn presets,
/// sub-stage overrides and bosses. A settings asset shared read-only by every reader.
struct EnemySettings : Engine::Serialization::AssetRecord {
    /// A boss: longer attack start distance and reach, spawn animation.
    bool boss = false;
    /// Reactions to the player's successive hits, in order; any reaction makes the enemy special.
    std::vector<Enums::HitReactionType> hitReactions;
    /// The weapon kind (animation set).
    Enums::WeaponCategory weaponCategory = Enums::WeaponCategory::Fist;
    /// Sprite paths of the weapons it may carry.
    std::vector<std::string> weaponPaths;
    /// Sprite paths of the hats it may wear.
    std::vector<std::string> hatPaths;
    /// Cape paths; one is picked at spawn but nothing is shown with it.
    std::vector<std::string> capePaths;
    /// Tint of its gear sprites.
    Engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
    /// Uniform scale of the enemy in x and y.
    float scale = 1.0f;

    /// A path drawn uniformly from `weaponPaths` with the shared random generator; empty when the
    /// list is empty.
    std::string GetWeaponPath() const;
    /// The same for `hatPaths`.
    std::string GetHatPath() const;
    /// The same for `capePaths`.
    std::string GetCapePath() const;

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        using S = EnemySettings;
        return std::tuple{Field{"boss", &S::boss},
                          Field{"hitReactions", &S::hitReactions},
                          Field{"weaponCategory", &S::weaponCategory},
                          Field{"weaponPaths", &S::weaponPaths},
                          Field{"hatPaths", &S::hatPaths},
                          Field{"capePaths", &S::capePaths},
                          Field{"color", &S::color},
                          Field{"scale", &S::scale}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
