/*
 * Checks that a sprite factory turns path strings into painted pictures, and that the item ids
 * used in such paths are parsed strictly. Every factory test builds its own factory, so no cache
 * or shape hint leaks from one to the next. A request gives a sprite whose texture is still
 * unpainted, and GetImage makes the picture. The tests judge pixels with Coverage and
 * IsPlaceholder rather than against stored images, and read complaints from a LogCapture created
 * before the first request.
 */
#include "engine/Art/SpriteFactory.h"
#include "engine/Core/Log.h"

#include <gtest/gtest.h>

using namespace Mirefold::Engine;

namespace {

/// How many pixels of a picture are drawn (not transparent).
int Coverage(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) n += image.GetPixel(x, y).a > 0.5f;
    return n;
}

// Recognises the fallback checker from its width and two pixels: magenta in the corner, black by x
// = 8. The width is tested first, so pixel (8, 0) is read only from a picture 64 wide.
bool IsPlaceholder(const Image& image) {
    return image.GetWidth() == 64 && image.GetPixel(0, 0) == Color(1, 0, 1, 1) &&
           image.GetPixel(8, 0) == Color::Black();
}

}  // namespace

// The parameter is the path to ask for, so each path passes or fails as a test of its own.
class SpriteFactoryPaths : public ::testing::TestWithParam<const char*> {};

TEST_P(SpriteFactoryPaths, EveryPictureFamilyAnswersWithAPaintedPicture) {
    LogCapture log;
    SpriteFactory factory;
    const Sprite sprite = factory.Get(GetParam());
    ASSERT_TRUE(sprite.IsValid());
    // A fallback picture is also a valid sprite, so validity alone proves little; the empty log
    // and the checker test show that a recipe was found.
    EXPECT_TRUE(log.GetErrors().empty());
    const Image& image = sprite.texture.GetImage();
    EXPECT_FALSE(IsPlaceholder(image));
    // At least about 2% of the pixels must be more than half opaque: a 64 by 64 picture has 4096,
    // and 4096 / 50 is 81, so it needs 82.
    EXPECT_GT(Coverage(image), image.GetWidth() * image.GetHeight() / 50) << "almost nothing painted";
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, SpriteFactoryPaths,
                         ::testing::Values("Items/ITEM_WEAPON_COMMON_0", "Items/ITEM_WEAPON_ARTIFACT_13",
                                           "Items/ITEM_WEAPON_EPIC_6_Alt", "Items/ITEM_HAT_EPIC_2",
                                           "Items/ITEM_ACCESSORY_LEGENDARY_3", "Items/ITEM_CAPE_RARE_0",
                                           "ItemIcons/ITEM_WEAPON_MYTHIC_4", "ItemIcons/ITEM_CAPE_UNCOMMON_1",
                                           "Reward/Bg/ITEM", "Reward/Bg/CURRENCY_GOLD", "Reward/Glow/FEATURE",
                                           "Reward/Icon/CURRENCY_GEM", "Reward/Icon/CURRENCY_ENERGY",
                                           "Reward/Icon/SPECIAL_NOAD", "Reward/Icon/FEATURE_TALENTS",
                                           "Reward/Icon/ITEM_HAT_RARE_1", "Packs/StarterPack",
                                           "Packs/GemPack2", "Skill/Fireball", "Skill/SomethingNew",
                                           "Stat/Icon/CritChance", "Stat/Icon/RecoveryDuration", "UI/Panel",
                                           "UI/ArrowLeft", "UI/Badge", "Background/0/Sky",
                                           "Background/7/Layer2", "Background/3/Wagon"));

TEST(SpriteFactory, AnUnknownPathGivesTheCheckerAndOneErrorPerPath) {
    LogCapture log;
    SpriteFactory factory;
    for (const char* path :
         {"Items/NOT_AN_ITEM", "Stat/Icon/Luck", "Background/9/Sky", "Nowhere", "Items/NOT_AN_ITEM"}) {
        const Sprite s = factory.Get(path);
        EXPECT_TRUE(IsPlaceholder(s.texture.GetImage())) << path;
    }
    // Five requests but four different paths: the repeated one gets the checker again without a
    // second error.
    EXPECT_EQ(log.GetErrors().size(), 4u);
    EXPECT_EQ(log.Count("Items/NOT_AN_ITEM"), 1);
    EXPECT_FALSE(factory.HasRecipe("Reward/Icon/SOMETHING"));
    EXPECT_TRUE(factory.HasRecipe("Reward/Icon/CURRENCY_GOLD"));
}

TEST(SpriteFactory, PicturesArePaintedOnlyWhenFirstDrawnAndCachedByPath) {
    SpriteFactory factory;
    const Sprite a = factory.Get("Items/ITEM_WEAPON_RARE_3");
    // Asking for a sprite must not paint it; painting through b then shows in a, because both hold
    // the same texture.
    EXPECT_FALSE(a.texture.IsGenerated());
    const Sprite b = factory.Get("Items/ITEM_WEAPON_RARE_3");
    EXPECT_EQ(a.texture, b.texture);
    b.texture.GetImage();
    EXPECT_TRUE(a.texture.IsGenerated());
    EXPECT_EQ(factory.GetCachedCount(), 1u);
}

TEST(SpriteFactory, AWeaponCategoryHintChangesTheSilhouette) {
    SpriteFactory factory;
    // Kept as a copy, so it can still be compared after the hint. The same path is asked for again
    // below, so the hint has to win over a picture that was already cached.
    const Image byIndex = factory.Get("Items/ITEM_WEAPON_EPIC_3").texture.GetImage();  // index 3: a spear
    factory.SetWeaponShape("ITEM_WEAPON_EPIC_3", ItemArtId::WeaponShape::Revolver);
    const Image hinted = factory.Get("Items/ITEM_WEAPON_EPIC_3").texture.GetImage();
    EXPECT_NE(byIndex.GetWidth(), hinted.GetWidth());
    EXPECT_GT(hinted.GetWidth(), hinted.GetHeight());  // a gun lies flat
}

TEST(SpriteFactory, RarerItemsArePaintedDifferently) {
    SpriteFactory factory;
    const Image common = factory.Get("Items/ITEM_WEAPON_COMMON_4").texture.GetImage();
    const Image artifact = factory.Get("Items/ITEM_WEAPON_ARTIFACT_4").texture.GetImage();
    // Same index, so the same size; only the painting may differ with the rarity.
    EXPECT_EQ(common.GetWidth(), artifact.GetWidth());
    EXPECT_FALSE(common == artifact);
    EXPECT_GT(Coverage(artifact), Coverage(common));  // guard wings, glow, serrations
}

TEST(ItemArtId, ParsesTheGameItemIds) {
    const auto id = ItemArtId::Parse("ITEM_ACCESSORY_LEGENDARY_12");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->slot, ItemArtId::Slot::Accessory);
    EXPECT_EQ(id->rarity, 4);
    EXPECT_EQ(id->index, 12);
    // One broken part each: no index, an unknown slot, an unknown rarity, a letter after the
    // digits, and no item prefix.
    for (const char* bad : {"ITEM_WEAPON_COMMON_", "ITEM_SHOE_COMMON_1", "ITEM_HAT_SHINY_1",
                            "ITEM_HAT_RARE_1x", "CURRENCY_GOLD"})
        EXPECT_FALSE(ItemArtId::Parse(bad).has_value()) << bad;
}
