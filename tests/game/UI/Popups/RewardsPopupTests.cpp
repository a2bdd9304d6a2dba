/*
 * Sends rewards through the observer service and follows the popup that collects them into tiles,
 * revealed one at a time. The checks combine three views of the same state: the number of active
 * tiles, the recorded sound events and the popup's open state. Time moves by explicit frames and
 * seconds, so each check belongs to a known moment of the reveal. The last test looks at what a
 * tile draws and at what a click on it opens.
 */
#include "ObserverSystem/ObserverEvent.h"
#include "ObserverSystem/ObserverService.h"
#include "Structs/Reward.h"
#include "UI/Popups/MultiRewardInfoPopup.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/RewardItem.h"
#include "Utility/ColorPresets.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Label.h"
#include "game/UI/UITestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

using Mirefold::Kavo2::Structs::Reward;
using Mirefold::Kavo2::Testing::UIGameTest;
using Mirefold::Kavo2::UI::RewardItem;
using Mirefold::ObserverSystem::ObserverEvent;
using Mirefold::ObserverSystem::ObserverService;

namespace {

class RewardsPopupTest : public UIGameTest {
protected:
    // Each reward goes out as its own notification; the popup is what joins them into one list of
    // tiles.
    void Gain(const std::vector<Reward>& rewards) {
        for (const Reward& reward : rewards)
            ObserverService::instance->Notify(ObserverEvent::OnEconomy::RewardsGained,
                                              std::make_shared<Reward>(reward));
    }
    Mirefold::Kavo2::UI::Popups::RewardsPopup& Popup() { return *Manager().rewardsPopup; }
    int Shown() {
        int shown = 0;
        // Tiles exist before they are revealed, so the active ones are counted, each adding 1.
        for (RewardItem* tile : Popup().GetRewardItems()) shown += tile->GetSceneObject()->IsActiveSelf();
        return shown;
    }
    int Sounds(const std::string& name) {
        int count = 0;
        // Recorded arguments are the text of a list, so a name matches in the form
        // ["RewardPopup"], quotes and brackets included.
        for (const std::string& arguments : events->ArgumentsOf("Sound_OnPlaySound"))
            count += arguments == "[\"" + name + "\"]";
        return count;
    }
};

}  // namespace

TEST_F(RewardsPopupTest, RewardsGainedInOneGoAppearOneByOneAFifthOfASecondApart) {
    events->Clear();
    Gain({{"CURRENCY_GOLD", 100, false}, {"CURRENCY_GEM", 5, false}, {"CURRENCY_ENERGY", 2, false}});
    EXPECT_EQ(Popups().GetOpenPopupCount(), 1);
    EXPECT_EQ(Sounds("RewardPopup"), 1) << "its own opening sound";
    EXPECT_EQ(Sounds("PopupOpen"), 0);
    ASSERT_EQ(Popup().GetRewardItems().size(), 3u);
    Frames(1);
    EXPECT_EQ(Shown(), 1) << "the first reveal starts at once";
    // Reveals fall at about 0, 0.2 and 0.4 s; the checks at 0.1, 0.3 and 0.5 s sit between them,
    // clear of frame rounding.
    Seconds(0.1f);
    EXPECT_EQ(Shown(), 1);
    Seconds(0.2f);
    EXPECT_EQ(Shown(), 2);
    Seconds(0.2f);
    EXPECT_EQ(Shown(), 3);
    Seconds(0.3f);
    EXPECT_EQ(Sounds("RewardAppear"), 3);
    EXPECT_FALSE(Popup().IsRevealing());
}

TEST_F(RewardsPopupTest, CloseDuringTheRevealShowsEveryTileWithOneSoundAndASecondTapCloses) {
    Gain({{"CURRENCY_GOLD", 100, false},
          {"CURRENCY_GEM", 5, false},
          {"CURRENCY_ENERGY", 2, false},
          {"CURRENCY_GOLD", 7, true}});
    Frames(1);
    // Drops the opening sound and the first tile's, so the count below starts from the tap.
    events->Clear();
    Popup().TryClose();
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(Sounds("RewardAppear"), 1);
    EXPECT_TRUE(Popup().GetIsOpen());
    // Long enough for reveals at 0.2 and 0.4 s to have sounded, had they still been pending.
    Seconds(0.5f);
    EXPECT_EQ(Sounds("RewardAppear"), 1) << "the skipped reveals stay silent";
    Popup().TryClose();
    EXPECT_FALSE(Popup().GetIsOpen());
    // The tiles are checked after a wait, since the popup has half a second to finish closing and
    // let them go.
    Seconds(0.5f);
    EXPECT_TRUE(Popup().GetRewardItems().empty());
    // Reused: the next reward opens it again with one tile.
    Gain({{"CURRENCY_GEM", 1, false}});
    EXPECT_TRUE(Popup().GetIsOpen());
    EXPECT_EQ(Popup().GetRewardItems().size(), 1u);
}

TEST_F(RewardsPopupTest, TilesDrawTheirRewardByItsKind) {
    Gain({{"SPECIAL_NOAD", 1, false}, {"item_weapon_epic_2", 1, false}, {"CURRENCY_GOLD", 2500, true}});
    Seconds(1.0f);
    const std::vector<RewardItem*> tiles = Popup().GetRewardItems();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_FALSE(tiles[0]->amountTmp->GetSceneObject()->IsActiveSelf()) << "a special reward has no amount";
    // The background takes the rarity colour at half strength, the glow at full strength.
    const Mirefold::Engine::Color epic = Mirefold::Utilities::ColorPresets::RarityColors[3];
    const Mirefold::Engine::Color bg = tiles[1]->bg->GetColor();
    EXPECT_NEAR(bg.r, epic.r * 0.5f, 1e-4f);
    EXPECT_NEAR(bg.g, epic.g * 0.5f, 1e-4f);
    EXPECT_NEAR(bg.b, epic.b * 0.5f, 1e-4f);
    EXPECT_EQ(tiles[1]->glow->GetColor(), epic);
    EXPECT_EQ(tiles[2]->amountTmp->GetText(), "2.5K");
    EXPECT_TRUE(tiles[2]->bonusGo->IsActiveSelf());
    EXPECT_FALSE(tiles[1]->bonusGo->IsActiveSelf());

    tiles[2]->Initialize(std::vector<Reward>{});
    EXPECT_EQ(tiles[2]->amountTmp->GetText(), "2.5K") << "no rewards: the tile keeps its content";
    // Several rewards on one tile swap the single icon for the gift, and a click then opens the
    // popup that lists them.
    tiles[2]->Initialize(std::vector<Reward>{{"CURRENCY_GEM", 1, false}, {"CURRENCY_GOLD", 1, false}});
    EXPECT_TRUE(tiles[2]->giftIcon->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(tiles[2]->icon->GetSceneObject()->IsActiveSelf());
    tiles[2]->OnClick();
    EXPECT_EQ(Popups().GetFrontPopup(), Manager().multiRewardInfoPopup);
}
