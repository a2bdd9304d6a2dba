#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Simulation {

/// The balancing tool's settings asset. It has no fields yet: the tool reads its tuning from the
/// game's own settings records, with the remote overrides applied.
struct SimulationSO : Engine::Serialization::AssetRecord {
    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace Mirefold::Kavo2::Simulation
