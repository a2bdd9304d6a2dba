#pragma once

#include "Meta/Objective/ObjectiveData.h"
#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <optional>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The journey's current objective (none once the chain is finished) and its index.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class JourneyData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentObjective", &JourneyData::_currentObjective},
                          Field{"_currentStep", &JourneyData::_currentStep}};
    }

private:
    std::optional<ObjectiveData> _currentObjective;
    int _currentStep = 0;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
