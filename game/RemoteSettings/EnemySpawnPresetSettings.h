#pragma once

#include "RemoteSettings/EnemySpawnPreset.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// An enemy mix: the default enemy and the others with their weight curves.
/// A settings asset: one in-memory record shared read-only by every reader.
struct EnemySpawnPresetSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Takes whatever share the others leave.
    std::shared_ptr<EnemySettings> DefaultEnemy;
    /// The other enemies with their weight curves.
    std::vector<EnemySpawnPreset> Enemies;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = EnemySpawnPresetSettings;
        return std::tuple{Field{"DefaultEnemy", &S::DefaultEnemy}, Field{"Enemies", &S::Enemies}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
