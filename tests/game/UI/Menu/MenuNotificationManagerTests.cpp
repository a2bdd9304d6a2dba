/*
 * Checks how the menu's feature buttons and their badges follow the saved progress. The fixture
 * finishes the first lesson and fades the menu in, since the menu stays hidden otherwise; each
 * test then changes the economy or sends an event and reads whether an element is active. Some
 * reads come with no frame in between, which proves an immediate reaction, while the daily badge
 * is tested against a timer and needs frames to run.
 */
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/ItemData.h"
#include "UI/Menu/FeatureUnlockChecker.h"
#include "game/UI/Menu/MenuTestEnvironment.h"

#include <string>

using Mirefold::Kavo2::Enums::FeatureType;
using Mirefold::Kavo2::Testing::MenuGameTest;
using Mirefold::Kavo2::UI::FeatureUnlockChecker;

namespace {

class MenuBadgeTest : public MenuGameTest {
protected:
    MenuBadgeTest() {
        CompleteFirstLesson();
        FadeIn();
    }
    // Turns a short name into a full path: "Left/Items" becomes "MainMenu/Menu/Scene/Left/Items".
    std::string Button(const std::string& name) { return std::string(MenuScene) + "/" + name; }
    // A feature is held as an economy balance, so gaining one unit of its id unlocks it and
    // spending that unit locks it again.
    void Unlock(const std::string& feature) { Economy().Gain("SPECIAL_FEATURE_" + feature, 1, false); }
};

}  // namespace

TEST(FeatureUnlockCheckerIdTest, TheFeatureIdIsThePrefixAndTheFeatureNameInCapitals) {
    EXPECT_EQ(FeatureUnlockChecker::FeatureId(FeatureType::Shop), "SPECIAL_FEATURE_SHOP");
    EXPECT_EQ(FeatureUnlockChecker::FeatureId(FeatureType::Items), "SPECIAL_FEATURE_ITEMS");
    EXPECT_EQ(FeatureUnlockChecker::FeatureId(FeatureType::Talents), "SPECIAL_FEATURE_TALENTS");
    EXPECT_EQ(FeatureUnlockChecker::FeatureId(FeatureType::Summon), "SPECIAL_FEATURE_SUMMON");
    EXPECT_EQ(FeatureUnlockChecker::FeatureId(FeatureType::DailyLogin), "SPECIAL_FEATURE_DAILYLOGIN");
}

// No frame runs between a change of balance and the reads after it, so the buttons must react to
// the change itself and not to a later update. The items button staying hidden shows that only the
// gained feature is affected.
TEST_F(MenuBadgeTest, AFeatureGainedInTheMenuShowsItsButtonAtOnce) {
    for (const char* name : {"Left/Items", "Left/Talents", "Left/Summon", "Right/Shop", "Right/DailyLogin"})
        EXPECT_FALSE(Shown(Button(name))) << name << " is locked on a new save";
    Unlock("TALENTS");
    EXPECT_TRUE(Shown(Button("Left/Talents"))) << "in the same frame";
    EXPECT_FALSE(Shown(Button("Left/Items")));
    Economy().TrySpend("SPECIAL_FEATURE_TALENTS", 1, false);
    EXPECT_FALSE(Shown(Button("Left/Talents")));
    EXPECT_TRUE(Shown(Button("Right/Journey"))) << "the journey is always there";
}

TEST_F(MenuBadgeTest, TheDailyBadgeIsCheckedOnceASecondOfRealTime) {
    Unlock("DAILYLOGIN");
    const auto* login =
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::DailyLoginData>();
    ASSERT_TRUE(login->CanClaim()) << "a new save can claim its first day";
    const std::string badge = Button("Right/DailyLogin/Badge");
    // Stops on the very frame in which the badge appears, which lines the test up with the start
    // of a new one-second interval. The limit of 80 frames keeps a badge that never shows from
    // hanging the test.
    for (int frame = 0; frame < 80 && !Shown(badge); ++frame) Frames(1);
    ASSERT_TRUE(Shown(badge));
    // Hidden right after a check: the next one comes a second later.
    Find(badge)->GetSceneObject()->SetActive(false);
    // Half a second is inside the interval; the 0.6 s that follow bring the total to 1.1 s, just
    // past the next check.
    Seconds(0.5f);
    EXPECT_FALSE(Shown(badge)) << "not checked again yet";
    Seconds(0.6f);
    EXPECT_TRUE(Shown(badge));
}

TEST_F(MenuBadgeTest, TheItemsBadgeFollowsTheItemEvents) {
    Unlock("ITEMS");
    auto* items =
        Mirefold::Kavo2::Meta::SaveLoadManager::GetSavable<Mirefold::Kavo2::Meta::Savables::ItemData>();
    // The expected state is worked out from the item data, so the test doesn't depend on what a
    // new save holds.
    const bool before = items->HasBetterItemForAnySlot() || items->AnyUpgradeAvailable();
    EXPECT_EQ(Shown(Button("Left/Items/Badge")), before);
    Economy().Gain("ITEM_WEAPON_LEGENDARY_4", 1, false);
    // The test sends the item event itself after the gain, and the badge is read without running a
    // frame.
    Mirefold::ObserverSystem::ObserverService::instance->Notify(
        Mirefold::ObserverSystem::ObserverEvent::Item::OnItemGained, std::string("ITEM_WEAPON_LEGENDARY_4"));
    const bool after = items->HasBetterItemForAnySlot() || items->AnyUpgradeAvailable();
    ASSERT_TRUE(after) << "a legendary weapon beats the starting one";
    EXPECT_TRUE(Shown(Button("Left/Items/Badge")));
}
