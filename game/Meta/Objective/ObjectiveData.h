#pragma once

#include "Meta/Objective/ObjectiveEventTracker.h"
#include "RemoteSettings/ObjectiveSetting.h"
#include "Structs/Enums/FeatureType.h"
#include "Structs/Enums/ObjectiveType.h"
#include "Structs/Reward.h"
#include "engine/Serialization/Fields.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <tuple>

namespace Mirefold::Kavo2::Meta::Objective {

/// One objective's progress and rules, saved inside the record that walks its chain (the
/// journey). Progress of an absolute type (`ReachChapterX`, `EquipXSlot`, `UpgradeXTalent`, the
/// summons) is the largest value reported and is re-read from the records on every set-up;
/// progress of a counting type (enemies, special enemies, runes, spells) adds the reported
/// values and is only gathered while the objective listens. Progress goes on past the target.
///
/// While it listens the objective is registered with `ObjectiveEventTracker` under its own
/// address; it unregisters when it stops listening and when it dies. A copy or a move carries
/// the saved fields, the settings and the callbacks, never the registration.
class ObjectiveData {
public:
    ObjectiveData() = default;
    ~ObjectiveData();
    ObjectiveData(const ObjectiveData& other);
    ObjectiveData& operator=(const ObjectiveData& other);

    /// Stores `setting` (copied), `setDirty` (marks the owner dirty) and `onProgressCb` (called
    /// after every progress change). With `subscribe`, re-reads absolute progress from the loaded
    /// records, advances the step if it can and starts listening; without, only advances.
    void Initialize(const RemoteSettings::ObjectiveSetting& setting, std::function<void()> setDirty,
                    bool subscribe, std::function<void()> onProgressCb);

    int GetCurrentStep() const { return _currentStep; }
    /// Listed steps.
    int GetStepCount() const { return static_cast<int>(_remoteData.steps.size()); }
    Enums::ObjectiveType GetObjectiveType() const { return _remoteData.type; }
    int GetProgress() const { return _currentProgress; }
    bool IsRewardCollected() const { return _rewardCollected; }
    bool IsSubscribed() const { return _subscribed; }
    /// Rewards of the current step (the last listed step's beyond the list); empty without steps.
    /// Valid while the objective keeps its settings.
    std::span<const Structs::RewardPtr> GetRewards() const;

    /// The target of step `step`: the listed step min(max(step, 0), count - 1)'s target, plus
    /// `infiniteIncrementValue` for every step past the list. 0 without steps.
    int GetTarget(int step) const;
    int GetCurrentTarget() const { return GetTarget(_currentStep); }
    /// Progress has reached the current target and its rewards are not yet claimed.
    bool CanClaim() const;

    /// 1 for `ReachChapterX` and `EquipXSlot` (done or not done), else the current target.
    int GetTargetForUI() const;
    /// For those two: 1 when the target is reached, else 0; otherwise progress up to the target.
    int GetProgressForUI() const;
    /// Progress made since the previous step's target (all of it on step 0).
    int GetStepProgress() const;
    /// `GetProgressForUI` on step 0; later, the step's progress up to the step's span.
    int GetStepProgressForUI() const;
    /// The localised title: "Objective/{type}" filled with the target (a `ReachChapterX` target as
    /// chapter stage + 1 and sub-stage), or "Objective/EquipXSlot{slot}" as it stands.
    std::string GetTitle() const;

    /// Where go-now leads the player.
    enum class GoNowScreen {
        /// The main menu's play (or trial) button, which is pointed at.
        PlayButton,
        /// The items screen, opened on a slot.
        Items,
        Talents,
        Summon,
    };
    struct GoNowTarget {
        GoNowScreen screen = GoNowScreen::PlayButton;
        /// The feature whose menu button opens that screen; none for the play button. Until the
        /// feature unlocks the menu hides that button.
        std::optional<Enums::FeatureType> feature;
        /// The slot the items screen opens on (the objective's target); -1 for other screens.
        int slot = -1;
    };
    /// Where an objective of `type` with target `target` is worked on: the play button for the
    /// chapter, enemies, special enemies, runes and spells; the items screen on slot `target` for
    /// an equip; the talents screen for talent draws; the summon screen for the three summons.
    static GoNowTarget GetGoNowTarget(Enums::ObjectiveType type, int target);
    /// This objective's, with its current target.
    GoNowTarget GetGoNowTarget() const { return GetGoNowTarget(_remoteData.type, GetCurrentTarget()); }

    /// Sends the player to `GetGoNowTarget()`: "UI_OnCloseAllPopups", then
    /// "UI_OnAnimatePlayButton" (play button), "UI_OnOpenItemPopup" and "UI_OnOpenItemSlot" with
    /// the slot (items), "UI_OnOpenTalentPopup" (talents) or "UI_OnOpenSummonPopup" (summon).
    void GoNow() const;

    /// When the current step can be claimed: grants its rewards (with the reward display), marks
    /// them claimed, advances the step if it can, marks the owner dirty and succeeds.
    bool TryCollectReward();
    /// Cuts the step and progress read from a save into their range (`where` names the record in
    /// the log line); false when either was out of range.
    bool ClampLoadedValues(const std::string& where);

    /// Listens unless `forceUnsubscribe` or the final step is reached; registers or unregisters
    /// with the tracker when that changes.
    void SubscribeUnsubscribe(bool forceUnsubscribe);

    /// The tracker's handler: absolute types keep the larger value, counting types add it; then
    /// the owner is marked dirty and the progress callback runs.
    void OnGainProgress(Enums::ObjectiveType type, int value);

    static constexpr auto Fields() {
        using Engine::Serialization::Field;
        return std::tuple{Field{"_currentProgress", &ObjectiveData::_currentProgress},
                          Field{"_currentStep", &ObjectiveData::_currentStep},
                          Field{"_rewardCollected", &ObjectiveData::_rewardCollected}};
    }

    /// Whether progress of `type` is an absolute value rather than a count.
    static bool IsAbsolute(Enums::ObjectiveType type);

private:
    ObjectiveEventTracker::Handler GetHandler();
    /// The current absolute value from the loaded records; `_currentProgress` when none can tell.
    int ReadAbsoluteProgress() const;
    bool IsFinalStep() const;
    void TryAdvanceStep();
    void MarkDirty() const;

    int _currentProgress = 0;
    int _currentStep = 0;
    bool _rewardCollected = false;
    std::function<void()> _setDirty;
    std::function<void()> _onProgressCb;
    RemoteSettings::ObjectiveSetting _remoteData;
    bool _subscribed = false;
};

}  // namespace Mirefold::Kavo2::Meta::Objective
