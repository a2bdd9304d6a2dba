/*
 * Pins the text behind each catalogued event identifier and the way longer identifiers are
 * composed from parts. The table pairs a field with the text it must hold: normally the enclosing
 * scope, an underscore and the field name, as in UI_OnToast, or just the field name when it has no
 * inner scope. One test compares the table entry by entry, another makes sure that no two texts
 * collide, and the last checks the composing functions. Since subscribers and senders meet through
 * this text, a changed character would separate those who use the field from those who spell the
 * text out.
 */
#include "ObserverSystem/ObserverEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using Mirefold::ObserverSystem::ObserverEvent;

namespace {

// One row of the table. The expected text is spelled out instead of being built from the field
// name, so that fields whose text departs from the pattern are checked like the others.
struct Case {
    // The typed id converts to its text here, and the table stores a view without a copy of its
    // own, so that text has to outlive the table.
    std::string_view field;
    std::string_view expected;
};

using E = ObserverEvent;

// Every field with the text it must hold; the irregular ones are marked.
const Case Catalogue[] = {
    {E::RewardedAvailabilityChanged, "RewardedAvailabilityChanged"},
    {E::ToggleInputBlock, "ToggleInputBlock"},
    {E::ToggleGameplayInputBlock, "ToggleGameplayInputBlock"},
    {E::ResetGameplayInputBlock, "ResetGameplayInputBlock"},
    {E::OnPowerChangeNotification, "OnPowerChangeNotification"},
    {E::Input, "Input"},
    {E::EnemyAttackHitStarted, "EnemyAttackHitStarted"},
    {E::UI::OnPopupOpen, "UI_OnPopupOpen"},
    {E::UI::OnPlayPressed, "UI_OnPlayPressed"},
    {E::UI::OnTrialPressed, "UI_OnTrialPressed"},
    {E::UI::OnOpenPopupCountChanged, "UI_OnOpenPopupCountChanged"},
    {E::UI::OnToast, "UI_OnToast"},
    {E::UI::OnOpenSummonPopup, "UI_OnOpenSummonPopup"},
    {E::UI::OnOpenTalentPopup, "UI_OnOpenTalentPopup"},
    {E::UI::OnOpenItemPopup, "UI_OnOpenItemPopup"},
    {E::UI::OnCloseAllPopups, "UI_OnCloseAllPopups"},
    {E::UI::OnOpenItemSlot, "UI_OnOpenItemSlot"},
    {E::UI::OnAnimatePlayButton, "UI_OnAnimatePlayButton"},
    {E::UI::OnFullscreenPopupOpen, "UI_OnFullscreenPopupOpen"},
    {E::UI::OnFullscreenPopupClose, "UI_OnFullscreenPopupClose"},
    {E::OnMetaStateBegin::Preload, "OnMetaStateBegin_Preload"},
    {E::OnMetaStateBegin::LoadingMainScene, "OnMetaStateBegin_LoadingMainScene"},
    {E::OnMetaStateBegin::FadingOutFromLoadingScene, "OnMetaStateBegin_FadingOutFromLoadingScene"},
    {E::OnMetaStateBegin::UnloadingLoadingScene, "OnMetaStateBegin_UnloadingLoadingScene"},
    {E::OnMetaStateBegin::FadingInToMainMenu, "OnMetaStateBegin_FadingInToMainMenu"},
    {E::OnMetaStateBegin::MainMenu, "OnMetaStateBegin_MainMenu"},
    {E::OnMetaStateBegin::Gameplay, "OnMetaStateBegin_Gameplay"},
    {E::OnMetaStateEnd::Preload, "OnMetaStateEnd_Preload"},
    {E::OnMetaStateEnd::LoadingMainScene, "OnMetaStateEnd_LoadingMainScene"},
    {E::OnMetaStateEnd::FadingOutFromLoadingScene, "OnMetaStateEnd_FadingOutFromLoadingScene"},
    {E::OnMetaStateEnd::UnloadingLoadingScene, "OnMetaStateEnd_UnloadingLoadingScene"},
    {E::OnMetaStateEnd::FadingInToMainMenu, "OnMetaStateEnd_FadingInToMainMenu"},
    {E::OnMetaStateEnd::MainMenu, "OnMetaStateEnd_MainMenu"},
    {E::OnMetaStateEnd::Gameplay, "OnMetaStateEnd_Gameplay"},
    {E::OnEconomy::BalanceChanged, "OnEconomy_BalanceChanged"},
    {E::OnEconomy::BalanceGained, "OnEconomy_BalanceGained"},
    {E::OnEconomy::BalanceSpent, "OnEconomy_BalanceSpent"},
    {E::OnEconomy::BalanceNotEnough, "OnEconomy_BalanceNotEnough"},
    {E::OnEconomy::RewardsGained, "OnEconomy_RewardsGained"},
    {E::Gameplay::OnPortalHpChanged, "Gameplay_PortalHpChanged"},  // irregular
    {E::Gameplay::OnPortalStaggerChanged, "Gameplay_OnPortalStaggerChanged"},
    {E::Gameplay::OnPortalDestroyed, "Gameplay_OnPortalDestroyed"},
    {E::Gameplay::OnEnemyDeath, "Gameplay_OnEnemyDeath"},
    {E::Gameplay::OnPlayWillHitEnemy, "Gameplay_OnPlayWillHitEnemy"},
    {E::Gameplay::OnRuneHit, "Gameplay_OnRuneHit"},
    {E::Gameplay::OnGameStateChanged, "Gameplay_OnGameStateChanged"},
    {E::Gameplay::OnSkillInitialized, "Gameplay_OnSkillInitialized"},
    {E::Gameplay::OnSkillFillChanged, "Gameplay_OnSkillFillChanged"},
    {E::Gameplay::OnSkillActivated, "Gameplay_OnSkillActivated"},
    {E::Gameplay::OnSkillDeactivated, "Gameplay_OnSkillDeactivated"},
    {E::Gameplay::OnSkillHit, "Gameplay_OnSkillHit"},
    {E::Gameplay::OnPlayerStateChanged, "Gameplay_OnPlayerStateChanged"},
    {E::Gameplay::OnGameOverUI, "Gameplay_OnGameOver"},  // irregular
    {E::Gameplay::OnGameplayType, "Gameplay_OnGameplayType"},
    {E::Gameplay::OnEnemyJumped, "Gameplay_OnEnemyJumped"},
    {E::Gameplay::OnBossHit, "Gameplay_OnBossHit"},
    {E::Gameplay::OnBossWin, "Gameplay_OnBossWin"},
    {E::Gameplay::OnPortalHit, "Gameplay_OnPortalHit"},
    {E::Gameplay::OnRevivePopup, "Gameplay_OnRevivePopup"},
    {E::Gameplay::OnRevive, "Gameplay_OnRevive"},
    {E::Gameplay::OnPlayerRecovered, "Gameplay_OnPlayerRecovered"},
    {E::Gameplay::OnHitMarked, "Gameplay_OnHitMarked"},
    {E::Gameplay::OnClearInputQueue, "Gameplay_OnClearInputQueue"},
    {E::Gameplay::OnTutorialStarted, "Gameplay_OnWaitPlayer"},  // irregular
    {E::Gameplay::OnGiveUp, "Gameplay_OnGiveUp"},
    {E::Gameplay::OnStaggerFill, "Gameplay_OnStaggerFill"},
    {E::Gameplay::OnPortalStaggered, "Gameplay_OnPortalStaggered"},
    {E::Gameplay::OnPlayerCheatDeath, "Gameplay_OnPlayerCheatDeath"},
    {E::Gameplay::OnDealDamage, "Gameplay_OnDealDamage"},
    {E::Gameplay::OnSkillUIDestroyed, "Gameplay_OnSkillUIDestroyed"},
    {E::Gameplay::OnDamageContextPosition, "Gameplay_OnDamageContextPosition"},
    {E::Gameplay::OnTutorialPopup, "Gameplay_OnTutorialPopup"},
    {E::Gameplay::OnTutorialPopupClose, "Gameplay_OnTutorialPopupClose"},
    {E::Item::OnItemEquipped, "Item_OnItemEquipped"},
    {E::Item::OnWeaponChanged, "Item_OnWeaponChanged"},
    {E::Item::OnItemChanged, "Item_OnItemChanged"},
    {E::Item::OnItemUpgraded, "Item_OnItemUpgraded"},
    {E::Item::OnItemInfo, "Item_OnItemInfo"},
    {E::Item::OnItemGained, "Item_OnItemGained"},
    {E::Item::OnItemInfoClosed, "Item_OnItemInfoClosed"},
    {E::OnObjectiveProgress::Journey, "OnObjectiveProgress_Journey"},
    {E::Sound::OnToggleSound, "Sound_OnToggleSound"},
    {E::Sound::OnToggleMusic, "Sound_OnToggleMusic"},
    {E::Sound::OnPlaySound, "Sound_OnPlaySound"},
    {E::Sound::OnPlayGameplaySound, "Sound_OnPlayGameplaySound"},
    {E::Sound::OnStopGameplayMusic, "Sound_OnStopGameplayMusic"},
    {E::Sound::OnPlayMusic, "Sound_OnPlayMusic"},
    {E::OnSummon::WithAd, "OnSummon_WithAd"},
    {E::TimedAttempt::OnAttemptGained, "TimedAttempt_OnAttemptGained"},
    {E::TimedAttempt::OnAttemptSpend, "TimedAttempt_OnAttemptSpend"},
    {E::TimedAttempt::OnTimedAttemptAdSuccess, "TimedAttempt_OnTimedAttemptAdSuccess"},
};

}  // namespace

