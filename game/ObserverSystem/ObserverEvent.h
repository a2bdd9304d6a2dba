#pragma once

#include <string>
#include <string_view>

namespace Mirefold::ObserverSystem {

/// Every event identifier of the game, with the argument types it carries (in order; a sender
/// and its listeners must use exactly these). An identifier is the group name, an underscore and
/// the field name unless its comment shows otherwise; the root group's carry no prefix. Objects
/// travel as `std::shared_ptr`; "side" is -1 left of the hero and +1 right.
/// Some identifiers are composed at run time: the `...For` helpers build them in one allocation.
struct ObserverEvent {
    ObserverEvent() = delete;

    /// Joins two parts of an identifier into one string, allocated once.
    static std::string Compose(std::string_view first, std::string_view second);

    /// (bool available): a rewarded advert became available or unavailable.
    static constexpr std::string_view RewardedAvailabilityChanged = "RewardedAvailabilityChanged";
    /// (bool block): blocks (true) or releases all touches on the interface.
    static constexpr std::string_view ToggleInputBlock = "ToggleInputBlock";
    /// (bool block): stops or resumes turning taps into gameplay inputs.
    static constexpr std::string_view ToggleGameplayInputBlock = "ToggleGameplayInputBlock";
    /// (): clears every gameplay input block.
    static constexpr std::string_view ResetGameplayInputBlock = "ResetGameplayInputBlock";
    /// (double previous power, double current power).
    static constexpr std::string_view OnPowerChangeNotification = "OnPowerChangeNotification";
    /// (int side of the tap). Sent for each accepted tap.
    static constexpr std::string_view Input = "Input";
    /// (int the enemy's side, std::string the enemy's weapon category name).
    static constexpr std::string_view EnemyAttackHitStarted = "EnemyAttackHitStarted";

    struct UI {
        UI() = delete;
        /// (shared_ptr<CustomPopup> the popup).
        static constexpr std::string_view OnPopupOpen = "UI_OnPopupOpen";
        /// ().
        static constexpr std::string_view OnPlayPressed = "UI_OnPlayPressed";
        /// ().
        static constexpr std::string_view OnTrialPressed = "UI_OnTrialPressed";
        /// (int number of open popups).
        static constexpr std::string_view OnOpenPopupCountChanged = "UI_OnOpenPopupCountChanged";
        /// (std::string text, already localised).
        static constexpr std::string_view OnToast = "UI_OnToast";
        /// ().
        static constexpr std::string_view OnOpenSummonPopup = "UI_OnOpenSummonPopup";
        /// ().
        static constexpr std::string_view OnOpenTalentPopup = "UI_OnOpenTalentPopup";
        /// ().
        static constexpr std::string_view OnOpenItemPopup = "UI_OnOpenItemPopup";
        /// ().
        static constexpr std::string_view OnCloseAllPopups = "UI_OnCloseAllPopups";
        /// (int item slot, an `ItemSlot` value as int).
        static constexpr std::string_view OnOpenItemSlot = "UI_OnOpenItemSlot";
        /// ().
        static constexpr std::string_view OnAnimatePlayButton = "UI_OnAnimatePlayButton";
        /// ().
        static constexpr std::string_view OnFullscreenPopupOpen = "UI_OnFullscreenPopupOpen";
        /// ().
        static constexpr std::string_view OnFullscreenPopupClose = "UI_OnFullscreenPopupClose";
    };

    /// () on entering an application state: "OnMetaStateBegin_" + the `MetaState` name.
    struct OnMetaStateBegin {
        OnMetaStateBegin() = delete;
        static constexpr std::string_view Prefix = "OnMetaStateBegin_";
        /// The identifier for any state, also those without a field (`GameOverMenu`).
        static std::string ForState(std::string_view stateName);
        static constexpr std::string_view Preload = "OnMetaStateBegin_Preload";
        static constexpr std::string_view LoadingMainScene = "OnMetaStateBegin_LoadingMainScene";
        static constexpr std::string_view FadingOutFromLoadingScene =
            "OnMetaStateBegin_FadingOutFromLoadingScene";
        static constexpr std::string_view UnloadingLoadingScene = "OnMetaStateBegin_UnloadingLoadingScene";
        static constexpr std::string_view FadingInToMainMenu = "OnMetaStateBegin_FadingInToMainMenu";
        static constexpr std::string_view MainMenu = "OnMetaStateBegin_MainMenu";
        static constexpr std::string_view Gameplay = "OnMetaStateBegin_Gameplay";
    };

