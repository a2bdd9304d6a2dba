#pragma once

#include "ObserverSystem/EventId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The payload types, declared only: the catalogue names them without depending on their rooms.
namespace Mirefold::Engine {
struct Vector3;
}  // namespace Mirefold::Engine
namespace Mirefold::Kavo2::Enums {
enum class DamageType : std::int32_t;
enum class GameState : std::int32_t;
enum class TutorialType : std::int32_t;
}  // namespace Mirefold::Kavo2::Enums
namespace Mirefold::Kavo2::Gameplay {
class Enemy;
enum class PlayerState : std::int32_t;
}  // namespace Mirefold::Kavo2::Gameplay
namespace Mirefold::Kavo2::Meta {
enum class ItemSlot : std::int32_t;
}  // namespace Mirefold::Kavo2::Meta
namespace Mirefold::Kavo2::Meta::Items {
class Item;
}  // namespace Mirefold::Kavo2::Meta::Items
namespace Mirefold::Kavo2::Structs {
class Reward;
}  // namespace Mirefold::Kavo2::Structs
namespace Mirefold::Kavo2::UI::Popups {
class CustomPopup;
}  // namespace Mirefold::Kavo2::UI::Popups

namespace Mirefold::ObserverSystem {

/// Every event of the game as a typed id (`EventId`): its identifier and the argument types it
/// carries, in order; the bus does not compile a subscription or notification of other types.
/// An identifier is the group name, an underscore and the field name unless its comment shows
/// otherwise; the root group's carry no prefix. Records (`Reward`, `Item`) travel as
/// `std::shared_ptr`, so a listener sees the sender's record; scene components (`Enemy`,
/// `CustomPopup`) as plain pointers, which belong to their pool or scene and are valid for the
/// notification. "Side" is -1 left of the hero and +1 right.
/// Some identifiers are composed at run time from the text fields here (prefixes and suffixes):
/// the `...For` helpers build them in one allocation; those go to the bus as text.
struct ObserverEvent {
    ObserverEvent() = delete;

    /// Joins two parts of an identifier into one string, allocated once.
    static std::string Compose(std::string_view first, std::string_view second);

    /// (bool available): a rewarded advert became available or unavailable.
    static inline constinit EventId<bool> RewardedAvailabilityChanged{"RewardedAvailabilityChanged"};
    /// (bool block): blocks (true) or releases all touches on the interface.
    static inline constinit EventId<bool> ToggleInputBlock{"ToggleInputBlock"};
    /// (bool block): stops or resumes turning taps into gameplay inputs.
    static inline constinit EventId<bool> ToggleGameplayInputBlock{"ToggleGameplayInputBlock"};
    /// (): clears every gameplay input block.
    static inline constinit EventId<> ResetGameplayInputBlock{"ResetGameplayInputBlock"};
    /// (double previous power, double current power).
    static inline constinit EventId<double, double> OnPowerChangeNotification{"OnPowerChangeNotification"};
    /// (int side of the tap). Sent for each accepted tap.
    static inline constinit EventId<int> Input{"Input"};
    /// (): the controller the player was using went (unplugged, out of battery) during a started
    /// run; the pause screen opens on it.
    static inline constinit EventId<> OnGamepadLost{"Input_OnGamepadLost"};
    /// (int the enemy's side, std::string the enemy's weapon category name).
    static inline constinit EventId<int, std::string> EnemyAttackHitStarted{"EnemyAttackHitStarted"};

    struct UI {
        UI() = delete;
        /// (CustomPopup* the popup).
        static inline constinit EventId<Kavo2::UI::Popups::CustomPopup*> OnPopupOpen{"UI_OnPopupOpen"};
        /// ().
        static inline constinit EventId<> OnPlayPressed{"UI_OnPlayPressed"};
        /// ().
        static inline constinit EventId<> OnTrialPressed{"UI_OnTrialPressed"};
        /// (int number of open popups).
        static inline constinit EventId<int> OnOpenPopupCountChanged{"UI_OnOpenPopupCountChanged"};
        /// (std::string text, already localised).
        static inline constinit EventId<std::string> OnToast{"UI_OnToast"};
        /// ().
        static inline constinit EventId<> OnOpenSummonPopup{"UI_OnOpenSummonPopup"};
        /// ().
        static inline constinit EventId<> OnOpenTalentPopup{"UI_OnOpenTalentPopup"};
        /// ().
        static inline constinit EventId<> OnOpenItemPopup{"UI_OnOpenItemPopup"};
        /// ().
        static inline constinit EventId<> OnCloseAllPopups{"UI_OnCloseAllPopups"};
        /// (int item slot, an `ItemSlot` value as int).
        static inline constinit EventId<int> OnOpenItemSlot{"UI_OnOpenItemSlot"};
        /// ().
        static inline constinit EventId<> OnAnimatePlayButton{"UI_OnAnimatePlayButton"};
        /// ().
        static inline constinit EventId<> OnFullscreenPopupOpen{"UI_OnFullscreenPopupOpen"};
        /// ().
        static inline constinit EventId<> OnFullscreenPopupClose{"UI_OnFullscreenPopupClose"};
    };

