/*
 * Tests how stage settings turn a stage and sub-stage number into one sub-stage record. Each test
 * starts from the same four-candidate settings and changes just what it is about. A record is
 * checked in two ways: by looking its picked values up in the candidate lists, or by reducing it
 * to a text fingerprint and comparing fingerprints. Generation seeds the engine's shared random
 * generator, so some tests put that generator into a known state before or between calls.
 */
#include "Meta/Generation/Editor/StageSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Serialization/FieldCompare.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using Mirefold::Engine::AnimationCurve;
using Mirefold::Engine::Keyframe;
using Mirefold::Engine::LogCapture;
using Mirefold::Engine::Random;
using Mirefold::Engine::Vector2Int;
using Mirefold::Engine::Serialization::FirstDifference;
using Mirefold::Kavo2::RemoteSettings::EnemySpawnPresetSettings;
using Mirefold::Kavo2::RemoteSettings::StageSettings;

// The end value and both tangents equal the slope, so a curve can be recognised by a single
// number. Line(3) runs from (0, 0) to (1, 3) with tangent 3 throughout.
AnimationCurve Line(float slope) {
    return AnimationCurve{{Keyframe{0, 0, slope, slope}, Keyframe{1, slope, slope, slope}}};
}

/// Four of each candidate with spread weights, so that the seed visibly chooses.
StageSettings MakeSettings() {
    StageSettings settings;
    settings.generationSeed = "streets";
    settings.baseHp = 250.0;
    settings.baseSpeedCapEnemyCount = 90;
    settings.maxEnemySpeed = 8.5f;
    settings.defaultSpawnPreset = std::make_shared<EnemySpawnPresetSettings>();
    // Each candidate list needs a weight list of the same length. The weights are relative:
    // another test here uses a lone weight of 1, so they need not add up to 100.
    settings.SpeedCurves = {Line(1), Line(2), Line(3), Line(4)};
    settings.SpeedCurveWeights = {10, 20, 30, 40};
    settings.StartingGaps = {Vector2Int{1, 3}, Vector2Int{2, 5}, Vector2Int{3, 6}, Vector2Int{4, 8}};
    settings.StartingGapWeights = {25, 25, 25, 25};
    settings.StageLengths = {0.75, 1.0, 1.33, 2.0};
    settings.StageLengthWeights = {30, 40, 20, 10};
    return settings;
}

/// The generated record as a tuple of its picks, to tell sub-stages apart.
std::string Fingerprint(const SubStageSettings& s) {
    // Four gaps, four curves and four lengths give up to 64 different fingerprints. The curve is
    // told by its first key's outgoing tangent and the length factor by hp, which is the factor
    // times the base of 250.
    return std::to_string(s.minEnemyGapMultiplier) + "/" + std::to_string(s.maxEnemyGapMultiplier) + "/" +
           std::to_string(s.speedCurve.keys.at(0).outTangent) + "/" + std::to_string(s.hp);
}

TEST(StageSettingsGenerator, TheSameArgumentsGiveRecordsWithEqualFields) {
    const StageSettings settings = MakeSettings();
    const auto first = settings.GetSubStageSettings(2, 7);
    Random::InitState(99);  // the generator seeds itself: the state before it does not matter
    const auto second = settings.GetSubStageSettings(2, 7);
    // FirstDifference reports the first field that differs, so an empty result means the records
    // match. The name gets its own check below.
    EXPECT_EQ(FirstDifference(*first, *second), std::nullopt);
    EXPECT_EQ(first->name, second->name);
}

TEST(StageSettingsGenerator, FillsTheRecordFromThePicksAndTheBaseValues) {
    const StageSettings settings = MakeSettings();
    const auto generated = settings.GetSubStageSettings(0, 3);

    EXPECT_EQ(generated->subStage, 3);
    EXPECT_EQ(generated->name, "Stage_0_3");
    EXPECT_EQ(generated->maxEnemySpeed, 8.5f);
    // Compares pointers: the record must share the very preset object of the settings, not an
    // equal copy.
    EXPECT_EQ(generated->spawnPreset, settings.defaultSpawnPreset);
    bool gapFound = false;
    for (const auto& gap : settings.StartingGaps) {
        // Both ends must come from the same candidate. A minimum of 1 with a maximum of 8 would
        // fail, though each number occurs in the list.
        gapFound |= gap.x == generated->minEnemyGapMultiplier && gap.y == generated->maxEnemyGapMultiplier;
    }
    EXPECT_TRUE(gapFound);
    bool curveFound = false;
    for (const auto& curve : settings.SpeedCurves) curveFound |= curve == generated->speedCurve;
    EXPECT_TRUE(curveFound);
    // hp and the speed cap share one length factor; the cap is truncated towards zero.
    const double factor = generated->hp / settings.baseHp;
    EXPECT_TRUE(factor == 0.75 || factor == 1.0 || factor == 1.33 || factor == 2.0) << factor;
    // For example, a factor of 0.75 gives 67.5 and a cap of 67, and 1.33 gives 119.7 and a cap of
    // 119.
    EXPECT_EQ(generated->speedCapEnemyCount, static_cast<float>(static_cast<int>(factor * 90.0)));
    // Constructor values stay.
    EXPECT_EQ(generated->enemyGapDistance, 1.0f);
    EXPECT_EQ(generated->minEnemySpeed, 3.0f);
    EXPECT_EQ(generated->boss, nullptr);
    EXPECT_TRUE(generated->leftEnemyOverrides.empty());
}