    /// () on leaving an application state; nothing sends these yet.
    struct OnMetaStateEnd {
        OnMetaStateEnd() = delete;
        static constexpr std::string_view Prefix = "OnMetaStateEnd_";
        static std::string ForState(std::string_view stateName);
        static constexpr std::string_view Preload = "OnMetaStateEnd_Preload";
        static constexpr std::string_view LoadingMainScene = "OnMetaStateEnd_LoadingMainScene";
        static constexpr std::string_view FadingOutFromLoadingScene =
            "OnMetaStateEnd_FadingOutFromLoadingScene";
        static constexpr std::string_view UnloadingLoadingScene = "OnMetaStateEnd_UnloadingLoadingScene";
        static constexpr std::string_view FadingInToMainMenu = "OnMetaStateEnd_FadingInToMainMenu";
        static constexpr std::string_view MainMenu = "OnMetaStateEnd_MainMenu";
        static constexpr std::string_view Gameplay = "OnMetaStateEnd_Gameplay";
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
        static constexpr std::string_view RewardsGained = "OnEconomy_RewardsGained";

        static std::string BalanceChangedFor(std::string_view economyId);
        static std::string BalanceGainedFor(std::string_view economyId);
        static std::string BalanceSpentFor(std::string_view economyId);
        static std::string BalanceNotEnoughFor(std::string_view economyId);
    };

    struct Gameplay {
        Gameplay() = delete;
        /// "Gameplay_PortalHpChanged"; (double current hit points, double maximum hit points).
        static constexpr std::string_view OnPortalHpChanged = "Gameplay_PortalHpChanged";
        /// (float current stagger, float maximum stagger).
        static constexpr std::string_view OnPortalStaggerChanged = "Gameplay_OnPortalStaggerChanged";
        /// ().
        static constexpr std::string_view OnPortalDestroyed = "Gameplay_OnPortalDestroyed";
        /// (int side, bool instant kill, bool critical).
        static constexpr std::string_view OnEnemyDeath = "Gameplay_OnEnemyDeath";
        /// (int side).
        static constexpr std::string_view OnPlayWillHitEnemy = "Gameplay_OnPlayWillHitEnemy";
        /// (Vector3 rune position).
        static constexpr std::string_view OnRuneHit = "Gameplay_OnRuneHit";
        /// (GameState new state).
        static constexpr std::string_view OnGameStateChanged = "Gameplay_OnGameStateChanged";
        /// (std::string skill id).
        static constexpr std::string_view OnSkillInitialized = "Gameplay_OnSkillInitialized";
        /// Prefix of a skill id; (int fill).
        static constexpr std::string_view OnSkillFillChanged = "Gameplay_OnSkillFillChanged";
        /// Prefix of a skill id; (bool the skill has a duration).
        static constexpr std::string_view OnSkillActivated = "Gameplay_OnSkillActivated";
        /// Prefix of a skill id; ().
        static constexpr std::string_view OnSkillDeactivated = "Gameplay_OnSkillDeactivated";
        /// Prefix of a skill id; ().
        static constexpr std::string_view OnSkillHit = "Gameplay_OnSkillHit";
        /// (PlayerState new state).
        static constexpr std::string_view OnPlayerStateChanged = "Gameplay_OnPlayerStateChanged";
        /// "Gameplay_OnGameOver"; (bool trial run, float progress, 1 or more when cleared, float delay in s).
        static constexpr std::string_view OnGameOverUI = "Gameplay_OnGameOver";
        /// (bool trial run).
        static constexpr std::string_view OnGameplayType = "Gameplay_OnGameplayType";
        /// (shared_ptr<Enemy> the enemy, int side it lands on).
        static constexpr std::string_view OnEnemyJumped = "Gameplay_OnEnemyJumped";
        /// ().
        static constexpr std::string_view OnBossHit = "Gameplay_OnBossHit";
        /// (int the hero's side).
        static constexpr std::string_view OnBossWin = "Gameplay_OnBossWin";
        /// (bool critical).
        static constexpr std::string_view OnPortalHit = "Gameplay_OnPortalHit";
        /// ().
        static constexpr std::string_view OnRevivePopup = "Gameplay_OnRevivePopup";
        /// (bool revived).
        static constexpr std::string_view OnRevive = "Gameplay_OnRevive";
        /// ().
        static constexpr std::string_view OnPlayerRecovered = "Gameplay_OnPlayerRecovered";
        /// (shared_ptr<Enemy> the marked enemy).
        static constexpr std::string_view OnHitMarked = "Gameplay_OnHitMarked";
        /// ().
        static constexpr std::string_view OnClearInputQueue = "Gameplay_OnClearInputQueue";
        /// "Gameplay_OnWaitPlayer"; () when a tutorial step starts.
        static constexpr std::string_view OnTutorialStarted = "Gameplay_OnWaitPlayer";
        /// ().
        static constexpr std::string_view OnGiveUp = "Gameplay_OnGiveUp";
        /// (Vector3 rune position).
        static constexpr std::string_view OnStaggerFill = "Gameplay_OnStaggerFill";
        /// ().
        static constexpr std::string_view OnPortalStaggered = "Gameplay_OnPortalStaggered";
        /// ().
        static constexpr std::string_view OnPlayerCheatDeath = "Gameplay_OnPlayerCheatDeath";
        /// (double damage dealt, DamageType kind, bool critical, bool show floating text).
        static constexpr std::string_view OnDealDamage = "Gameplay_OnDealDamage";
        /// ().
        static constexpr std::string_view OnSkillUIDestroyed = "Gameplay_OnSkillUIDestroyed";
        /// (Vector3 world position of the next damage number).
        static constexpr std::string_view OnDamageContextPosition = "Gameplay_OnDamageContextPosition";
        /// (shared_ptr<Enemy> the enemy concerned, TutorialType which tutorial).
        static constexpr std::string_view OnTutorialPopup = "Gameplay_OnTutorialPopup";
        /// ().
        static constexpr std::string_view OnTutorialPopupClose = "Gameplay_OnTutorialPopupClose";

