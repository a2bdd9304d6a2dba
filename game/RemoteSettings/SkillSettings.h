#pragma once

#include "RemoteSettings/SerializableDictionaries.h"
#include "engine/Serialization/Fields.h"

#include <string>
#include <tuple>

namespace Mirefold::Kavo2::RemoteSettings {

/// One cape skill: its damage, charge and buffs; referenced from cape settings.
/// A settings asset: one in-memory record shared read-only by every reader.
struct SkillSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// Skill id: suffix of the skill's event ids and name of its screen resources "Skill/" + id.
    std::string id;
    /// Damage of one skill hit as a multiple of total power.
    float powerMultiplier = 0.0f;
    /// Portal hits needed to charge the skill.
    int fillRequirement = 0;
    /// Portal hits an activated skill stays active; 0 or less is an instant skill without buffs.
    float duration = 0.0f;
    /// Buffs added while the skill is active, keyed by `BuffType` name.
    SerializableDictionaries::BuffDictionary buffs;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = SkillSettings;
        return std::tuple{Field{"id", &S::id}, Field{"powerMultiplier", &S::powerMultiplier},
                          Field{"fillRequirement", &S::fillRequirement}, Field{"duration", &S::duration},
                          Field{"buffs", &S::buffs}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
