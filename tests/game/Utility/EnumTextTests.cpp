/*
 * Pins the names and numbers of the game's enumerations and the rules for turning them into text
 * and back. A shared template compares an enumeration's full entry list with a written-out table,
 * then converts each entry in both directions. The remaining tests cover refused input, values
 * without a name, and the difference between listing enumerators and iterating over the real ones.
 * Because names and numbers are stored in saves, renaming or reordering an enumerator fails here,
 * and a change to a table below means that stored data changes its meaning.
 */
#include "Gameplay/EnemyState.h"
#include "Gameplay/PlayerState.h"
#include "Gameplay/PortalState.h"
#include "Meta/Ads/InterstitialType.h"
#include "Meta/Ads/RewardedType.h"
#include "Meta/Items/ItemSlot.h"
#include "Meta/MetaState.h"
#include "Structs/Enums/AccessoryCategory.h"
#include "Structs/Enums/BuffType.h"
#include "Structs/Enums/DamageType.h"
#include "Structs/Enums/FeatureType.h"
#include "Structs/Enums/GameState.h"
#include "Structs/Enums/HitReactionType.h"
#include "Structs/Enums/ItemRarity.h"
#include "Structs/Enums/ObjectiveType.h"
#include "Structs/Enums/RuneVisibility.h"
#include "Structs/Enums/ShopCategory.h"
#include "Structs/Enums/ShopLabel.h"
#include "Structs/Enums/Stat.h"
#include "Structs/Enums/SummonType.h"
#include "Structs/Enums/SwitchType.h"
#include "Structs/Enums/TalentRarity.h"
#include "Structs/Enums/TutorialType.h"
#include "Structs/Enums/WeaponCategory.h"
#include "Utility/EnumText.h"
#include "Utility/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Mirefold::Kavo2;
using namespace Mirefold::Utilities;

// Every enumerator's name and number as saved records, settings and ids store them.
template <class E>
void ExpectNamesAndNumbers(const std::vector<std::pair<std::string, int>>& expected) {
    // Names the enumeration in a failure message by its first entry, since the template has no
    // other text for it. The expected list must therefore not be empty.
    SCOPED_TRACE("enumeration whose first enumerator is " + expected.front().first);
    const auto entries = EnumEntriesOf<E>();
    // Stops this enumeration when the lengths differ, because the loop indexes both lists. It also
    // catches an enumerator added without a line in the table.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, number] = expected[i];
        SCOPED_TRACE(name);
        const E value = static_cast<E>(number);
        // Compared by position, so the entries must come in the order of the table as well as hold
        // the right numbers.
        EXPECT_EQ(entries[i].value, value);
        EXPECT_EQ(EnumToString(value), name);
        // Parsing accepts the exact name and also the number written as decimal text; both must
        // lead to the same value.
        EXPECT_EQ(ParseEnum<E>(name), value);
        EXPECT_EQ(ParseEnum<E>(std::to_string(number)), value);
    }
}

