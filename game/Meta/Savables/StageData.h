#pragma once

#include "Meta/Savables/Savable.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <string>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The chapter and sub-stage reached and the attempts per stage.
/// For now only its persisted fields, so the save file and the loading order are complete; its
/// behaviour comes with its feature.
class StageData final : public Savable {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentStage", &StageData::_currentStage},
                          Field{"_currentSubStage", &StageData::_currentSubStage},
                          Field{"_attempts", &StageData::_attempts}};
    }

private:
    int _currentStage = 0;
    int _currentSubStage = 0;
    /// Attempts per stage id.
    std::map<std::string, int> _attempts;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
