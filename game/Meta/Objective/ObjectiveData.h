#pragma once

#include "engine/Serialization/Fields.h"

#include <tuple>

namespace Mirefold::Kavo2::Meta {

/// One objective's progress, saved inside the record that walks its chain.
class ObjectiveData {
public:
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentProgress", &ObjectiveData::_currentProgress},
                          Field{"_currentStep", &ObjectiveData::_currentStep},
                          Field{"_rewardCollected", &ObjectiveData::_rewardCollected}};
    }

private:
    int _currentProgress = 0;
    int _currentStep = 0;
    bool _rewardCollected = false;
};

}  // namespace Mirefold::Kavo2::Meta
