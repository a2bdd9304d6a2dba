/*
 * Checks three rarity colours by value, that the whole table is opaque, and that the `count`
 * marker is refused.
 */
#include "Structs/Enums/ItemRarity.h"
#include "Utility/ColorPresets.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Mirefold::Engine::Color;
using Mirefold::Kavo2::Enums::ItemRarity;
using Mirefold::Utilities::ColorPresets;

TEST(ColorPresets, EachRarityHasItsOpaqueColour) {
    EXPECT_EQ(ColorPresets::GetRarityColor(ItemRarity::Common), Color::FromBytes(0xB7, 0xB7, 0xB7));
    EXPECT_EQ(ColorPresets::GetRarityColor(ItemRarity::Legendary), Color::FromBytes(0xFB, 0x9B, 0x38));
    EXPECT_EQ(ColorPresets::GetRarityColor(ItemRarity::Artifact), Color::FromBytes(0xE0, 0x66, 0x66));
    for (const Color& color : ColorPresets::RarityColors) EXPECT_EQ(color.a, 1.0f);
    // `count` is 7, one past Artifact at 6, so it must throw instead of yielding a colour.
    EXPECT_THROW(ColorPresets::GetRarityColor(ItemRarity::count), std::out_of_range);
}

}  // namespace
