#pragma once

#include "Meta/Savables/Savable.h"
#include "RemoteSettings/MainStageDifficultySetting.h"
#include "Structs/Reward.h"
#include "engine/Serialization/Fields.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class SubStageSettings;

namespace Mirefold::Kavo2::RemoteSettings {
struct StageSettings;
}
namespace Simulation::Mirefold::RemoteSettings {
struct StageDifficultySettings;
}

namespace Mirefold::Kavo2::Meta::Savables {

/// The player's position in the chapters: the current stage (from 0) and the next regular
/// sub-stage to play (from 1; one past the stage's count once all are cleared, which offers the
/// stage's trial, played as sub-stage 0 of the next stage). Counts runs started per stage id
/// "Stage_{0}_{1}", hands a run its sub-stage settings with the portal hit points scaled by
/// difficulty, and computes a run's rewards. Saved under
/// "v1_Mirefold.Kavo2.Meta.Savables.StageData" with `_currentStage`, `_currentSubStage` and
/// `_attempts`; the settings are fetched on every load.
///
/// A stage outside the difficulty table (a save from a longer chapter list, or content without
/// stages) reads the table's last entry, with an error logged once per load.
class StageData final : public Savable {
public:
    /// The save key of this record; the players' saves hold it under this key, so it never changes.
    static constexpr std::string_view SaveKey = "v1_Mirefold.Kavo2.Meta.Savables.StageData";
    using SubStagePtr = std::shared_ptr<SubStageSettings>;

    /// Where authored sub-stages are found: this folder + the stage id.
    static constexpr std::string_view StagesFolder = "RemoteConfigSettings/Stages/";
    /// The portal hit point factor on top of difficulty: 1.2 in single precision, widened.
    static constexpr double HpFactor = static_cast<double>(1.2f);
    /// The furthest position a save may hold (stage from 0, sub-stage from 1): the cumulative
    /// stage (sub-stage + stage * 10000) of every position up to them fits in 32 bits, and so does
    /// each sum the stage arithmetic makes. A save beyond them is read at them.
    static constexpr int MaxStage = 99999;
    static constexpr int MaxSubStage = 99999;

    StageData() = default;

    int GetCurrentStage() const { return _currentStage; }
    int GetCurrentSubStage() const { return _currentSubStage; }
    /// Regular sub-stages of `stage`.
    int GetSubStageCount(int stage) const;
    int GetCurrentSubStageCount() const { return GetSubStageCount(_currentStage); }
    /// sub-stage + stage * 10000 of the current position.
    int GetCurrentCumulativeStage() const;
    /// Whether the next run is the current stage's trial: every regular sub-stage is cleared and
    /// the stage is not the last one (which has no trial and goes on with regular sub-stages).
    bool IsTrial() const;

    /// Moves to sub-stage 1 of the next stage (a trial was won); reports `ReachChapterX`, then
    /// grants the feature unlock milestones passed (`FeatureUnlocks::OnPositionAdvanced`).
    void IncreaseStage();
    /// Endless mode: the last authored chapter has no trial, so once its sub-stages are cleared the
    /// run goes on with sub-stages past them, each harder by the same difficulty formula.
    bool IsEndless() const;
    /// How far past the last authored sub-stage the current run is: 1 for the first endless
    /// sub-stage, 0 outside endless mode.
    int GetEndlessDepth() const;
    /// Moves to the next sub-stage (a regular run was cleared); reports `ReachChapterX`, then
    /// grants the feature unlock milestones passed.
    void IncreaseSubStage();
    /// Counts a run started at the current position (a trial too counts here).
    void IncreaseAttempt();
    /// Runs started at (stage, subStage); 0 when never.
    int GetAttempt(int stage, int subStage) const;
    /// "Stage_{0}_{1}" of the current position.
    std::string GetCurrentStageId() const;
    /// "Stage_{0}_{1}" with decimal numbers.
    static std::string GetStageId(int stage, int subStage);

    double GetCurrentDifficulty() const;
    /// Difficulty of the trial that follows the current stage: (stage + 1, 0).
    double GetNextTrialDifficulty() const;
    /// The difficulty curve of `stage` at `subStage`.
    double GetDifficulty(int stage, int subStage) const;

    /// A run's working copy of the current sub-stage.
    SubStagePtr GetCurrentStageSettings() const;
    /// A run's working copy of the trial after the current stage (sub-stage 0 of the next).
    SubStagePtr GetNextTrialStageSettings() const;
    /// A working copy of (stage, subStage) that the caller owns and may change: the authored
    /// asset at `StagesFolder` + stage id when there is one, else the generated sub-stage; named
    /// by the stage id, portal hit points multiplied by difficulty * `HpFactor`. Never null.
    SubStagePtr GetStageSettings(int stage, int subStage) const;
    /// The shared asset at `StagesFolder` + `stageId` itself ("Autoplay"): no copy, no scaling;
    /// null when there is none. Readers must not change it.
    SubStagePtr GetStageSettings(const std::string& stageId) const;

    /// A run's rewards: gem and gold for the share of the portal destroyed (`progress`, 1 =
    /// cleared) and one energy for a cleared run; nothing for a failed trial. `doubled` adds a
    /// `Bonus` copy of each entry (the list shown) or, when `combined`, doubles the amounts (the
    /// list granted). Gold and gem are rounded up after the current stage's reward multiplier.
    std::vector<Structs::RewardPtr> GetRewards(bool isTrial, float progress, bool doubled,
                                               bool combined) const;

    /// The persisted fields.
    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentStage", &StageData::_currentStage},
                          Field{"_currentSubStage", &StageData::_currentSubStage},
                          Field{"_attempts", &StageData::_attempts}};
    }

    /// Fetches the stage difficulty and stage settings, and unlocks the features that the
    /// position has passed and the economy lacks (`FeatureUnlocks::GrantPassedFeatures`).
    void OnEveryLoad() override;

private:
    using DifficultySetting = ::Simulation::Mirefold::RemoteSettings::MainStageDifficultySetting;

    /// The difficulty entry of `stage`, the last one for a stage past the table; null without any.
    const DifficultySetting* GetDifficultySetting(int stage) const;
    void ReportChapterReached() const;

    int _currentStage = 0;
    int _currentSubStage = 1;
    std::map<std::string, int> _attempts;
    std::shared_ptr<::Simulation::Mirefold::RemoteSettings::StageDifficultySettings> _stageDifficultySettings;
    std::shared_ptr<RemoteSettings::StageSettings> _stageSettings;
    // A stage past the table is logged once per load, not on every question.
    mutable bool _outOfTableLogged = false;
};

}  // namespace Mirefold::Kavo2::Meta::Savables