    /// () on entering an application state: "OnMetaStateBegin_" + the `MetaState` name.
    struct OnMetaStateBegin {
        OnMetaStateBegin() = delete;
        static constexpr std::string_view Prefix = "OnMetaStateBegin_";
        /// The identifier for any state, also those without a field (`GameOverMenu`).
        static std::string ForState(std::string_view stateName);
        static inline constinit EventId<> Preload{"OnMetaStateBegin_Preload"};
        static inline constinit EventId<> LoadingMainScene{"OnMetaStateBegin_LoadingMainScene"};
        static inline constinit EventId<> FadingOutFromLoadingScene{
            "OnMetaStateBegin_FadingOutFromLoadingScene"};
        static inline constinit EventId<> UnloadingLoadingScene{"OnMetaStateBegin_UnloadingLoadingScene"};
        static inline constinit EventId<> FadingInToMainMenu{"OnMetaStateBegin_FadingInToMainMenu"};
        static inline constinit EventId<> MainMenu{"OnMetaStateBegin_MainMenu"};
        static inline constinit EventId<> Gameplay{"OnMetaStateBegin_Gameplay"};
    };

    /// () on leaving an application state; nothing sends these yet.
    struct OnMetaStateEnd {
        OnMetaStateEnd() = delete;
        static constexpr std::string_view Prefix = "OnMetaStateEnd_";
        static std::string ForState(std::string_view stateName);
        static inline constinit EventId<> Preload{"OnMetaStateEnd_Preload"};
        static inline constinit EventId<> LoadingMainScene{"OnMetaStateEnd_LoadingMainScene"};
        static inline constinit EventId<> FadingOutFromLoadingScene{
            "OnMetaStateEnd_FadingOutFromLoadingScene"};
        static inline constinit EventId<> UnloadingLoadingScene{"OnMetaStateEnd_UnloadingLoadingScene"};
        static inline constinit EventId<> FadingInToMainMenu{"OnMetaStateEnd_FadingInToMainMenu"};
        static inline constinit EventId<> MainMenu{"OnMetaStateEnd_MainMenu"};
        static inline constinit EventId<> Gameplay{"OnMetaStateEnd_Gameplay"};
    };

    /// Balance events. All but `RewardsGained` are suffixes: the identifier is the economy id
    /// ("CURRENCY_GOLD", an item id, "SPECIAL_FEATURE_DAILYLOGIN", ...) followed by the field's text.
    struct OnEconomy {
        OnEconomy() = delete;
        /// Suffix; (std::string economy id, double new balance).
        static constexpr std::string_view BalanceChanged = "OnEconomy_BalanceChanged";
        /// Suffix; (std::string economy id, double amount gained).
        static constexpr std::string_view BalanceGained = "OnEconomy_BalanceGained";
        /// Suffix; (std::string economy id, double amount spent).
        static constexpr std::string_view BalanceSpent = "OnEconomy_BalanceSpent";
        /// Suffix; () when a spend is refused.
        static constexpr std::string_view BalanceNotEnough = "OnEconomy_BalanceNotEnough";
        /// Whole identifier; (shared_ptr<Reward> the reward just gained).
        static inline constinit EventId<std::shared_ptr<Kavo2::Structs::Reward>> RewardsGained{
            "OnEconomy_RewardsGained"};

        static std::string BalanceChangedFor(std::string_view economyId);
        static std::string BalanceGainedFor(std::string_view economyId);
        static std::string BalanceSpentFor(std::string_view economyId);
        static std::string BalanceNotEnoughFor(std::string_view economyId);
    };