TEST(ObserverEvent, EveryFieldHoldsItsIdentifier) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong entry. A field
    // that is missing from the table is not noticed here, so a new field needs a row of its own.
    for (const Case& c : Catalogue) EXPECT_EQ(c.field, c.expected);
}

// Two fields with the same text would be one event to the bus: handlers of the first would also
// receive the second, or a differing signature would make the bus throw. The irregular texts are
// where this could slip in most easily, because their field names do not reveal the text, as with
// OnTutorialStarted and Gameplay_OnWaitPlayer.
TEST(ObserverEvent, NoTwoFieldsShareAnIdentifier) {
    for (std::size_t i = 0; i < std::size(Catalogue); ++i) {
        // Starting at i + 1 compares each pair once and never an entry with itself. With three
        // entries the pairs are 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < std::size(Catalogue); ++j) {
            // The fields are compared, not the expected texts, so this holds even where the table
            // itself is wrong.
            EXPECT_NE(Catalogue[i].field, Catalogue[j].field);
        }
    }
}

TEST(ObserverEvent, ComposedIdentifiersPutEachPartWhereItBelongs) {
    // The variable part sits in different places. A state name follows the prefix and an
    // underscore, a currency stands before the whole identifier with no separator, and a skill or
    // attempt name is appended directly, as in Gameplay_OnSkillHitMeteor. Composing with MainMenu
    // must give the same text as the fixed field, so that a sender that composes reaches a handler
    // that uses the field. An empty second part adds nothing. The composed half of each pair is a
    // std::string because new text needs an owner; a view of a temporary would dangle.
    const std::pair<std::string, std::string_view> cases[] = {
        {E::OnMetaStateBegin::ForState("GameOverMenu"), "OnMetaStateBegin_GameOverMenu"},
        {E::OnMetaStateBegin::ForState("MainMenu"), E::OnMetaStateBegin::MainMenu},
        {E::OnMetaStateEnd::ForState("Gameplay"), E::OnMetaStateEnd::Gameplay},
        {E::OnEconomy::BalanceChangedFor("CURRENCY_GOLD"), "CURRENCY_GOLDOnEconomy_BalanceChanged"},
        {E::OnEconomy::BalanceGainedFor("CURRENCY_GEM"), "CURRENCY_GEMOnEconomy_BalanceGained"},
        {E::OnEconomy::BalanceSpentFor("CURRENCY_ENERGY"), "CURRENCY_ENERGYOnEconomy_BalanceSpent"},
        {E::OnEconomy::BalanceNotEnoughFor("CURRENCY_ENERGY"), "CURRENCY_ENERGYOnEconomy_BalanceNotEnough"},
        {E::OnEconomy::BalanceChangedFor("SPECIAL_FEATURE_DAILYLOGIN"),
         "SPECIAL_FEATURE_DAILYLOGINOnEconomy_BalanceChanged"},
        {E::Gameplay::OnSkillFillChangedFor("Meteor"), "Gameplay_OnSkillFillChangedMeteor"},
        {E::Gameplay::OnSkillActivatedFor("Meteor"), "Gameplay_OnSkillActivatedMeteor"},
        {E::Gameplay::OnSkillDeactivatedFor("Meteor"), "Gameplay_OnSkillDeactivatedMeteor"},
        {E::Gameplay::OnSkillHitFor("Meteor"), "Gameplay_OnSkillHitMeteor"},
        {E::TimedAttempt::OnTimedAttemptAdSuccessFor("Energy"), "TimedAttempt_OnTimedAttemptAdSuccessEnergy"},
        {E::Compose("a", ""), "a"},
    };
    for (const auto& [composed, expected] : cases) EXPECT_EQ(composed, expected);
}