        static std::string OnSkillFillChangedFor(std::string_view skillId);
        static std::string OnSkillActivatedFor(std::string_view skillId);
        static std::string OnSkillDeactivatedFor(std::string_view skillId);
        static std::string OnSkillHitFor(std::string_view skillId);
    };

    struct Item {
        Item() = delete;
        /// (shared_ptr<Item> the item).
        static constexpr std::string_view OnItemEquipped = "Item_OnItemEquipped";
        /// ().
        static constexpr std::string_view OnWeaponChanged = "Item_OnWeaponChanged";
        /// (ItemSlot the slot).
        static constexpr std::string_view OnItemChanged = "Item_OnItemChanged";
        /// (std::string item id).
        static constexpr std::string_view OnItemUpgraded = "Item_OnItemUpgraded";
        /// (shared_ptr<Item> the item).
        static constexpr std::string_view OnItemInfo = "Item_OnItemInfo";
        /// (std::string item id).
        static constexpr std::string_view OnItemGained = "Item_OnItemGained";
        /// ().
        static constexpr std::string_view OnItemInfoClosed = "Item_OnItemInfoClosed";
    };

    struct OnObjectiveProgress {
        OnObjectiveProgress() = delete;
        /// () when the current journey objective makes progress.
        static constexpr std::string_view Journey = "OnObjectiveProgress_Journey";
    };

    struct Sound {
        Sound() = delete;
        /// (bool muted).
        static constexpr std::string_view OnToggleSound = "Sound_OnToggleSound";
        /// (bool muted).
        static constexpr std::string_view OnToggleMusic = "Sound_OnToggleMusic";
        /// (std::string sound id).
        static constexpr std::string_view OnPlaySound = "Sound_OnPlaySound";
        /// (std::string sound id).
        static constexpr std::string_view OnPlayGameplaySound = "Sound_OnPlayGameplaySound";
        /// ().
        static constexpr std::string_view OnStopGameplayMusic = "Sound_OnStopGameplayMusic";
        /// Nothing sends it yet.
        static constexpr std::string_view OnPlayMusic = "Sound_OnPlayMusic";
    };

    struct OnSummon {
        OnSummon() = delete;
        /// () after a summon paid for with an advert.
        static constexpr std::string_view WithAd = "OnSummon_WithAd";
    };

    struct TimedAttempt {
        TimedAttempt() = delete;
        /// ().
        static constexpr std::string_view OnAttemptGained = "TimedAttempt_OnAttemptGained";
        /// ().
        static constexpr std::string_view OnAttemptSpend = "TimedAttempt_OnAttemptSpend";
        /// Prefix of a `RewardedType` name; () when that advert has paid out.
        static constexpr std::string_view OnTimedAttemptAdSuccess = "TimedAttempt_OnTimedAttemptAdSuccess";

        static std::string OnTimedAttemptAdSuccessFor(std::string_view rewardedTypeName);
    };
};

}  // namespace Mirefold::ObserverSystem
