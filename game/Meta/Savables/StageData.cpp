/*
 * Tracks how far the player has come and derives from it the difficulty, the sub-stage to play and
 * the pay of a run. The position is a stage index into the difficulty table plus a sub-stage
 * number. OnEveryLoad repairs the saved numbers and loads the two settings assets that the other
 * methods rely on. Lookups go through GetDifficultySetting, which substitutes an edge row for a
 * stage outside the table. Each advance reports the new position to the objectives and the feature
 * unlocks.
 */
#include "Meta/Savables/StageData.h"

#include "Meta/Economy/FeatureUnlocks.h"
#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/Objective/ObjectiveReport.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/StageDifficultySettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Utility/Formulas.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <cmath>

namespace Mirefold::Kavo2::Meta::Savables {

namespace {
constexpr std::string_view StageDifficultySettingsPath = "RemoteConfigSettings/StageDifficultySettings";
constexpr std::string_view StageSettingsPath = "RemoteConfigSettings/StageSettings";
constexpr std::string_view Gold = "CURRENCY_GOLD";
constexpr std::string_view Gem = "CURRENCY_GEM";
constexpr std::string_view Energy = "CURRENCY_ENERGY";
}  // namespace

int StageData::GetSubStageCount(int stage) const {
    const DifficultySetting* setting = GetDifficultySetting(stage);
    return setting ? setting->SubstageCount : 0;
}

int StageData::GetCurrentCumulativeStage() const {
    return Utilities::Formulas::GetCumulativeStage(_currentStage, _currentSubStage);
}

// True once the sub-stage number has passed the stage's count: with 10 sub-stages, 11 is the
// trial. The last stage of the table is excluded, because going past its count means endless play
// instead.
bool StageData::IsTrial() const {
    if (!_stageDifficultySettings) return false;
    const auto stageCount = static_cast<int>(_stageDifficultySettings->Difficulties.size());
    if (_currentStage >= stageCount - 1) return false;
    return _currentSubStage > GetCurrentSubStageCount();
}

bool StageData::IsEndless() const {
    return GetEndlessDepth() > 0;
}

int StageData::GetEndlessDepth() const {
    if (!_stageDifficultySettings || _stageDifficultySettings->Difficulties.empty()) return 0;
    const auto stageCount = static_cast<int>(_stageDifficultySettings->Difficulties.size());
    if (_currentStage < stageCount - 1) return 0;
    // If the last stage has 10 sub-stages, sub-stage 13 gives depth 3 and sub-stage 10 gives 0.
    // The count is read from the last row even when the current stage lies beyond the table.
    return std::max(0, _currentSubStage - GetSubStageCount(stageCount - 1));
}

void StageData::IncreaseStage() {
    // Taken before the position changes, because the unlock check needs both ends of the move.
    const int before = GetCurrentCumulativeStage();
    SetDirty();
    ++_currentStage;
    // Played sub-stages count from 1; number 0 is what the next-trial getters ask for.
    _currentSubStage = 1;
    ReportChapterReached();
    FeatureUnlocks::OnPositionAdvanced(before, GetCurrentCumulativeStage());
}

void StageData::IncreaseSubStage() {
    const int before = GetCurrentCumulativeStage();
    SetDirty();
    ++_currentSubStage;
    ReportChapterReached();
    FeatureUnlocks::OnPositionAdvanced(before, GetCurrentCumulativeStage());
}

void StageData::IncreaseAttempt() {
    int& attempts = _attempts[GetCurrentStageId()];
    // operator[] has already created a missing entry as 0, so the first attempt stores 1. The
    // count stops at MaxSavedCount.
    if (attempts < MaxSavedCount) ++attempts;
    SetDirty();
}

int StageData::GetAttempt(int stage, int subStage) const {
    // Uses find so that asking about a sub-stage never played adds no entry.
    const auto found = _attempts.find(GetStageId(stage, subStage));
    return found == _attempts.end() ? 0 : found->second;
}

std::string StageData::GetCurrentStageId() const {
    return GetStageId(_currentStage, _currentSubStage);
}

std::string StageData::GetStageId(int stage, int subStage) {
    // Stage 2, sub-stage 7 gives "Stage_2_7". The same text is the key in _attempts and the asset
    // name under StagesFolder, so a new format would lose the link to both.
    return "Stage_" + std::to_string(stage) + "_" + std::to_string(subStage);
}

double StageData::GetCurrentDifficulty() const {
    return GetDifficulty(_currentStage, _currentSubStage);
}

double StageData::GetNextTrialDifficulty() const {
    // A trial takes its difficulty from the following stage, at sub-stage 0. From the last stage
    // this asks for a row past the table and gets the last one.
    return GetDifficulty(_currentStage + 1, 0);
}

double StageData::GetDifficulty(int stage, int subStage) const {
    const DifficultySetting* setting = GetDifficultySetting(stage);
    if (!setting) return 1.0;  // without any table the portal keeps its own hit points
    return Utilities::Formulas::GetStageDifficulty(setting->StartingDifficulty, setting->DifficultyIncrement,
                                                   subStage);
}

StageData::SubStagePtr StageData::GetCurrentStageSettings() const {
    return GetStageSettings(_currentStage, _currentSubStage);
}

StageData::SubStagePtr StageData::GetNextTrialStageSettings() const {
    return GetStageSettings(_currentStage + 1, 0);
}

// Tries three sources in turn: an authored asset, one generated from the stage settings, then a
// plain default. The result is therefore never null, and the name and hit point scaling below
// apply to whichever source was used.
StageData::SubStagePtr StageData::GetStageSettings(int stage, int subStage) const {
    const std::string id = GetStageId(stage, subStage);
    SubStagePtr settings;
    if (const auto authored = ResourceManager::LoadDirect<SubStageSettings>(std::string(StagesFolder) + id)) {
        // The result is renamed and its hp multiplied below, so the work is done on a copy and not
        // on the loaded asset.
        settings = authored->GetCopy();
    }
    if (!settings && _stageSettings) settings = _stageSettings->GetSubStageSettings(stage, subStage);
    if (!settings) {
        Engine::Log::Error("StageData: no stage settings to generate " + id +
                           " from; a default sub-stage is used");
        settings = std::make_shared<SubStageSettings>();
        settings->subStage = subStage;
    }
    settings->name = id;
    settings->hp *= GetDifficulty(stage, subStage) * HpFactor;
    return settings;
}

StageData::SubStagePtr StageData::GetStageSettings(const std::string& stageId) const {
    // Unlike the overload taking numbers, this returns just the asset: no generated fallback and
    // no difficulty scaling.
    return ResourceManager::Load<SubStageSettings>(std::string(StagesFolder) + stageId);
}

std::vector<Structs::RewardPtr> StageData::GetRewards(bool isTrial, float progress, bool doubled,
                                                      bool combined) const {
    std::vector<Structs::RewardPtr> rewards;
    // An unfinished trial pays nothing, whereas an unfinished normal run still earns its base and
    // progress shares.
    if (progress < 1.0f && isTrial) return rewards;
    if (!_stageSettings) {
        Engine::Log::Error("StageData: no stage settings; the run pays nothing");
        return rewards;
    }
    const RemoteSettings::StageSettings& settings = *_stageSettings;
    const auto gemBase = static_cast<float>(settings.gemBase);
    const auto goldBase = static_cast<float>(settings.goldBase);

    // Every product of a multiplier and a base is single precision, added to the double amount.
    auto gem =
        std::make_shared<Structs::Reward>(std::string(Gem), settings.rewardEnergyMultiplier * gemBase, false);
    auto gold = std::make_shared<Structs::Reward>(std::string(Gold),
                                                  settings.rewardEnergyMultiplier * goldBase, false);
    // With a base of 10 and multipliers of 1 for energy, 2 for progress and 3 for completion, half
    // progress pays 10 + 10 = 20, and a finished run pays 10 + 20 + 30 = 60.
    gem->amount += settings.rewardMaxProgressMultiplier * gemBase * progress;
    gold->amount += settings.rewardMaxProgressMultiplier * goldBase * progress;
    rewards = {gem, gold};
    if (progress >= 1.0f) {
        gem->amount += settings.rewardCompleteMultiplier * gemBase;
        gold->amount += settings.rewardCompleteMultiplier * goldBase;
        rewards.push_back(std::make_shared<Structs::Reward>(std::string(Energy), 1.0, false));
    }

    if (doubled && !combined) {
        // The count is fixed first because the loop appends to the list it reads; testing against
        // the growing size would never end. The copies carry true as their last argument, which
        // sets them apart from the originals.
        const std::size_t count = rewards.size();
        for (std::size_t i = 0; i < count; ++i) {
            rewards.push_back(std::make_shared<Structs::Reward>(rewards[i]->id, rewards[i]->amount, true));
        }
    } else if (doubled) {
        for (const auto& reward : rewards) reward->amount *= 2.0;
    }

    const DifficultySetting* setting = GetDifficultySetting(_currentStage);
    const double multiplier = setting ? static_cast<double>(setting->RewardMultiplier) : 1.0;
    // Runs after the doubling, so appended copies are scaled too, and energy is left out. Rounding
    // up comes last and per reward: at multiplier 1, 10.5 doubled in place gives 21, while two
    // separate rewards give 11 each.
    for (const auto& reward : rewards) {
        if (reward->id == Gold || reward->id == Gem) reward->amount = std::ceil(reward->amount * multiplier);
    }
    return rewards;
}

void StageData::OnEveryLoad() {
    Savable::OnEveryLoad();
    // Done before anything below uses the position, so the grant at the end works from repaired
    // numbers.
    ClampLoaded(_currentStage, 0, MaxStage, "_currentStage");
    ClampLoaded(_currentSubStage, 1, MaxSubStage, "_currentSubStage");
    for (auto& [id, count] : _attempts) ClampLoaded(count, 0, MaxSavedCount, "_attempts[\"" + id + "\"]");
    // Lets the out-of-table error be logged again, once per load.
    _outOfTableLogged = false;
    _stageDifficultySettings =
        ResourceManager::Load<Simulation::Mirefold::RemoteSettings::StageDifficultySettings>(
            std::string(StageDifficultySettingsPath));
    _stageSettings = ResourceManager::Load<RemoteSettings::StageSettings>(std::string(StageSettingsPath));
    if (!_stageDifficultySettings || _stageDifficultySettings->Difficulties.empty()) {
        Engine::Log::Error("StageData: no stage difficulties at " + std::string(StageDifficultySettingsPath));
    }
    if (!_stageSettings)
        Engine::Log::Error("StageData: no stage settings at " + std::string(StageSettingsPath));
    FeatureUnlocks::GrantPassedFeatures(GetCurrentCumulativeStage());
}

// Returns null only when there is no table or it is empty. With 5 rows, stage 7 uses row 4 and
// stage -1 uses row 0. The pointer refers into the loaded settings, so it should not be kept
// across a load.
const StageData::DifficultySetting* StageData::GetDifficultySetting(int stage) const {
    if (!_stageDifficultySettings || _stageDifficultySettings->Difficulties.empty()) return nullptr;
    const auto& difficulties = _stageDifficultySettings->Difficulties;
    if (stage >= 0 && static_cast<std::size_t>(stage) < difficulties.size()) {
        return &difficulties[static_cast<std::size_t>(stage)];
    }
    // Many getters come through here, so the error is logged only the first time.
    if (!_outOfTableLogged) {
        _outOfTableLogged = true;
        Engine::Log::Error("StageData: stage " + std::to_string(stage) + " is outside the " +
                           std::to_string(difficulties.size()) + " stages of the difficulty table; the " +
                           (stage < 0 ? "first" : "last") + " stage's values are used");
    }
    return stage < 0 ? &difficulties.front() : &difficulties.back();
}

void StageData::ReportChapterReached() const {
    // The value sent is the cumulative position, not the stage index, so it also grows with each
    // sub-stage.
    Objective::ObjectiveReport::GainProgress(Enums::ObjectiveType::ReachChapterX,
                                             GetCurrentCumulativeStage());
}

}  // namespace Mirefold::Kavo2::Meta::Savables
