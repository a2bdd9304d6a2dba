/*
 * Checks the static buff table, which is keyed by name and read alike through strings, stats and
 * buff types, and then how a run's totals add it to the base values. The table outlives a single
 * test, so the fixture empties it on both sides.
 */
#include "Gameplay/Managers/BuffManager.h"
#include "Gameplay/Managers/GameManager.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::Gameplay {
namespace {

using Enums::BuffType;
using Enums::Stat;

// Clears before a test, in case earlier code left buffs behind, and after it, so later tests don't
// inherit them.
class BuffManagerTest : public ::testing::Test {
protected:
    BuffManagerTest() { BuffManager::RemoveAllBuffs(); }
    ~BuffManagerTest() override { BuffManager::RemoveAllBuffs(); }
};

TEST_F(BuffManagerTest, GainsAddUpByNameAndLossesNeverGoBelowZero) {
    struct Step {
        const char* what;
        bool gain;
        std::string name;
        float amount;
        float expected;
    };
    // The steps share one table and must run in this order, as each expected value builds on the
    // last: 5 + 2.5 - 2 = 5.5. Losing 100 leaves 0 with no debt, so the next gain of 1 gives 1.
    const Step steps[] = {{"a gain creates the entry", true, "Power", 5.0f, 5.0f},
                          {"gains add up", true, "Power", 2.5f, 7.5f},
                          {"a loss takes away", false, "Power", 2.0f, 5.5f},
                          {"a larger loss stops at zero", false, "Power", 100.0f, 0.0f},
                          {"the entry stays at zero", true, "Power", 1.0f, 1.0f},
                          {"an absent name is not created by a loss", false, "Range", 3.0f, 0.0f},
                          {"a name no stat reads is kept", true, "Luck", 4.0f, 4.0f}};
    for (const Step& step : steps) {
        if (step.gain) {
            BuffManager::GainBuff(step.name, step.amount);
        } else {
            BuffManager::LoseBuff(step.name, step.amount);
        }
        EXPECT_FLOAT_EQ(BuffManager::GetBuff(step.name), step.expected) << step.what;
    }
    // The failed loss of Range must not have left an entry behind.
    EXPECT_EQ(BuffManager::GetBuffCount(), 2u) << "Power and Luck";
}

TEST_F(BuffManagerTest, StatsAndBuffTypesAreStoredUnderTheirEnumeratorNames) {
    // Written by one kind of key and read by another below, which fails if an enumerator's name
    // and its string differ.
    BuffManager::GainBuff(Stat::CritChance, 0.25f);
    BuffManager::GainBuff(BuffType::Power, 3.0f);
    BuffManager::GainBuff("BlastDamageBonus", 1.5f);
    EXPECT_FLOAT_EQ(BuffManager::GetBuff("CritChance"), 0.25f);
    EXPECT_FLOAT_EQ(BuffManager::GetBuff(BuffType::Power), 3.0f);
    EXPECT_FLOAT_EQ(BuffManager::GetBuff(Stat::BlastDamageBonus), 1.5f);
    EXPECT_FLOAT_EQ(BuffManager::GetBuff(Stat::Hp), 0.0f);

    BuffManager::RemoveAllBuffs();
    EXPECT_EQ(BuffManager::GetBuffCount(), 0u);
    EXPECT_FLOAT_EQ(BuffManager::GetBuff(BuffType::Power), 0.0f);
}

TEST_F(BuffManagerTest, TheRunsPowerAndStatsAddTheBuffsToTheMetaGamesValues) {
    Engine::Engine engine;
    Testing::TemporaryContent content;
    content.Write("RemoteConfigSettings/StatSettings", R"({"$type": "StatSettings", "basePower": 20,
        "baseStats": {"pairs": [{"key": "BlastFill", "value": 60}]}})");
    // Taken before the buffs, so the check holds whatever else goes into the total.
    const double power = GameManager::GetTotalPower();
    BuffManager::GainBuff(BuffType::Power, 7.0f);
    BuffManager::GainBuff(Stat::BlastFill, 15.0f);
    EXPECT_DOUBLE_EQ(GameManager::GetTotalPower(), power + 7.0);
    // 60 from the settings plus the buff of 15. CritChance has neither and reads 0.
    EXPECT_FLOAT_EQ(GameManager::GetTotalStat(Stat::BlastFill), 75.0f);
    EXPECT_FLOAT_EQ(GameManager::GetTotalStat(Stat::CritChance), 0.0f);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Gameplay
