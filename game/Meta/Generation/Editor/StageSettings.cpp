#include "Meta/Generation/Editor/StageSettings.h"

#include "RemoteSettings/SubStageSettings.h"
#include "Utility/Math.h"
#include "Utility/StringHash.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Mirefold::Kavo2::RemoteSettings {

namespace {

/// The "Stage_{0}_{1}" id of a position.
std::string StageId(int stage, int subStage) {
    return "Stage_" + std::to_string(stage) + "_" + std::to_string(subStage);
}

/// One weighted pick over `weights` (one draw from the shared generator), or -1 with an error
/// logged when the pick cannot name one of `candidateCount` candidates.
int Pick(const std::vector<int>& weights, std::size_t candidateCount, std::string_view listName,
         const std::string& stageId) {
    const int index = Utilities::Math::GetWeightedRandom(weights);
    if (index < 0 || static_cast<std::size_t>(index) >= candidateCount) {
        Engine::Log::Error("StageSettings: no " + std::string(listName) + " can be picked for " + stageId +
                           " (" + std::to_string(candidateCount) + " candidates, " +
                           std::to_string(weights.size()) + " weights); the default is kept");
        return -1;
    }
    return index;
}

/// The length-scaled count, truncated to 32 bits; a product outside that range (odd settings)
/// saturates instead of being undefined.
std::int32_t TruncateToInt(double value) {
    if (!(value > -2147483648.0)) return value < 0.0 ? INT32_MIN : 0;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::shared_ptr<SubStageSettings> StageSettings::GetSubStageSettings(int stage, int subStage) const {
    const auto seed = static_cast<std::uint32_t>(stage) * 100u + static_cast<std::uint32_t>(subStage) +
                      static_cast<std::uint32_t>(Utilities::StringHash::Get(generationSeed));
    Engine::Random::InitState(static_cast<std::int32_t>(seed));

    auto settings = std::make_shared<SubStageSettings>();
    settings->subStage = subStage;
    const std::string id = StageId(stage, subStage);

    const int gap = Pick(StartingGapWeights, StartingGaps.size(), "starting gap", id);
    const int speed = Pick(SpeedCurveWeights, SpeedCurves.size(), "speed curve", id);
    const int length = Pick(StageLengthWeights, StageLengths.size(), "stage length", id);

    settings->maxEnemySpeed = maxEnemySpeed;
    if (speed >= 0) settings->speedCurve = SpeedCurves[static_cast<std::size_t>(speed)];
    if (gap >= 0) {
        settings->minEnemyGapMultiplier = StartingGaps[static_cast<std::size_t>(gap)].x;
        settings->maxEnemyGapMultiplier = StartingGaps[static_cast<std::size_t>(gap)].y;
    }
    settings->name = id;

    const double lengthFactor = length >= 0 ? StageLengths[static_cast<std::size_t>(length)] : 1.0;
    settings->hp = lengthFactor * baseHp;
    settings->speedCapEnemyCount =
        static_cast<float>(TruncateToInt(lengthFactor * static_cast<double>(baseSpeedCapEnemyCount)));
    settings->spawnPreset = defaultSpawnPreset;
    // A trial without its boss would field one ordinary enemy and never end. Chapter N's trial
    // (stage N, sub-stage 0) takes the N-th boss of the list, as the authored trials do; the list
    // repeats for chapters past it. No draw: the generated sequence stays as it is.
    if (subStage == 0 && !Bosses.empty()) {
        const auto count = static_cast<long long>(Bosses.size());
        const long long index = (std::max<long long>(static_cast<long long>(stage) - 1, 0)) % count;
        settings->boss = Bosses[static_cast<std::size_t>(index)];
    }
    return settings;
}

}  // namespace Mirefold::Kavo2::RemoteSettings