// Numbers start at 0 and rise by one in each list, so inserting an enumerator in the middle shifts
// all those after it. The markers `count`, `Count` and `none` are listed too, since they are
// enumerators with names and numbers of their own.
TEST(EnumText, EveryEnumeratorHasItsExactNameAndNumberBothWays) {
    // Spelling is compared letter by letter, so `Tatoo` and `Tatoo2` have to stay as they are for
    // stored text to be read.
    ExpectNamesAndNumbers<Enums::AccessoryCategory>(
        {{"Tatoo", 0}, {"Bracer", 1}, {"Boot", 2}, {"Belt", 3}, {"Pendant", 4}, {"Tatoo2", 5}});
    ExpectNamesAndNumbers<Enums::BuffType>({{"Power", 0}});
    ExpectNamesAndNumbers<Enums::DamageType>({{"Rune", 0}, {"Enemy", 1}, {"Skill", 2}});
    ExpectNamesAndNumbers<Enums::FeatureType>(
        {{"Shop", 0}, {"Items", 1}, {"Talents", 2}, {"Summon", 3}, {"DailyLogin", 4}, {"count", 5}});
    ExpectNamesAndNumbers<Enums::GameState>(
        {{"Loading", 0}, {"AutoPlay", 1}, {"Starting", 2}, {"Started", 3}, {"GameOver", 4}});
    // `None` comes last here with number 3, while in ShopLabel it comes first with 0, so a zero
    // value does not mean "none" throughout.
    ExpectNamesAndNumbers<Enums::HitReactionType>(
        {{"Dodge", 0}, {"JumpBehind", 1}, {"BossReaction", 2}, {"None", 3}});
    ExpectNamesAndNumbers<Enums::ItemRarity>({{"Common", 0},
                                              {"Uncommon", 1},
                                              {"Rare", 2},
                                              {"Epic", 3},
                                              {"Legendary", 4},
                                              {"Mythic", 5},
                                              {"Artifact", 6},
                                              {"count", 7}});
    ExpectNamesAndNumbers<Enums::ObjectiveType>({{"ReachChapterX", 0},
                                                 {"DefeatXEnemies", 1},
                                                 {"DefeatXSpecialEnemies", 2},
                                                 {"CollectXRunes", 3},
                                                 {"CastXSpells", 4},
                                                 {"EquipXSlot", 5},
                                                 {"UpgradeXTalent", 6},
                                                 {"SummonXWeapon", 7},
                                                 {"SummonXHat", 8},
                                                 {"SummonXAccessory", 9},
                                                 {"count", 10}});
    ExpectNamesAndNumbers<Enums::RuneVisibility>({{"OutLeft", 0}, {"OutRight", 1}, {"In", 2}});
    ExpectNamesAndNumbers<Enums::ShopCategory>({{"Packs", 0}, {"GoldPacks", 1}, {"GemPacks", 2}});
    ExpectNamesAndNumbers<Enums::ShopLabel>({{"None", 0}, {"Popular", 1}, {"Best", 2}});
    ExpectNamesAndNumbers<Enums::Stat>({{"CritChance", 0},
                                        {"CritDamageBonus", 1},
                                        {"BlastFill", 2},
                                        {"BlastDamageBonus", 3},
                                        {"Hp", 4},
                                        {"Range", 5},
                                        {"PowerDamageBonus", 6},
                                        {"PowerMultiplier", 7},
                                        {"RecoverySpeed", 8},
                                        {"RecoveryDuration", 9}});
    ExpectNamesAndNumbers<Enums::SummonType>({{"Weapon", 0}, {"Hat", 1}, {"Accessory", 2}, {"count", 3}});
    ExpectNamesAndNumbers<Enums::SwitchType>({{"Sound", 0}, {"Music", 1}, {"Haptic", 2}});
    ExpectNamesAndNumbers<Enums::TalentRarity>({{"Common", 0}, {"Epic", 1}, {"Premium", 2}});
    ExpectNamesAndNumbers<Enums::TutorialType>({{"Initial", 0}, {"Jumper", 1}, {"Tank", 2}});
    ExpectNamesAndNumbers<Enums::WeaponCategory>({{"Fist", 0},
                                                  {"Dagger", 1},
                                                  {"Axe", 2},
                                                  {"Spear", 3},
                                                  {"Sword1h", 4},
                                                  {"Sword2h", 5},
                                                  {"Revolver", 6},
                                                  {"count", 7}});
    ExpectNamesAndNumbers<Meta::MetaState>({{"InitializingServices", 0},
                                            {"Preload", 1},
                                            {"LoadingMainScene", 2},
                                            {"FadingOutFromLoadingScene", 3},
                                            {"UnloadingLoadingScene", 4},
                                            {"FadingInToMainMenu", 5},
                                            {"MainMenu", 6},
                                            {"Gameplay", 7},
                                            {"GameOverMenu", 8}});
    ExpectNamesAndNumbers<Meta::ItemSlot>(
        {{"Weapon", 0}, {"Hat", 1}, {"Accessory", 2}, {"Cape", 3}, {"count", 4}});
    // `none` follows `count`, so it can be stored and parsed yet falls outside the counted range.
    // RewardedType is laid out the same way.
    ExpectNamesAndNumbers<Meta::InterstitialType>({{"Endgame", 0}, {"count", 1}, {"none", 2}});
    ExpectNamesAndNumbers<Meta::RewardedType>(
        {{"Energy", 0}, {"Revive", 1}, {"DoubleReward", 2}, {"count", 3}, {"none", 4}});
    ExpectNamesAndNumbers<Gameplay::EnemyState>({{"Running", 0},
                                                 {"Attacking", 1},
                                                 {"Hitting", 2},
                                                 {"Dodging", 3},
                                                 {"JumpingBehind", 4},
                                                 {"WaitingPlayer", 5},
                                                 {"Dying", 6},
                                                 {"Recovering", 7},
                                                 {"Spawning", 8}});
    ExpectNamesAndNumbers<Gameplay::PlayerState>(
        {{"Idle", 0}, {"Attacking", 1}, {"Staggered", 2}, {"Dying", 3}, {"Dead", 4}});
    ExpectNamesAndNumbers<Gameplay::PortalState>({{"Default", 0}, {"Destroyed", 1}});
    // This marker is written `Count` with a capital, and the counting test below expects it to be
    // honoured like the lower-case one.
    ExpectNamesAndNumbers<Language::NumberSuffix>(
        {{"P", 0}, {"K", 1}, {"M", 2}, {"B", 3}, {"T", 4}, {"Q", 5}, {"Count", 6}});
}

