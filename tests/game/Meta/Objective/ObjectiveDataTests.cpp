/*
 * Checks where an objective sends the player when its go-now action runs. A table pairs objective
 * kinds with the screen, feature and UI events expected of them. The fixture test builds an
 * ObjectiveData for each row, reads its target, runs GoNow and compares the recorded events with
 * the row. The two plain tests call the static GetGoNowTarget directly, for a range of slots and
 * for a kind outside the table.
 */
#include "Meta/Objective/ObjectiveData.h"
#include "ObserverSystem/ObserverEvent.h"
#include "Utility/EnumText.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Enums::FeatureType;
using Mirefold::Kavo2::Enums::ObjectiveType;
using Mirefold::Kavo2::Meta::Objective::ObjectiveData;
using Mirefold::Kavo2::RemoteSettings::ObjectiveSetting;
using Mirefold::ObserverSystem::ObserverEvent;
using Screen = ObjectiveData::GoNowScreen;

struct GoNowCase {
    ObjectiveType type;
    Screen screen;
    std::optional<FeatureType> feature;
    // Holds only the events specific to the row; the closing of popups that precedes them is added
    // by the test.
    std::vector<std::string> events;
};

/// Every objective kind, with a target of 2 (the slot for an equip).
const std::vector<GoNowCase> GoNowCases = {
    {ObjectiveType::ReachChapterX, Screen::PlayButton, std::nullopt, {"UI_OnAnimatePlayButton()"}},
    {ObjectiveType::DefeatXEnemies, Screen::PlayButton, std::nullopt, {"UI_OnAnimatePlayButton()"}},
    {ObjectiveType::DefeatXSpecialEnemies, Screen::PlayButton, std::nullopt, {"UI_OnAnimatePlayButton()"}},
    {ObjectiveType::CollectXRunes, Screen::PlayButton, std::nullopt, {"UI_OnAnimatePlayButton()"}},
    {ObjectiveType::CastXSpells, Screen::PlayButton, std::nullopt, {"UI_OnAnimatePlayButton()"}},
    {ObjectiveType::EquipXSlot,
     Screen::Items,
     FeatureType::Items,
     {"UI_OnOpenItemPopup()", "UI_OnOpenItemSlot(2)"}},
    {ObjectiveType::UpgradeXTalent, Screen::Talents, FeatureType::Talents, {"UI_OnOpenTalentPopup()"}},
    {ObjectiveType::SummonXWeapon, Screen::Summon, FeatureType::Summon, {"UI_OnOpenSummonPopup()"}},
    {ObjectiveType::SummonXHat, Screen::Summon, FeatureType::Summon, {"UI_OnOpenSummonPopup()"}},
    {ObjectiveType::SummonXAccessory, Screen::Summon, FeatureType::Summon, {"UI_OnOpenSummonPopup()"}},
};

class ObjectiveDataGoNowTest : public Mirefold::Kavo2::Testing::MetaTest {};

TEST_F(ObjectiveDataGoNowTest, EveryObjectiveKindLeadsToTheScreenWhereItIsWorkedOn) {
    // Compares counts, so a new objective kind fails here until it gets a row, and the table must
    // keep one row per kind.
    ASSERT_EQ(GoNowCases.size(), Mirefold::Utilities::EnumValues<ObjectiveType>().size());
    for (const auto& identifier :
         {ObserverEvent::UI::OnCloseAllPopups, ObserverEvent::UI::OnAnimatePlayButton,
          ObserverEvent::UI::OnOpenItemPopup, ObserverEvent::UI::OnOpenTalentPopup,
          ObserverEvent::UI::OnOpenSummonPopup}) {
        Record<>(std::string(identifier));
    }
    // This event carries the slot number, which is why the table expects it as
    // UI_OnOpenItemSlot(2).
    Record<int>(std::string(ObserverEvent::UI::OnOpenItemSlot));

    for (const auto& test : GoNowCases) {
        const std::string name(Mirefold::Utilities::EnumToString(test.type));
        ObjectiveSetting setting;
        setting.type = test.type;
        setting.steps.resize(1);
        // The same 2 serves every row: the equip row must turn it into slot 2, while the others
        // must not let it show up as a slot.
        setting.steps[0].targetProgress = 2;
        ObjectiveData objective;
        objective.Initialize(
            setting, [] {}, false, nullptr);

        const ObjectiveData::GoNowTarget target = objective.GetGoNowTarget();
        EXPECT_EQ(target.screen, test.screen) << name;
        EXPECT_EQ(target.feature, test.feature) << name;
        EXPECT_EQ(target.slot, test.screen == Screen::Items ? 2 : -1) << name;

        // The list is shared by all rows, so events of the previous row have to go before GoNow
        // runs.
        events.clear();
        objective.GoNow();
        // Order counts: popups close first, then the target opens. For the equip row that gives
        // close all, open the item popup, open slot 2.
        std::vector<std::string> expected = {"UI_OnCloseAllPopups()"};
        expected.insert(expected.end(), test.events.begin(), test.events.end());
        EXPECT_EQ(events, expected) << name;
    }
}

TEST(ObjectiveDataGoNow, TheItemsScreenOpensOnTheSlotTheObjectiveAsksFor) {
    // Starts at 0 because slot 0 is a real slot; the value for no slot is -1.
    for (int slot = 0; slot <= 3; ++slot) {
        const auto target = ObjectiveData::GetGoNowTarget(ObjectiveType::EquipXSlot, slot);
        EXPECT_EQ(target.screen, Screen::Items);
        EXPECT_EQ(target.slot, slot);
    }
}

TEST(ObjectiveDataGoNow, AnUnknownKindFromNewerSettingsPointsAtThePlayButton) {
    // The target of 7 must be dropped as well, since only the items screen carries a slot.
    const auto target = ObjectiveData::GetGoNowTarget(static_cast<ObjectiveType>(42), 7);
    EXPECT_EQ(target.screen, Screen::PlayButton);
    EXPECT_EQ(target.feature, std::nullopt);
    EXPECT_EQ(target.slot, -1);
}

}  // namespace
