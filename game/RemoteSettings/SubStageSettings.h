#pragma once

#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/EnemySpawnPresetSettings.h"
#include "RemoteSettings/SerializableDictionaries.h"
#include "engine/Core/AnimationCurve.h"
#include "engine/Serialization/Fields.h"
#include "engine/Serialization/LoadedPath.h"

#include <memory>
#include <string>
#include <tuple>

/// One sub-stage as it is played: an authored asset at "RemoteConfigSettings/Stages/Stage_{0}_{1}"
/// (the menu's demonstration uses "Autoplay") or one the stage generator builds. Shared read-only
/// like every settings record; a run changes only a copy made with `GetCopy`.
class SubStageSettings : public Mirefold::Engine::Serialization::AssetRecord {
public:
    using EnemySettings = Mirefold::Kavo2::RemoteSettings::EnemySettings;
    using EnemySettingDictionary =
        Mirefold::Kavo2::RemoteSettings::SerializableDictionaries::EnemySettingDictionary;

    /// Sub-stage number; 0 marks the trial (boss) sub-stage.
    int subStage = 0;
    /// World distance of one gap unit between consecutive enemies on one side.
    float enemyGapDistance = 1.0f;
    /// Smallest gap in units at the start; rises towards 4 units over the first 60 kills.
    int minEnemyGapMultiplier = 0;
    /// Exclusive upper bound of the gap in units.
    int maxEnemyGapMultiplier = 0;
    /// Enemy running speed at the start, world units per second.
    float minEnemySpeed = 3.0f;
    /// Running speed once the difficulty count reaches `speedCapEnemyCount`.
    float maxEnemySpeed = 0.0f;
    /// Difficulty count at which the speed ramp reaches `maxEnemySpeed`; also the scale of the
    /// spawn-mix curves, read at spawn index ÷ this value.
    float speedCapEnemyCount = 100.0f;
    /// Shape of the speed ramp over 0..1 of `speedCapEnemyCount`.
    Mirefold::Engine::AnimationCurve speedCurve;
    /// Enemy mix.
    std::shared_ptr<Mirefold::Kavo2::RemoteSettings::EnemySpawnPresetSettings> spawnPreset;
    /// Fixed enemy for given spawn indexes on the left side.
    EnemySettingDictionary leftEnemyOverrides;
    /// Fixed enemy for given spawn indexes on the right side.
    EnemySettingDictionary rightEnemyOverrides;
    /// The boss spawned when a trial sub-stage starts.
    std::shared_ptr<EnemySettings> boss;
    /// Portal hit points, before the difficulty scaling applied when a run takes the record.
    double hp = 100.0;

    /// The record's name, not serialized: the stage id "Stage_{0}_{1}" for a generated record or a
    /// run's copy of an authored one. It seeds the enemy spawns of the sub-stage.
    std::string name;
    /// Where the resource cache loaded this record from (not serialized; a copy has none).
    Mirefold::Engine::Serialization::LoadedPath loadedPath;

    /// `name`, or for a record loaded by path and never named, its asset name ("Autoplay").
    std::string GetName() const;

    /// True exactly when this is the trial sub-stage (`subStage` 0).
    bool IsTrial() const { return subStage == 0; }

    /// A fresh working copy of this record, which a run may change. The copy made by the previous
    /// call is let go first (it lives on only while its run still holds it).
    std::shared_ptr<SubStageSettings> GetCopy();

    /// The enemy of the `count`-th spawn (from 0) on `side` (1 = right, anything else = left): an
    /// override for that index, else a weighted draw from the spawn preset with the shared random
    /// generator. Null when there is no override and no preset.
    std::shared_ptr<EnemySettings> GetEnemySettings(int side, int count) const;

    /// Throws a field error for a `speedCapEnemyCount` that is not above 0: the speed ramp and the
    /// spawn mix are read at a count divided by it.
    void Validate() const;

    static constexpr auto Fields() {
        using Mirefold::Engine::Serialization::Field;
        using S = SubStageSettings;
        return std::tuple{Field{"subStage", &S::subStage},
                          Field{"enemyGapDistance", &S::enemyGapDistance},
                          Field{"minEnemyGapMultiplier", &S::minEnemyGapMultiplier},
                          Field{"maxEnemyGapMultiplier", &S::maxEnemyGapMultiplier},
                          Field{"minEnemySpeed", &S::minEnemySpeed},
                          Field{"maxEnemySpeed", &S::maxEnemySpeed},
                          Field{"speedCapEnemyCount", &S::speedCapEnemyCount},
                          Field{"speedCurve", &S::speedCurve},
                          Field{"spawnPreset", &S::spawnPreset},
                          Field{"leftEnemyOverrides", &S::leftEnemyOverrides},
                          Field{"rightEnemyOverrides", &S::rightEnemyOverrides},
                          Field{"boss", &S::boss},
                          Field{"hp", &S::hp}};
    }

private:
    /// The last working copy made by `GetCopy`; not serialized.
    std::shared_ptr<SubStageSettings> _copy;
};