// Refusal is an empty optional and not an exception, so callers must test the result before using
// it.
TEST(EnumText, ParsingRefusesWrongCaseEmptyTextAndNumbersOutsideTheEnumeration) {
    using Enums::Stat;
    // Stat runs from 0 to 9, so "10" is the first number past its end and "-1" the first before
    // it. Names must match in case and carry no spaces, a number must be whole and decimal with
    // nothing after it, and the last text is too large even for 64 bits.
    const std::vector<std::string> refused = {
        "hp", "HP", "", " Hp", "Hp ", "10", "-1", "+", "-", "4x", "0x4", "4.0", "99999999999999999999"};
    for (const std::string& text : refused) {
        EXPECT_EQ(ParseEnum<Stat>(text), std::nullopt) << '"' << text << '"';
    }
    // A leading plus is allowed when digits follow, although a plus alone is refused above.
    EXPECT_EQ(ParseEnum<Stat>("+4"), Stat::Hp);
    // Leading zeros do not change the value.
    EXPECT_EQ(ParseEnum<Stat>("004"), Stat::Hp);
    // A marker outside the counted range still parses by name.
    EXPECT_EQ(ParseEnum<Meta::RewardedType>("none"), Meta::RewardedType::none);
}

// Casting an arbitrary number to an enumeration is possible, so code that receives one can ask
// IsDefinedEnum first; the name of such a value is empty text, not an error.
TEST(EnumText, ANumberThatNamesNoEnumeratorHasAnEmptyName) {
    EXPECT_EQ(EnumToString(static_cast<Enums::Stat>(42)), "");
    EXPECT_FALSE(IsDefinedEnum(static_cast<Enums::Stat>(42)));
    // Defined means that an enumerator exists, not that it is a real value: `count` passes.
    EXPECT_TRUE(IsDefinedEnum(Enums::ItemRarity::count));
}

// With a marker, the count is the marker's own number. InterstitialType has three enumerators, but
// `count` is 1, so one is real.
TEST(EnumText, CountsAreTheNumberOfRealValues) {
    EXPECT_EQ(EnumCount<Enums::ItemRarity>, 7);
    EXPECT_EQ(EnumCount<Meta::ItemSlot>, 4);
    EXPECT_EQ(EnumCount<Enums::FeatureType>, 5);
    EXPECT_EQ(EnumCount<Meta::InterstitialType>, 1);
    EXPECT_EQ(EnumCount<Language::NumberSuffix>, 6);
}

TEST(EnumText, IteratingSlotsGivesExactlyTheFourSlotsInOrder) {
    using Meta::ItemSlot;
    // Being constexpr, the list is built during compilation and its length is part of its type.
    // Comparing it with an array of another length would not compile, so adding a slot shows up at
    // build time.
    constexpr auto slots = EnumValues<ItemSlot>();
    EXPECT_EQ(slots, (std::array{ItemSlot::Weapon, ItemSlot::Hat, ItemSlot::Accessory, ItemSlot::Cape}));
}

// Iteration gives the enumerators numbered below the marker. RewardedType has five entries with
// `count` at 3, which leaves Energy, Revive and DoubleReward.
TEST(EnumText, IterationStopsBeforeCountAndLeavesOutMarkersAfterIt) {
    EXPECT_EQ(EnumValues<Meta::InterstitialType>(), std::array{Meta::InterstitialType::Endgame});
    EXPECT_EQ(EnumValues<Meta::RewardedType>().size(), 3u);
    EXPECT_EQ(EnumValues<Enums::ItemRarity>().back(), Enums::ItemRarity::Artifact);
    // Without a count every enumerator is real.
    EXPECT_EQ(EnumValues<Enums::Stat>().size(), 10u);
    // `None` is kept here because the enumeration has no count marker; its name alone does not
    // exclude it.
    EXPECT_EQ(EnumValues<Enums::HitReactionType>().back(), Enums::HitReactionType::None);
}

// Letters are raised in place and digits stay. No separator is put between words, so DailyLogin
// becomes DAILYLOGIN and text keys built from it must be written that way.
TEST(EnumText, UpperCasedNamesAreTheCapitalsOfTheExactName) {
    EXPECT_EQ(EnumToUpperString(Enums::FeatureType::DailyLogin), "DAILYLOGIN");
    EXPECT_EQ(EnumToUpperString(Enums::WeaponCategory::Sword1h), "SWORD1H");
    EXPECT_EQ(EnumToUpperString(Enums::AccessoryCategory::Tatoo), "TATOO");
}

}  // namespace
