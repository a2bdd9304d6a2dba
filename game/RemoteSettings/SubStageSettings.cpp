#include "RemoteSettings/SubStageSettings.h"

#include "Utility/Math.h"
#include "engine/Serialization/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::string SubStageSettings::GetName() const {
    if (!name.empty()) return name;
    const std::string& path = loadedPath.Get();
    return path.substr(path.rfind('/') + 1);
}

void SubStageSettings::Validate() const {
    if (!(speedCapEnemyCount > 0.0f)) {
        throw Mirefold::Engine::Serialization::FieldError(
            "speedCapEnemyCount", std::to_string(speedCapEnemyCount) + " must be above 0 (it divides)");
    }
}

std::shared_ptr<SubStageSettings> SubStageSettings::GetCopy() {
    _copy.reset();
    auto copy = std::make_shared<SubStageSettings>(*this);
    copy->_copy.reset();
    _copy = copy;
    return copy;
}

std::shared_ptr<SubStageSettings::EnemySettings> SubStageSettings::GetEnemySettings(int side,
                                                                                    int count) const {
    const EnemySettingDictionary& overrides = side == 1 ? rightEnemyOverrides : leftEnemyOverrides;
    if (const auto found = overrides.find(count); found != overrides.end()) {
        return found->second;
    }
    if (!spawnPreset) {
        return nullptr;
    }
    const auto& presets = spawnPreset->Enemies;
    std::vector<int> weights(presets.size() + 1, 0);
    // A generated record can still carry a cap of 0: read as past the cap rather than 0 / 0.
    const float progress = speedCapEnemyCount > 0.0f ? static_cast<float>(count) / speedCapEnemyCount
                           : count > 0               ? INFINITY
                                                     : 0.0f;
    int othersSum = 0;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Bounded so that no curve value, however odd, overflows the weight or the sum.
        const float weight = presets[i].WeightGraph.Evaluate(progress) * 100.0f;
        weights[i + 1] = std::isfinite(weight) ? static_cast<int>(std::clamp(weight, -1.0e6f, 1.0e6f)) : 0;
        othersSum += weights[i + 1];
    }
    weights[0] = 100 - othersSum;
    const int index = Mirefold::Utilities::Math::GetWeightedRandom(weights);
    // Only negative weights leave no index; the default enemy then takes the slot.
    if (index <= 0) {
        return spawnPreset->DefaultEnemy;
    }
    return presets[static_cast<std::size_t>(index - 1)].Enemy;
}
