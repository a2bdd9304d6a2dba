/*
 * Draws one random path from an enemy's weapon, hat or cape list, giving an empty string for an
 * empty list.
 */
#include "RemoteSettings/EnemySettings.h"

#include "engine/Core/Random.h"

namespace Mirefold::Kavo2::RemoteSettings {

namespace {
std::string PickPath(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return {};
    }
    // The upper bound must be exclusive: three paths need an index of 0 to 2.
    return paths[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<std::int32_t>(paths.size())))];
}
}  // namespace

std::string EnemySettings::GetWeaponPath() const {
    return PickPath(weaponPaths);
}

std::string EnemySettings::GetHatPath() const {
    return PickPath(hatPaths);
}

std::string EnemySettings::GetCapePath() const {
    return PickPath(capePaths);
}

}  // namespace Mirefold::Kavo2::RemoteSettings
