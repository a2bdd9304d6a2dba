#pragma once

#include "Meta/Objective/ObjectiveData.h"
#include "Meta/Savables/Savable.h"
#include "RemoteSettings/JourneySettings.h"
#include "Structs/Reward.h"
#include "engine/Serialization/Fields.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Savables {

/// The journey: a fixed chain of objectives played one at a time, each on its first step. Keeps
/// the index of the current entry and its objective's progress (none once the chain is
/// finished); claiming a met objective grants its rewards and sets up the next entry. Saved under
/// "v1_Mirefold.Kavo2.Meta.Savables.JourneyData"; loaded last, as its objectives read the stage,
/// item, talent and summon records. Notifies "OnObjectiveProgress_Journey" after every progress
/// change of the current objective.
class JourneyData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.JourneyData";
    static constexpr std::string_view SettingsPath = "RemoteConfigSettings/JourneySettings";

    /// The current objective; null once the chain is finished. Valid until the next claim or load.
    const Objective::ObjectiveData* GetCurrentObjective() const;
    /// Index of the current entry in the chain.
    int GetCurrentStep() const { return _currentStep; }
    /// Entries in the chain.
    int GetMaxStep() const;
    /// The current index is at or past the end of the chain.
    bool IsCompleted() const;

    /// The current objective's title, UI target and UI progress; "" and 0 once completed.
    std::string GetTitle() const;
    int GetCurrentTarget() const;
    int GetCurrentProgress() const;
    /// The first reward of the current objective's step; null once completed or without rewards.
    Structs::RewardPtr GetReward() const;
    /// Sends the player where the current objective is worked on; nothing once completed.
    void GoNow() const;

    /// The current objective has reached its target and its reward is not claimed.
    bool IsClaimable() const;
    /// Claims the current objective: grants its rewards, moves to the next entry and sets it up,
    /// marks the record dirty and succeeds. Otherwise (not met, claimed, completed) false.
    bool TryClaim();

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentObjective", &JourneyData::_currentObjective},
                          Field{"_currentStep", &JourneyData::_currentStep}};
    }

    /// Loads the chain and sets up the current objective.
    void OnEveryLoad() override;

private:
    void SetupObjective();

    std::optional<Objective::ObjectiveData> _currentObjective;
    int _currentStep = 0;
    std::shared_ptr<RemoteSettings::JourneySettings> _setting;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
