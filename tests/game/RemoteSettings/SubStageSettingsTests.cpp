/*
 * Checks how SubStageSettings picks the enemy for a side and spawn count, and how it hands out
 * copies of itself. An override for that side and count wins; otherwise a weighted draw runs over
 * the spawn preset, where each curve value is an enemy's share and the default enemy takes what is
 * left of one. The fixture seeds Random and builds a stage with a default enemy, tests add
 * weighted presets, and Tally counts the results of repeated draws.
 */
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/FieldCompare.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Mirefold::Engine::AnimationCurve;
using Mirefold::Engine::Keyframe;
using Mirefold::Engine::Random;
using Mirefold::Kavo2::RemoteSettings::EnemySettings;
using Mirefold::Kavo2::RemoteSettings::EnemySpawnPreset;
using Mirefold::Kavo2::RemoteSettings::EnemySpawnPresetSettings;

// One key is enough for a flat curve, so the weight is the same at whatever fraction the curve is
// read.
AnimationCurve Constant(float value) {
    return AnimationCurve{{Keyframe{0, value, 0, 0}}};
}

class SubStageEnemyChoice : public ::testing::Test {
protected:
    // The fixed seed makes the tallies repeatable. The three enemies come from member
    // initialisers, so _plain already exists when it is stored here.
    void SetUp() override {
        Random::InitState(1234);
        _stage.spawnPreset = std::make_shared<EnemySpawnPresetSettings>();
        _stage.spawnPreset->DefaultEnemy = _plain;
    }

    void AddPreset(std::shared_ptr<EnemySettings> enemy, AnimationCurve weight) {
        _stage.spawnPreset->Enemies.push_back(EnemySpawnPreset{std::move(enemy), std::move(weight)});
    }

    /// How often each enemy comes out of `draws` choices for spawn `count` on the right.
    std::map<const EnemySettings*, int> Tally(int count, int draws) {
        // Raw pointers serve as keys because the fixture's shared pointers keep the enemies alive.
        // An enemy that was not drawn reads as 0 through operator[].
        std::map<const EnemySettings*, int> tally;
        for (int i = 0; i < draws; ++i) {
            ++tally[_stage.GetEnemySettings(1, count).get()];
        }
        return tally;
    }

    SubStageSettings _stage;
    std::shared_ptr<EnemySettings> _plain = std::make_shared<EnemySettings>();
    std::shared_ptr<EnemySettings> _jumper = std::make_shared<EnemySettings>();
    std::shared_ptr<EnemySettings> _tank = std::make_shared<EnemySettings>();
};

TEST_F(SubStageEnemyChoice, WithAllCurvesAtZeroEverySpawnIsTheDefaultEnemy) {
    AddPreset(_jumper, Constant(0));
    AddPreset(_tank, Constant(0));
    EXPECT_EQ(Tally(10, 200)[_plain.get()], 200);
}

TEST_F(SubStageEnemyChoice, ACurveValueOfAQuarterGivesAboutAQuarterOfTheSpawns) {
    AddPreset(_jumper, Constant(0.25f));
    auto tally = Tally(0, 4000);
    // A quarter of 4000 draws is 1000. The standard deviation is about 27, so 120 leaves more than
    // four of them.
    EXPECT_NEAR(tally[_jumper.get()], 1000, 120);
    EXPECT_EQ(tally[_jumper.get()] + tally[_plain.get()], 4000);
}

TEST_F(SubStageEnemyChoice, WhenTheCurvesReachOneTheDefaultEnemyIsNeverDrawn) {
    AddPreset(_jumper, Constant(0.6f));
    AddPreset(_tank, Constant(0.6f));
    auto tally = Tally(0, 2000);
    EXPECT_EQ(tally[_plain.get()], 0);
    // The default's weight is −20, so the running sums are 40 and 100: 40 % and 60 %.
    EXPECT_NEAR(tally[_jumper.get()], 800, 100);
    EXPECT_NEAR(tally[_tank.get()], 1200, 100);
}

TEST_F(SubStageEnemyChoice, CurvesAreReadAtTheFractionOfTheSpeedCapReached) {
    // Both tangents are 1, so the curve is a straight line. With a cap of 50, count 0 reads 0 and
    // gives the default, while count 50 reads 1 and leaves the default no share.
    AddPreset(_jumper, AnimationCurve{{Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 1}}});
    _stage.speedCapEnemyCount = 50;
    EXPECT_EQ(Tally(0, 100)[_plain.get()], 100);
    EXPECT_EQ(Tally(50, 100)[_jumper.get()], 100);
    EXPECT_EQ(Tally(80, 100)[_jumper.get()], 100) << "beyond the cap the curve holds its last key";
}

TEST_F(SubStageEnemyChoice, AnOverrideOnTheLeftDoesNotAffectTheRight) {
    // The key is the spawn count, so count 1 on the same side still falls through to the default.
    _stage.leftEnemyOverrides.emplace(0, _tank);
    EXPECT_EQ(_stage.GetEnemySettings(-1, 0), _tank);
    EXPECT_EQ(_stage.GetEnemySettings(0, 0), _tank) << "any side but 1 is the left";
    EXPECT_EQ(_stage.GetEnemySettings(1, 0), _plain);
    EXPECT_EQ(_stage.GetEnemySettings(-1, 1), _plain);
    _stage.rightEnemyOverrides.emplace(4, _jumper);
    EXPECT_EQ(_stage.GetEnemySettings(1, 4), _jumper);
}

TEST_F(SubStageEnemyChoice, AnOverrideIsReturnedWithoutADraw) {
    AddPreset(_jumper, Constant(0.5f));
    _stage.rightEnemyOverrides.emplace(2, _tank);
    // The preset gives a draw something to choose from, so an unchanged generator state shows that
    // the override is returned before random numbers are used.
    const Random::State before = Random::GetState();
    EXPECT_EQ(_stage.GetEnemySettings(1, 2), _tank);
    EXPECT_EQ(Random::GetState(), before);
}

TEST(SubStageSettings, WithoutASpawnPresetThereIsNoEnemy) {
    SubStageSettings stage;
    EXPECT_EQ(stage.GetEnemySettings(1, 0), nullptr);
}

TEST(SubStageSettings, IsTrialExactlyForSubStageZero) {
    SubStageSettings stage;
    for (int subStage : {0, 1, 5}) {
        stage.subStage = subStage;
        EXPECT_EQ(stage.IsTrial(), subStage == 0) << subStage;
    }
}

TEST(SubStageSettings, GetCopyGivesAnIndependentCopyAndLetsThePreviousOneGo) {
    SubStageSettings stage;
    stage.hp = 250;
    stage.boss = std::make_shared<EnemySettings>();
    // A weak pointer adds no ownership, so after this statement the first copy lives through the
    // reference held by the record. The second GetCopy replaces that reference and the first copy
    // expires.
    std::weak_ptr<SubStageSettings> first = stage.GetCopy();
    EXPECT_FALSE(first.expired()) << "the record keeps its latest copy";
    auto second = stage.GetCopy();
    EXPECT_TRUE(first.expired()) << "only the second copy is alive";
    EXPECT_NE(second.get(), &stage);
    EXPECT_EQ(Mirefold::Engine::Serialization::FirstDifference(*second, stage), std::nullopt);
    EXPECT_EQ(second->boss, stage.boss) << "referenced assets stay shared";
    second->hp = 1;
    EXPECT_DOUBLE_EQ(stage.hp, 250.0);
}

}  // namespace
