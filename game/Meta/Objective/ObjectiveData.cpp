/*
 * Carries one objective from reported progress through claiming its rewards to the next step.
 * Initialize stores the settings and, when asked to listen, refreshes absolute progress from the
 * save records and registers with the event tracker. From then on reports arrive in
 * OnGainProgress, which updates progress, marks the owner dirty and runs the progress callback;
 * TryCollectReward grants the rewards and moves the step on. Step, progress and the claimed flag
 * together decide what can be claimed. Targets, rewards and the choice of tracker list all read
 * the stored settings, so Initialize comes first.
 */
#include "Meta/Objective/ObjectiveData.h"

#include "Meta/Items/ItemSlot.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Utility/EnumText.h"
#include "Utility/Formulas.h"
#include "Utility/Language.h"
#include "engine/Core/Log.h"

#include <algorithm>
#include <limits>

namespace Mirefold::Kavo2::Meta::Objective {

using Enums::ObjectiveType;
using ObserverSystem::ObserverEvent;
using ObserverSystem::ObserverService;

ObjectiveData::~ObjectiveData() {
    // The tracker's handler holds this object's address, so it must be gone before the object is.
    SubscribeUnsubscribe(true);
}

// `_subscribed` is left out on purpose and starts false: the tracker knows only the other object's
// address, so a copy listens only after its own SubscribeUnsubscribe.
ObjectiveData::ObjectiveData(const ObjectiveData& other)
    : _currentProgress(other._currentProgress),
      _currentStep(other._currentStep),
      _rewardCollected(other._rewardCollected),
      _setDirty(other._setDirty),
      _onProgressCb(other._onProgressCb),
      _remoteData(other._remoteData) {}

ObjectiveData& ObjectiveData::operator=(const ObjectiveData& other) {
    if (this == &other) return *this;
    // The registration stays with this object; only what it listens for may change.
    const bool wasSubscribed = _subscribed;
    // Must run before `_remoteData` is replaced, because the handler is looked up in the list of
    // the type stored there; afterwards the old registration could no longer be found.
    SubscribeUnsubscribe(true);
    _currentProgress = other._currentProgress;
    _currentStep = other._currentStep;
    _rewardCollected = other._rewardCollected;
    _setDirty = other._setDirty;
    _onProgressCb = other._onProgressCb;
    _remoteData = other._remoteData;
    // This may still end up not listening, when the copied state is a final step whose target is
    // reached.
    if (wasSubscribed) SubscribeUnsubscribe(false);
    return *this;
}

bool ObjectiveData::IsAbsolute(ObjectiveType type) {
    switch (type) {
        case ObjectiveType::ReachChapterX:
        case ObjectiveType::EquipXSlot:
        case ObjectiveType::UpgradeXTalent:
        case ObjectiveType::SummonXWeapon:
        case ObjectiveType::SummonXHat:
        case ObjectiveType::SummonXAccessory:
            return true;
        default:
            return false;
    }
}

void ObjectiveData::Initialize(const RemoteSettings::ObjectiveSetting& setting,
                               std::function<void()> setDirty, bool subscribe,
                               std::function<void()> onProgressCb) {
    SubscribeUnsubscribe(true);  // a set-up again may change the type listened to
    _setDirty = std::move(setDirty);
    _onProgressCb = std::move(onProgressCb);
    _remoteData = setting;
    if (_remoteData.steps.empty()) {
        Engine::Log::Error(std::string("ObjectiveData: an objective of type ") +
                           std::string(Utilities::EnumToString(_remoteData.type)) +
                           " has no steps; it counts as met with nothing to grant");
    }
    // Without listening, the saved progress is taken as it stands, even for absolute types.
    if (!subscribe) {
        TryAdvanceStep();
        return;
    }
    // Read before the step is advanced, since the advance compares progress with the target. The
    // value replaces the saved one and so may also lower it.
    if (IsAbsolute(_remoteData.type)) _currentProgress = ReadAbsoluteProgress();
    // A claimed last step stays where it is until the settings list more: with two steps and step
    // 1 claimed, a third step in new settings lets this move on to step 2.
    TryAdvanceStep();
    SubscribeUnsubscribe(false);
}

int ObjectiveData::ReadAbsoluteProgress() const {
    switch (_remoteData.type) {
        case ObjectiveType::ReachChapterX:
            if (const auto* stage = SaveLoadManager::GetSavable<Savables::StageData>()) {
                return stage->GetCurrentCumulativeStage();
            }
            break;
        case ObjectiveType::EquipXSlot:
            if (const auto* items = SaveLoadManager::GetSavable<Savables::ItemData>()) {
                // A report counts the larger slot number, so an equip in a later slot meets the
                // objective too; the re-read follows the same rule, or a relaunch would undo it.
                const int target = GetCurrentTarget();
                // The search starts at the target slot and goes up. With target 2 and only slot 4
                // filled it returns 2, which meets the objective; a filled slot 1 alone does not
                // count.
                for (int slot = std::max(target, 0); slot < static_cast<int>(ItemSlot::count); ++slot) {
                    if (items->GetEquippedItemId(static_cast<ItemSlot>(slot))) return target;
                }
                // Zero would not do here, as it would already meet a target of slot 0.
                return -1;
            }
            break;
        case ObjectiveType::UpgradeXTalent:
            if (const auto* talents = SaveLoadManager::GetSavable<Savables::TalentData>()) {
                return talents->UpgradeCount();
            }
            break;
        case ObjectiveType::SummonXWeapon:
        case ObjectiveType::SummonXHat:
        case ObjectiveType::SummonXAccessory:
            if (const auto* summons = SaveLoadManager::GetSavable<Savables::SummonData>()) {
                // The offset from SummonXWeapon is used as the SummonType value, so the three
                // summon objectives must keep the same order and spacing as SummonType, with the
                // weapon at 0.
                const auto type = static_cast<Enums::SummonType>(
                    static_cast<int>(_remoteData.type) - static_cast<int>(ObjectiveType::SummonXWeapon));
                return summons->GetTotalItemCount(type);
            }
            break;
        default:
            break;
    }
    return _currentProgress;
}

std::span<const Structs::RewardPtr> ObjectiveData::GetRewards() const {
    if (_remoteData.steps.empty()) return {};
    const int last = GetStepCount() - 1;
    // The clamp serves steps beyond the list: with three listed steps, step 5 gets the rewards of
    // index 2.
    return _remoteData.steps[static_cast<std::size_t>(std::clamp(_currentStep, 0, last))].rewards;
}

int ObjectiveData::GetTarget(int step) const {
    if (_remoteData.steps.empty()) return 0;
    const int count = GetStepCount();
    const int listed =
        _remoteData.steps[static_cast<std::size_t>(std::clamp(step, 0, count - 1))].targetProgress;
    // Counts the steps past the last listed one. With three steps, a last target of 30 and an
    // increment of 10, step 2 gives 0 and stays at 30, while step 4 gives 2 and a target of 50.
    const int beyond = step - count + 1;
    const long long extra = static_cast<long long>(_remoteData.infiniteIncrementValue) * beyond;
    if (beyond <= 0 || extra <= 0) return listed;
    // Computed in 64 bits and capped, so a very high step stops at the largest int instead of
    // wrapping to a negative target that would count as met.
    return static_cast<int>(std::min<long long>(listed + extra, std::numeric_limits<int>::max()));
}

bool ObjectiveData::CanClaim() const {
    return _currentProgress >= GetCurrentTarget() && !_rewardCollected;
}

int ObjectiveData::GetTargetForUI() const {
    const auto type = _remoteData.type;
    if (type == ObjectiveType::ReachChapterX || type == ObjectiveType::EquipXSlot) return 1;
    return GetCurrentTarget();
}

int ObjectiveData::GetProgressForUI() const {
    const auto type = _remoteData.type;
    const int target = GetCurrentTarget();
    if (type == ObjectiveType::ReachChapterX || type == ObjectiveType::EquipXSlot) {
        // The raw target is a cumulative stage or a slot number, which would mean nothing as a
        // progress bar, so only done or not done is shown.
        return _currentProgress >= target ? 1 : 0;
    }
    return std::min(_currentProgress, target);
}

int ObjectiveData::GetStepProgress() const {
    if (_currentStep == 0) return _currentProgress;
    // Targets run on across steps rather than starting anew. With targets 10 and 25, progress 18
    // on step 1 is 8 into that step.
    return _currentProgress - GetTarget(_currentStep - 1);
}

int ObjectiveData::GetStepProgressForUI() const {
    if (_currentStep == 0) return GetProgressForUI();
    const int previous = GetTarget(_currentStep - 1);
    // Both sides are measured from the previous target: with targets 10 and 25, progress 40 shows
    // as 15, the full span of step 1.
    return std::min(GetCurrentTarget() - previous, _currentProgress - previous);
}

std::string ObjectiveData::GetTitle() const {
    using Utilities::Language;
    const int target = GetCurrentTarget();
    const std::string typeName(Utilities::EnumToString(_remoteData.type));
    const std::string key = Language::Format("Objective/{0}", typeName);
    switch (_remoteData.type) {
        case ObjectiveType::EquipXSlot:
            // Each slot has a text of its own, so the target becomes part of the key and nothing
            // is filled in.
            return Language::GetString(Language::Format("Objective/{0}{1}", typeName, target));
        case ObjectiveType::ReachChapterX: {
            const auto [stage, subStage] = Utilities::Formulas::GetStageAndSubStageFromCumulative(target);
            // Only the stage is shifted for display; stage 2 with sub-stage 3 is shown as 3 and 3.
            return Language::Format(Language::GetString(key), stage + 1, subStage);
        }
        default:
            return Language::Format(Language::GetString(key), target);
    }
}

ObjectiveData::GoNowTarget ObjectiveData::GetGoNowTarget(ObjectiveType type, int target) {
    switch (type) {
        case ObjectiveType::ReachChapterX:
        case ObjectiveType::DefeatXEnemies:
        case ObjectiveType::DefeatXSpecialEnemies:
        case ObjectiveType::CollectXRunes:
        case ObjectiveType::CastXSpells:
            return {GoNowScreen::PlayButton, std::nullopt, -1};
        case ObjectiveType::EquipXSlot:
            return {GoNowScreen::Items, Enums::FeatureType::Items, target};
        case ObjectiveType::UpgradeXTalent:
            return {GoNowScreen::Talents, Enums::FeatureType::Talents, -1};
        case ObjectiveType::SummonXWeapon:
        case ObjectiveType::SummonXHat:
        case ObjectiveType::SummonXAccessory:
            return {GoNowScreen::Summon, Enums::FeatureType::Summon, -1};
        default:
            // A type from a newer settings file: the play button is never a wrong place to go.
            return {GoNowScreen::PlayButton, std::nullopt, -1};
    }
}

void ObjectiveData::GoNow() const {
    auto& bus = *ObserverService::instance;
    // Sent ahead of the open events, since a request to close all popups must not follow the one
    // that opens the target screen.
    bus.Notify(ObserverEvent::UI::OnCloseAllPopups);
    const GoNowTarget target = GetGoNowTarget();
    switch (target.screen) {
        case GoNowScreen::PlayButton:
            bus.Notify(ObserverEvent::UI::OnAnimatePlayButton);
            break;
        case GoNowScreen::Items:
            bus.Notify(ObserverEvent::UI::OnOpenItemPopup);
            bus.Notify(ObserverEvent::UI::OnOpenItemSlot, target.slot);
            break;
        case GoNowScreen::Talents:
            bus.Notify(ObserverEvent::UI::OnOpenTalentPopup);
            break;
        case GoNowScreen::Summon:
            bus.Notify(ObserverEvent::UI::OnOpenSummonPopup);
            break;
    }
}

bool ObjectiveData::ClampLoadedValues(const std::string& where) {
    using Savables::Savable;
    // Progress -1 is what an equip objective reads before anything is equipped.
    const bool stepFits =
        Savable::ClampSavedValue(_currentStep, 0, Savable::MaxSavedCount, where + "._currentStep");
    // Kept as a separate statement so that progress is cut even when the step was out of range;
    // joining the calls with && would skip it. The step is not held to the listed count, because
    // GetTarget and GetRewards handle steps past the list.
    const bool progressFits =
        Savable::ClampSavedValue(_currentProgress, -1, Savable::MaxSavedCount, where + "._currentProgress");
    return stepFits && progressFits;
}

bool ObjectiveData::TryCollectReward() {
    if (!CanClaim()) return false;
    // Claimed before granting, so a handler of the grant that asks again is refused.
    _rewardCollected = true;
    if (auto* economy = SaveLoadManager::GetSavable<Savables::EconomyData>()) {
        // Has to come before the advance, as GetRewards picks the rewards by the current step.
        economy->Gain(GetRewards());
    } else {
        Engine::Log::Error("ObjectiveData: no economy record to grant the objective's rewards");
    }
    TryAdvanceStep();
    // Needed besides the mark in TryAdvanceStep, which returns early on a final step although the
    // claimed flag has changed.
    MarkDirty();
    return true;
}

bool ObjectiveData::IsFinalStep() const {
    // A positive increment makes the chain endless, so no step is ever final then.
    return _remoteData.infiniteIncrementValue <= 0 && _currentStep >= GetStepCount() - 1;
}

void ObjectiveData::TryAdvanceStep() {
    // Moves one step at most, because clearing the flag makes the next step wait for its own
    // claim. With targets 10, 20 and 30 and progress 35, three claims are needed. On a final step
    // the flag stays set, which keeps it from being claimed twice.
    if (_currentProgress < GetCurrentTarget() || !_rewardCollected || IsFinalStep()) return;
    _rewardCollected = false;
    ++_currentStep;
    MarkDirty();
}

void ObjectiveData::SubscribeUnsubscribe(bool forceUnsubscribe) {
    // Tested only when this method is called, not on each report, so reaching the last target does
    // not by itself end the listening.
    const bool listen = !forceUnsubscribe && !(IsFinalStep() && _currentProgress >= GetCurrentTarget());
    // Keeps at most one registration per object and makes repeated calls harmless.
    if (listen == _subscribed) return;
    _subscribed = listen;
    if (listen) {
        ObjectiveEventTracker::Subscribe(_remoteData.type, GetHandler());
    } else {
        ObjectiveEventTracker::Unsubscribe(_remoteData.type, GetHandler());
    }
}

ObjectiveEventTracker::Handler ObjectiveData::GetHandler() {
    // A handler built anew equals the registered one, since equality rests on receiver and
    // operation; that is how Unsubscribe finds it.
    return ObjectiveEventTracker::Handler::Create<&ObjectiveData::OnGainProgress>(this);
}

void ObjectiveData::OnGainProgress(ObjectiveType type, int value) {
    if (IsAbsolute(type)) {
        // From progress 7, a report of 5 leaves 7 here, while a counting type would reach 12.
        _currentProgress = std::max(_currentProgress, value);
    } else {
        // Widened first, so the sum cannot overflow before it is clamped to the int range.
        const long long sum = static_cast<long long>(_currentProgress) + value;
        _currentProgress = static_cast<int>(
            std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    MarkDirty();
    // Runs last, so the callback sees the new progress and an owner already marked.
    if (_onProgressCb) _onProgressCb();
}

void ObjectiveData::MarkDirty() const {
    // Calling an empty std::function throws, and there is no callback before Initialize.
    if (_setDirty) _setDirty();
}

}  // namespace Mirefold::Kavo2::Meta::Objective
