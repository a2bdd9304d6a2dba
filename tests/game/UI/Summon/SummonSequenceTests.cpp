/*
 * Buys a large summon and follows the sequence that plays over the rewards popup until it ends by
 * itself, by a tap or after a disturbance. SummonLarge starts each test: it gains the gems, opens
 * the screen and taps the button. The tests then step frames and compare the sequence with the
 * interface dump and the rewards popup beneath it.
 */
#include "Meta/Economy/EconomyID.h"
#include "UI/Popups/PopupManager.h"
#include "UI/Popups/RewardsPopup.h"
#include "UI/Popups/SummonPopup.h"
#include "UI/Summon/SummonSequence.h"
#include "Utility/EnumText.h"
#include "engine/Core/Time.h"
#include "engine/Scene/TweenSystem.h"
#include "engine/Serialization/Json.h"
#include "engine/UI/UIDump.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Kavo2::Scenes::MenuScreenTemplates;
using Mirefold::Kavo2::UI::Menu::Summon::SummonPopup;
using Mirefold::Kavo2::UI::Menu::Summon::SummonSequence;

constexpr const char* Screen = "PopupCanvas/Popups/SummonPopup/Content/Stage/";

// Goes from number to enumerator text to the name in the current language, which is what the
// labels show.
std::string RarityName(int rarity) {
    return Mirefold::Utilities::Language::GetString(
        "Rarity/" + std::string(Mirefold::Utilities::EnumToString(static_cast<ItemRarity>(rarity))));
}

class SummonSequenceTests : public Mirefold::Kavo2::Testing::MenuScreenTest {
protected:
    SummonPopup& SummonLarge() {
        // Gained on each call, so the summon can be paid for again in a test that repeats it.
        Gain(Mirefold::Kavo2::Meta::EconomyID::Currency::Gem, 150);
        SummonPopup& popup = OpenScreen<SummonPopup>(MenuScreenTemplates::SummonPopup);
        Tap(std::string(Screen) + "Weapon/Large");
        return popup;
    }
    /// Where `path` is drawn among the visible elements, back to front; -1 when it is not.
    static int DrawnAt(const std::string& path) {
        // The index in the dump is the drawing order, so the higher of two results lies on top.
        const auto dump = Mirefold::Engine::UI::DescribeInterface(Mirefold::Engine::UI::UISystem::Get());
        for (std::size_t i = 0; i < dump["elements"].size(); ++i)
            if (dump["elements"][i]["path"] == path && dump["elements"][i]["visible"] == true)
                return static_cast<int>(i);
        return -1;
    }
    // Counts 60 frames a second plus two spare, which cover the truncation: 1.5 seconds gives 92
    // frames.
    static int SecondsToFrames(float seconds) { return static_cast<int>(seconds * 60.0f) + 2; }
};

TEST_F(SummonSequenceTests, ASummonAnnouncesEachRarityDrawnAboveTheRewardsThenLeavesThemToReveal) {
    SummonPopup& popup = SummonLarge();
    SummonSequence& summoning = *popup.summoning;
    ASSERT_TRUE(summoning.IsPlaying());
    // A veil that is not drawn gives -1 and fails here as well.
    EXPECT_GT(DrawnAt("PopupCanvas/Popups/Summoning/Veil"),
              DrawnAt("PopupCanvas/Popups/RewardsPopup/Content/Continue"));
    // What it shows until it ends by itself.
    std::vector<std::string> counts;
    int frames = 0;
    // Stops after 600 frames, ten seconds, if the sequence does not end.
    for (; summoning.IsPlaying() && frames < 600; ++frames) {
        Frames(1);
        std::vector<std::string> shown;
        for (auto* label : summoning.countTmps)
            if (IsShown(label->GetSceneObject())) shown.push_back(label->GetText());
        // Keeps the fullest set of labels seen, since the counts need not all be showing on the
        // last frame.
        if (shown.size() > counts.size()) counts = shown;
    }
    EXPECT_NEAR(frames / 60.0f, SummonSequence::GetDuration(summoning.GetLastCounts()), 0.1f);
    // Each rarity drawn has its count, commonest first, and the counts add up to the summon.
    int total = 0;
    // Starts below rarity 0, so the first count passes the rising-order check whatever its rarity.
    int previous = -1;
    std::string rarest;
    for (const std::string& text : counts) {
        // Searches from the end because the name itself may hold " x". A text ending in " x12"
        // adds 12.
        const std::size_t x = text.rfind(" x");
        ASSERT_NE(x, std::string::npos) << text;
        total += std::stoi(text.substr(x + 2));
        rarest = text.substr(0, x);
        int rarity = 0;
        while (rarity < 7 && RarityName(rarity) != rarest) ++rarity;
        EXPECT_GT(rarity, previous) << text;
        previous = rarity;
    }
    EXPECT_EQ(total, 35);
    // The order has just been checked to rise, so the last name read is the rarest.
    EXPECT_EQ(summoning.rarityTmp->GetText(), rarest) << "the burst names the rarest rarity drawn";
    EXPECT_FALSE(summoning.IsPlaying());
    EXPECT_FALSE(IsShown(summoning.GetSceneObject()));
    EXPECT_TRUE(Manager().rewardsPopup->GetIsOpen());
}

TEST_F(SummonSequenceTests, ATapEndsItAtOnceAndGoesOnToTheRewardsBeneath) {
    SummonPopup& popup = SummonLarge();
    Frames(10);
    ASSERT_TRUE(popup.summoning->IsPlaying());
    ASSERT_TRUE(Manager().rewardsPopup->IsRevealing());
    // Nothing on the overlay takes the tap: the rewards popup's button gets it and ends its reveal.
    Tap("PopupCanvas/Popups/RewardsPopup/Content/Continue");
    EXPECT_FALSE(popup.summoning->IsPlaying());
    EXPECT_FALSE(IsShown(popup.summoning->GetSceneObject()));
    EXPECT_FALSE(Manager().rewardsPopup->IsRevealing());
    EXPECT_TRUE(Manager().rewardsPopup->GetIsOpen());
}

TEST_F(SummonSequenceTests, ItNeverHoldsTheScreen) {
    for (const std::string disturbance : {"the game paused", "its animation lost", "its screen closed"}) {
        SummonPopup& popup = SummonLarge();
        // Closing the screen may destroy the sequence, so it is held by a handle that can be asked
        // whether it still exists.
        Mirefold::Engine::Handle<SummonSequence> summoning(popup.summoning);
        if (disturbance == "the game paused") Mirefold::Engine::Time::SetTimeScale(0);
        if (disturbance == "its animation lost") Mirefold::Engine::TweenSystem::Current().KillAll();
        if (disturbance == "its screen closed") {
            Mirefold::Kavo2::UI::Popups::PopupManager::instance->CloseAllPopups();
            Frames(2);
        }
        // The longest a sequence may last, after which it has to be gone whatever happened to it.
        Frames(SecondsToFrames(SummonSequence::LongestSeconds));
        EXPECT_TRUE(!summoning.Get() || !summoning->IsPlaying()) << disturbance;
        EXPECT_TRUE(!summoning.Get() || !IsShown(summoning->GetSceneObject())) << disturbance;
        // Restored before the popups close, so a paused round does not carry over into the next.
        Mirefold::Engine::Time::SetTimeScale(1);
        Mirefold::Kavo2::UI::Popups::PopupManager::instance->CloseAllPopups();
        Frames(60);
    }
}

}  // namespace