    struct Gameplay {
        Gameplay() = delete;
        /// "Gameplay_PortalHpChanged"; (double current hit points, double maximum hit points).
        static inline constinit EventId<double, double> OnPortalHpChanged{"Gameplay_PortalHpChanged"};
        /// (float current stagger, float maximum stagger).
        static inline constinit EventId<float, float> OnPortalStaggerChanged{
            "Gameplay_OnPortalStaggerChanged"};
        /// ().
        static inline constinit EventId<> OnPortalDestroyed{"Gameplay_OnPortalDestroyed"};
        /// (int side, bool instant kill, bool critical).
        static inline constinit EventId<int, bool, bool> OnEnemyDeath{"Gameplay_OnEnemyDeath"};
        /// (int side).
        static inline constinit EventId<int> OnPlayWillHitEnemy{"Gameplay_OnPlayWillHitEnemy"};
        /// (Vector3 rune position).
        static inline constinit EventId<Engine::Vector3> OnRuneHit{"Gameplay_OnRuneHit"};
        /// (GameState new state).
        static inline constinit EventId<Kavo2::Enums::GameState> OnGameStateChanged{
            "Gameplay_OnGameStateChanged"};
        /// (std::string skill id).
        static inline constinit EventId<std::string> OnSkillInitialized{"Gameplay_OnSkillInitialized"};
        /// Prefix of a skill id; (int fill).
        static constexpr std::string_view OnSkillFillChanged = "Gameplay_OnSkillFillChanged";
        /// Prefix of a skill id; (bool the skill has a duration).
        static constexpr std::string_view OnSkillActivated = "Gameplay_OnSkillActivated";
        /// Prefix of a skill id; ().
        static constexpr std::string_view OnSkillDeactivated = "Gameplay_OnSkillDeactivated";
        /// Prefix of a skill id; ().
        static constexpr std::string_view OnSkillHit = "Gameplay_OnSkillHit";
        /// (PlayerState new state).
        static inline constinit EventId<Kavo2::Gameplay::PlayerState> OnPlayerStateChanged{
            "Gameplay_OnPlayerStateChanged"};
        /// "Gameplay_OnGameOver"; (bool trial run, float progress, 1 or more when cleared, float delay in s).
        static inline constinit EventId<bool, float, float> OnGameOverUI{"Gameplay_OnGameOver"};
        /// (bool trial run).
        static inline constinit EventId<bool> OnGameplayType{"Gameplay_OnGameplayType"};
        /// (Enemy* the enemy, int the side it jumps from: the lane it leaves).
        static inline constinit EventId<Kavo2::Gameplay::Enemy*, int> OnEnemyJumped{"Gameplay_OnEnemyJumped"};
        /// ().
        static inline constinit EventId<> OnBossHit{"Gameplay_OnBossHit"};
        /// (int the hero's side).
        static inline constinit EventId<int> OnBossWin{"Gameplay_OnBossWin"};
        /// (bool critical).
        static inline constinit EventId<bool> OnPortalHit{"Gameplay_OnPortalHit"};
        /// ().
        static inline constinit EventId<> OnRevivePopup{"Gameplay_OnRevivePopup"};
        /// (bool revived).
        static inline constinit EventId<bool> OnRevive{"Gameplay_OnRevive"};
        /// ().
        static inline constinit EventId<> OnPlayerRecovered{"Gameplay_OnPlayerRecovered"};
        /// (Enemy* the marked enemy).
        static inline constinit EventId<Kavo2::Gameplay::Enemy*> OnHitMarked{"Gameplay_OnHitMarked"};
        /// ().
        static inline constinit EventId<> OnClearInputQueue{"Gameplay_OnClearInputQueue"};
        /// "Gameplay_OnWaitPlayer"; () when a tutorial step starts.
        static inline constinit EventId<> OnTutorialStarted{"Gameplay_OnWaitPlayer"};
        /// ().
        static inline constinit EventId<> OnGiveUp{"Gameplay_OnGiveUp"};
        /// (Vector3 rune position).
        static inline constinit EventId<Engine::Vector3> OnStaggerFill{"Gameplay_OnStaggerFill"};
        /// ().
        static inline constinit EventId<> OnPortalStaggered{"Gameplay_OnPortalStaggered"};
        /// ().
        static inline constinit EventId<> OnPlayerCheatDeath{"Gameplay_OnPlayerCheatDeath"};
        /// (double damage dealt, DamageType kind, bool critical, bool show floating text).
        static inline constinit EventId<double, Kavo2::Enums::DamageType, bool, bool> OnDealDamage{
            "Gameplay_OnDealDamage"};
        /// ().
        static inline constinit EventId<> OnSkillUIDestroyed{"Gameplay_OnSkillUIDestroyed"};
        /// (Vector3 world position of the next damage number).
        static inline constinit EventId<Engine::Vector3> OnDamageContextPosition{
            "Gameplay_OnDamageContextPosition"};
        /// (Enemy* the enemy concerned, TutorialType which tutorial).
        static inline constinit EventId<Kavo2::Gameplay::Enemy*, Kavo2::Enums::TutorialType> OnTutorialPopup{
            "Gameplay_OnTutorialPopup"};
        /// ().
        static inline constinit EventId<> OnTutorialPopupClose{"Gameplay_OnTutorialPopupClose"};

