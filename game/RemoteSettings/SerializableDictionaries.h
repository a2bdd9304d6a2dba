#pragma once

#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/TalentStat.h"
#include "Structs/Enums/Stat.h"
#include "Utility/SerializedPairDictionary.h"

#include <memory>
#include <string>

namespace Mirefold::Kavo2::RemoteSettings {

/// The maps that settings records hold, each stored as a list of text-keyed pairs.
struct SerializableDictionaries {
    /// Spawn index on one side → the enemy spawned there (sub-stage overrides).
    class EnemySettingDictionary
        : public Utilities::SerializedPairDictionary<int, std::shared_ptr<EnemySettings>> {};
    /// Stat → value (base stats).
    class StatDictionary : public Utilities::SerializedPairDictionary<Enums::Stat, float> {};
    /// Stat → how a talent draw raises it.
    class TalentStatDictionary : public Utilities::SerializedPairDictionary<Enums::Stat, TalentStat> {};
    /// Buff key (a `BuffType` name) → amount.
    class BuffDictionary : public Utilities::SerializedPairDictionary<std::string, float> {};
};

}  // namespace Mirefold::Kavo2::RemoteSettings
