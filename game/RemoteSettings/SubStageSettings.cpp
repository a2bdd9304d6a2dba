#include "RemoteSettings/SubStageSettings.h"

#include "Utility/Math.h"

#include <vector>

std::string SubStageSettings::GetName() const {
    if (!name.empty()) return name;
    const std::string& path = loadedPath.Get();
    return path.substr(path.rfind('/') + 1);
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
    const float progress = static_cast<float>(count) / speedCapEnemyCount;
    int othersSum = 0;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        weights[i + 1] = static_cast<int>(presets[i].WeightGraph.Evaluate(progress) * 100.0f);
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