TEST(StageSettingsGenerator, ChangingTheGenerationSeedReshufflesTheSubStages) {
    StageSettings settings = MakeSettings();
    std::string before;
    // Twelve sub-stages are joined into one text, so a few that happen to get the same picks under
    // both seeds do not fail the test.
    for (int sub = 1; sub <= 12; ++sub) before += Fingerprint(*settings.GetSubStageSettings(1, sub)) + ";";
    settings.generationSeed = "streets-2";
    std::string after;
    for (int sub = 1; sub <= 12; ++sub) after += Fingerprint(*settings.GetSubStageSettings(1, sub)) + ";";
    EXPECT_NE(before, after);
}

TEST(StageSettingsGenerator, DifferentSubStagesAreNotAllAlike) {
    const StageSettings settings = MakeSettings();
    std::set<std::string> seen;
    for (int sub = 1; sub <= 20; ++sub) seen.insert(Fingerprint(*settings.GetSubStageSettings(0, sub)));
    // One list alone can supply four different values. More than four fingerprints therefore show
    // that at least two of the three picks vary.
    EXPECT_GT(seen.size(), 4u);
}

TEST(StageSettingsGenerator, SeedingReplacesTheSharedGeneratorsStateForLaterDraws) {
    const StageSettings settings = MakeSettings();
    // The two starting states differ on purpose. An equal draw after each generation shows that
    // the generator's state then depends on the generation alone, so code that draws afterwards
    // gets a repeatable sequence.
    Random::InitState(4242);
    settings.GetSubStageSettings(3, 4);
    const int afterFirst = Random::Range(0, 1000000);
    Random::InitState(777);
    settings.GetSubStageSettings(3, 4);
    EXPECT_EQ(Random::Range(0, 1000000), afterFirst)
        << "what was drawn before the generation does not matter";
}

TEST(StageSettingsGenerator, AGeneratedTrialFieldsItsChaptersBossFromTheListOfBosses) {
    StageSettings settings = MakeSettings();
    const auto first = std::make_shared<Mirefold::Kavo2::RemoteSettings::EnemySettings>();
    const auto second = std::make_shared<Mirefold::Kavo2::RemoteSettings::EnemySettings>();
    // Sub-stage 0 is the trial. With two bosses, chapters 1, 2 and 3 get the first, the second and
    // the first again, while chapter 0 also gets the first.
    settings.Bosses = {first, second};
    EXPECT_EQ(settings.GetSubStageSettings(1, 0)->boss, first) << "chapter 1's trial, as Stage_1_0";
    EXPECT_EQ(settings.GetSubStageSettings(2, 0)->boss, second);
    EXPECT_EQ(settings.GetSubStageSettings(3, 0)->boss, first) << "the list repeats";
    EXPECT_EQ(settings.GetSubStageSettings(0, 0)->boss, first);
    EXPECT_EQ(settings.GetSubStageSettings(2, 3)->boss, nullptr) << "a regular sub-stage has none";
}

TEST(StageSettingsGenerator, ALengthFactorThatIsNotWholeTruncatesTheSpeedCap) {
    StageSettings settings = MakeSettings();
    // A single candidate makes the pick certain, so exact results can be expected: 1.33 times 100
    // gives a cap of 133.
    settings.StageLengths = {1.33};
    settings.StageLengthWeights = {1};
    settings.baseSpeedCapEnemyCount = 100;
    const auto generated = settings.GetSubStageSettings(0, 1);
    EXPECT_EQ(generated->speedCapEnemyCount, 133.0f);
    EXPECT_DOUBLE_EQ(generated->hp, 1.33 * 250.0);
}

TEST(StageSettingsGenerator, AListThatCannotBePickedFromKeepsTheDefaultWithAnError) {
    StageSettings settings = MakeSettings();
    // Three kinds of unusable list: weights without a positive sum, weights without candidates,
    // and both lists empty. Each must log one error and leave its default, which for the length is
    // a factor of 1, hence 250 hp and a cap of 90.
    settings.StageLengthWeights = {0, 0, 0, 0};  // sums to zero
    settings.StartingGaps.clear();               // weights without candidates
    settings.SpeedCurves.clear();
    settings.SpeedCurveWeights.clear();  // nothing at all
    LogCapture log;
    const auto generated = settings.GetSubStageSettings(0, 2);
    ASSERT_NE(generated, nullptr);
    EXPECT_DOUBLE_EQ(generated->hp, 250.0);
    EXPECT_EQ(generated->speedCapEnemyCount, 90.0f);
    EXPECT_EQ(generated->minEnemyGapMultiplier, 0);
    EXPECT_EQ(generated->maxEnemyGapMultiplier, 0);
    EXPECT_TRUE(generated->speedCurve.keys.empty());
    EXPECT_EQ(log.GetErrors().size(), 3u);
}

}  // namespace
