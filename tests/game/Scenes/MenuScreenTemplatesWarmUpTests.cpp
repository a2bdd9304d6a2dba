/*
 * Checks the work that prepares the menu screens' pictures ahead of time, cut into steps that run
 * in slices with a time limit. The caller keeps the position in the list and passes it to each
 * slice, which moves it on and reports whether the steps have run out. One test covers the slicing
 * with counting steps, the other runs the real steps and looks for the finished pictures in the
 * sprite factory.
 */
#include "Meta/Items/Item.h"
#include "Scenes/MenuScreenTemplatesWarmUp.h"
#include "engine/Art/SpriteFactory.h"
#include "engine/Scene/RenderSystem.h"
#include "game/UI/MenuScreenTestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Mirefold::Kavo2::Meta::ItemSlot;
using Mirefold::Kavo2::Scenes::MenuScreenWarmUp;

class MenuScreenWarmUpTests : public Mirefold::Kavo2::Testing::MenuScreenTest {};

TEST_F(MenuScreenWarmUpTests, ASliceRunsAtLeastOneStepAndStopsWhenTheStepsRunOut) {
    int ran = 0;
    // All five steps are copies of one lambda and share the counter by reference.
    const std::vector<MenuScreenWarmUp::Step> steps(5, [&ran] { ++ran; });
    std::size_t next = 0;
    // With no time at all one step runs and four remain, hence false. The next slice continues
    // from there and brings the count to 5, not 6.
    EXPECT_FALSE(MenuScreenWarmUp::RunSlice(steps, next, 0));
    EXPECT_EQ(ran, 1) << "a slice with no time left still makes progress";
    EXPECT_TRUE(MenuScreenWarmUp::RunSlice(steps, next, 60));
    EXPECT_EQ(ran, 5);
    EXPECT_TRUE(MenuScreenWarmUp::RunSlice(steps, next, 60));
    EXPECT_EQ(ran, 5) << "nothing runs twice";
}

TEST_F(MenuScreenWarmUpTests, AfterTheWarmUpEveryItemIconIsPaintedAndTheItemsScreenFindsItMade) {
    const auto steps = MenuScreenWarmUp::MakeSteps(true);
    std::size_t next = 0;
    ASSERT_TRUE(MenuScreenWarmUp::RunSlice(steps, next, 600));
    auto& factory = Mirefold::Engine::RenderSystem::Get().GetSpriteFactory();
    // Counts the icons visited, because the loop would pass without checking anything if the
    // record held no items.
    int icons = 0;
    for (ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape})
        for (const auto& item : *ItemRecord().GetItems(slot)) {
            EXPECT_TRUE(factory.Get("ItemIcons/" + item->Id()).texture.IsGenerated()) << item->Id();
            ++icons;
        }
    EXPECT_GT(icons, 0);
    EXPECT_TRUE(factory.Get("Reward/Bg/ITEM").texture.IsGenerated());
    // Without a renderer only what is made when asked for is made: nothing waits to be drawn.
    EXPECT_LT(MenuScreenWarmUp::MakeSteps(false).size(), steps.size());
}

}  // namespace
