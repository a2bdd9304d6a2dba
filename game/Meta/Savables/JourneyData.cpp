/*
 * Runs a chain of objectives in which a single objective is live at a time. The settings asset
 * supplies the chain, and the saved index selects the entry. OnEveryLoad fetches the settings,
 * repairs the stored values and calls SetupObjective, which binds the live objective to its entry.
 * TryClaim collects the reward, steps the index and calls SetupObjective again. The UI getters go
 * through GetCurrentObjective and fall back to an empty value when it returns null.
 */
#include "Meta/Savables/JourneyData.h"

#include "Meta/ResourceManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Log.h"

namespace Mirefold::Kavo2::Meta::Savables {

using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

const Objective::ObjectiveData* JourneyData::GetCurrentObjective() const {
    return IsCompleted() || !_currentObjective ? nullptr : &*_currentObjective;
}

int JourneyData::GetMaxStep() const {
    return _setting ? static_cast<int>(_setting->objectives.size()) : 0;
}

bool JourneyData::IsCompleted() const {
    // Without settings GetMaxStep is 0, so a chain that failed to load also counts as completed
    // and the getters return their empty values.
    return _currentStep >= GetMaxStep();
}

std::string JourneyData::GetTitle() const {
    const auto* objective = GetCurrentObjective();
    return objective ? objective->GetTitle() : std::string();
}

int JourneyData::GetCurrentTarget() const {
    const auto* objective = GetCurrentObjective();
    return objective ? objective->GetTargetForUI() : 0;
}

int JourneyData::GetCurrentProgress() const {
    const auto* objective = GetCurrentObjective();
    return objective ? objective->GetProgressForUI() : 0;
}

Structs::RewardPtr JourneyData::GetReward() const {
    const auto* objective = GetCurrentObjective();
    if (objective == nullptr || objective->GetRewards().empty()) return nullptr;
    return objective->GetRewards().front();
}

void JourneyData::GoNow() const {
    if (const auto* objective = GetCurrentObjective()) objective->GoNow();
}

bool JourneyData::IsClaimable() const {
    const auto* objective = GetCurrentObjective();
    return objective != nullptr && objective->CanClaim();
}

bool JourneyData::TryClaim() {
    if (IsCompleted() || !_currentObjective || !_currentObjective->TryCollectReward()) return false;
    // Must be emptied before SetupObjective, which keeps an existing objective; otherwise the next
    // entry would be bound to the one just claimed. In a chain of 3, claiming at index 2 moves to
    // 3 and leaves no objective.
    _currentObjective.reset();
    ++_currentStep;
    SetupObjective();
    SetDirty();
    return true;
}

void JourneyData::OnEveryLoad() {
    Savable::OnEveryLoad();
    _setting = ResourceManager::Load<RemoteSettings::JourneySettings>(std::string(SettingsPath));
    if (!_setting) Engine::Log::Error("JourneyData: no journey settings at " + std::string(SettingsPath));
    // Only the upper bound is cut here. A negative index is left for the branch below, which must
    // also drop the objective stored with it.
    if (_currentStep > MaxSavedCount) ClampLoaded(_currentStep, 0, MaxSavedCount, "_currentStep");
    if (_currentObjective && !_currentObjective->ClampLoadedValues(GetPrefix() + "._currentObjective"))
        SetDirty();
    if (_currentStep < 0) {
        Engine::Log::Error("JourneyData: a negative journey index was stored; starting the chain again");
        _currentStep = 0;
        _currentObjective.reset();
        SetDirty();
    }
    SetupObjective();
}

void JourneyData::SetupObjective() {
    // Also guards the lines below: past this point _setting is not null and the index is inside
    // objectives.
    if (IsCompleted()) return;
    // An objective restored from the save is kept, so its progress survives the load.
    if (!_currentObjective) _currentObjective.emplace();
    // The first callback captures this record, so the record must stay at its address while the
    // objective can call it.
    _currentObjective->Initialize(
        _setting->objectives[static_cast<std::size_t>(_currentStep)], [this] { SetDirty(); }, true,
        [] { ObserverService::instance->Notify(ObserverEvent::OnObjectiveProgress::Journey); });
}

}  // namespace Mirefold::Kavo2::Meta::Savables
