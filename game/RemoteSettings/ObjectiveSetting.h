#pragma once

#include "RemoteSettings/RewardFields.h"
#include "Structs/Enums/ObjectiveType.h"
#include "engine/Serialization/Fields.h"

#include <tuple>
#include <vector>

namespace Mirefold::Kavo2::RemoteSettings {

/// One journey objective: what it counts and its steps.
struct ObjectiveSetting {
    /// One step of an objective: the progress it needs and what claiming it grants.
    struct StepSettings {
        /// The value progress must reach: a count, a cumulative stage (stage × 10000 + sub-stage,
        /// stage from 0) for `ReachChapterX`, a slot number for `EquipXSlot`, or a total.
        int targetProgress = 0;
        /// Granted when the step is claimed.
        std::vector<Structs::RewardPtr> rewards;

        static constexpr auto Fields() {
            using ::Mirefold::Engine::Serialization::Field;
            using S = StepSettings;
            return std::tuple{Field{"targetProgress", &S::targetProgress}, Field{"rewards", &S::rewards}};
        }
    };

    /// What is counted.
    Enums::ObjectiveType type{};
    /// The objective's steps in order; not empty.
    std::vector<StepSettings> steps;
    /// Above 0: after the last step the objective goes on, each further target this much higher
    /// than the one before; 0 or less: the last listed step is final.
    int infiniteIncrementValue = 0;

    static constexpr auto Fields() {
        using ::Mirefold::Engine::Serialization::Field;
        using S = ObjectiveSetting;
        return std::tuple{Field{"type", &S::type}, Field{"steps", &S::steps},
                          Field{"infiniteIncrementValue", &S::infiniteIncrementValue}};
    }
};

}  // namespace Mirefold::Kavo2::RemoteSettings
