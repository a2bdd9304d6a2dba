#pragma once

#include "RemoteSettings/RewardFields.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// What reaching a position in the chapters grants, once: this is how the feature screens
/// unlock (a milestone's rewards hold "SPECIAL_FEATURE_" ids), and a milestone may add a gift.
/// "RemoteConfigSettings/Features/FeatureUnlockSettings"; a settings asset shared read-only.
struct FeatureUnlockSettings : ::Mirefold::Engine::Serialization::AssetRecord {
    /// One position and what reaching it grants.
    struct Milestone {
        /// The position, as the cumulative stage of the next sub-stage to play (stage × 10000 +
        /// sub-stage, stage from 0): 2 is reached by clearing the first sub-stage, 10001 by
        /// winning the first chapter's trial.
        int cumulativeStage = 0;
        /// Granted (without the rewards popup) when the position is first reached.
        std::vector<Structs::RewardPtr> rewards;

        static constexpr auto Fields() {
            using ::Mirefold::Engine::Serialization::Field;
            using S = Milestone;
            return std::tuple{Field{"cumulativeStage", &S::cumulativeStage}, Field{"rewards", &S::rewards}};
        }
    };

    /// The milestones; their order does not matter.
    std::vector<Milestone> milestones;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = FeatureUnlockSettings;
        return std::tuple{Field{"milestones", &S::milestones}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