        static std::string OnSkillFillChangedFor(std::string_view skillId);
        static std::string OnSkillActivatedFor(std::string_view skillId);
        static std::string OnSkillDeactivatedFor(std::string_view skillId);
        static std::string OnSkillHitFor(std::string_view skillId);
    };

    struct Item {
        Item() = delete;
        /// (shared_ptr<Item> the item).
        static inline constinit EventId<std::shared_ptr<Kavo2::Meta::Items::Item>> OnItemEquipped{
            "Item_OnItemEquipped"};
        /// ().
        static inline constinit EventId<> OnWeaponChanged{"Item_OnWeaponChanged"};
        /// (ItemSlot the slot).
        static inline constinit EventId<Kavo2::Meta::ItemSlot> OnItemChanged{"Item_OnItemChanged"};
        /// (std::string item id).
        static inline constinit EventId<std::string> OnItemUpgraded{"Item_OnItemUpgraded"};
        /// (shared_ptr<Item> the item).
        static inline constinit EventId<std::shared_ptr<Kavo2::Meta::Items::Item>> OnItemInfo{
            "Item_OnItemInfo"};
        /// (std::string item id).
        static inline constinit EventId<std::string> OnItemGained{"Item_OnItemGained"};
        /// ().
        static inline constinit EventId<> OnItemInfoClosed{"Item_OnItemInfoClosed"};
    };

    struct OnObjectiveProgress {
        OnObjectiveProgress() = delete;
        /// () when the current journey objective makes progress.
        static inline constinit EventId<> Journey{"OnObjectiveProgress_Journey"};
    };

    struct Sound {
        Sound() = delete;
        /// (bool muted).
        static inline constinit EventId<bool> OnToggleSound{"Sound_OnToggleSound"};
        /// (bool muted).
        static inline constinit EventId<bool> OnToggleMusic{"Sound_OnToggleMusic"};
        /// (std::string sound id).
        static inline constinit EventId<std::string> OnPlaySound{"Sound_OnPlaySound"};
        /// (std::string sound id).
        static inline constinit EventId<std::string> OnPlayGameplaySound{"Sound_OnPlayGameplaySound"};
        /// ().
        static inline constinit EventId<> OnStopGameplayMusic{"Sound_OnStopGameplayMusic"};
        /// Nothing sends it yet.
        static inline constinit EventId<> OnPlayMusic{"Sound_OnPlayMusic"};
    };

    struct Settings {
        Settings() = delete;
        /// (int percent: 100, 125 or 150): the player chose another interface text size; the
        /// interface canvases scale their text by `SettingsData::GetTextScale` and lay out again.
        static inline constinit EventId<int> OnTextSizeChanged{"Settings_OnTextSizeChanged"};
    };

    struct OnSummon {
        OnSummon() = delete;
        /// () after a summon paid for with an advert.
        static inline constinit EventId<> WithAd{"OnSummon_WithAd"};
    };

    struct TimedAttempt {
        TimedAttempt() = delete;
        /// ().
        static inline constinit EventId<> OnAttemptGained{"TimedAttempt_OnAttemptGained"};
        /// ().
        static inline constinit EventId<> OnAttemptSpend{"TimedAttempt_OnAttemptSpend"};
        /// Prefix of a `RewardedType` name; () when that advert has paid out.
        static constexpr std::string_view OnTimedAttemptAdSuccess = "TimedAttempt_OnTimedAttemptAdSuccess";

        static std::string OnTimedAttemptAdSuccessFor(std::string_view rewardedTypeName);
    };
};

}  // namespace Mirefold::ObserverSystem
