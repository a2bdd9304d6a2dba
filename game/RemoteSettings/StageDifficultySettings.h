#pragma once

#include "RemoteSettings/MainStageDifficultySetting.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Simulation::Mirefold::RemoteSettings {

/// Per-stage difficulty, indexed by stage number from 0; "RemoteConfigSettings/StageDifficultySettings".
/// A settings asset: one in-memory record shared read-only by every reader.
struct StageDifficultySettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// One entry per stage; its length is the number of stages, and the last stage has no trial after it.
    std::vector<MainStageDifficultySetting> Difficulties;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = StageDifficultySettings;
        return std::tuple{Field{"Difficulties", &S::Difficulties}};
    }
};

}  // namespace Simulation::Mirefold::RemoteSettings
