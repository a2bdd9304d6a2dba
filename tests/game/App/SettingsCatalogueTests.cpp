// Every settings record: its constructor defaults, and a round trip through its stored form.

#include "Meta/Generation/Editor/StageSettings.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/CameraSettings.h"
#include "RemoteSettings/CapeSettings.h"
#include "RemoteSettings/DailyLoginSettings.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/EnemySpawnPresetSettings.h"
#include "RemoteSettings/EnergySettings.h"
#include "RemoteSettings/IapItemSettings.h"
#include "RemoteSettings/InterstitialSettings.h"
#include "RemoteSettings/ItemSettings.h"
#include "RemoteSettings/JourneySettings.h"
#include "RemoteSettings/ReviveSettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/StageDifficultySettings.h"
#include "RemoteSettings/StageVisualSettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "RemoteSettings/TalentSettings.h"
#include "RemoteSettings/TimedAttemptSettings.h"
#include "RemoteSettings/WeaponCategorySettings.h"
#include "engine/Core/Log.h"
#include "engine/Serialization/FieldCompare.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace Mirefold::Kavo2::RemoteSettings {
namespace {

using Meta::ResourceManager;
using ::Simulation::Mirefold::RemoteSettings::StageDifficultySettings;

/// The fixture asset of each record type; each sets every field away from its default.
template <class T>
const char* FixtureOf();
// Each use defines FixtureOf for one record type, and the neighbouring string literals are joined
// into a single path at compile time. The general template is declared without a body, so a type
// that is tested but has no line here fails to link instead of running without a fixture.
#define KAVO2_FIXTURE(Type, Path)            \
    template <>                              \
    const char* FixtureOf<Type>() {          \
        return "RemoteConfigSettings/" Path; \
    }
KAVO2_FIXTURE(StageSettings, "StageSettings")
KAVO2_FIXTURE(::SubStageSettings, "Stages/Stage_0_1")
KAVO2_FIXTURE(StageDifficultySettings, "StageDifficultySettings")
KAVO2_FIXTURE(EnemySettings, "Enemies/Boss")
KAVO2_FIXTURE(EnemySpawnPresetSettings, "Enemies/Presets/Basic")
KAVO2_FIXTURE(RuneSettings, "RuneSettings")
KAVO2_FIXTURE(ReviveSettings, "ReviveSettings")
KAVO2_FIXTURE(SkillSettings, "Skills/Fireball")
KAVO2_FIXTURE(CameraSettings, "CameraSettings")
KAVO2_FIXTURE(StageVisualSettings, "StageVisuals/Stage0VisualSettings")
KAVO2_FIXTURE(ItemSettings, "ItemSettings")
KAVO2_FIXTURE(CapeSettings, "Items/Capes/Cape_Rare_0")
KAVO2_FIXTURE(WeaponCategorySettings, "Items/Weapons/Spear")
KAVO2_FIXTURE(TalentSettings, "Features/TalentSettings")
KAVO2_FIXTURE(StatSettings, "StatSettings")
KAVO2_FIXTURE(EnergySettings, "EnergySettings")
KAVO2_FIXTURE(TimedAttemptSettings, "AdSettings/SummonAdSettings")
KAVO2_FIXTURE(InterstitialSettings, "AdSettings/Interstitial/DefaultInt")
KAVO2_FIXTURE(DailyLoginSettings, "Features/SubFeatures/DailyLoginSettings")
KAVO2_FIXTURE(JourneySettings, "JourneySettings")
KAVO2_FIXTURE(IapItemSettings, "Shop/InAppPurchasing/StarterPack")
#undef KAVO2_FIXTURE

template <class T>
class SettingsRecordRoundTrip : public ::testing::Test {
protected:
    // The engine is declared before the content, so it is built first and destroyed last, and the
    // fixture content lives entirely within the engine's lifetime.
    Engine::Engine _engine;
    Testing::FixtureContent _content;
};

using AllSettingsRecords =
    ::testing::Types<StageSettings, ::SubStageSettings, StageDifficultySettings, EnemySettings,
                     EnemySpawnPresetSettings, RuneSettings, ReviveSettings, SkillSettings, CameraSettings,
                     StageVisualSettings, ItemSettings, CapeSettings, WeaponCategorySettings, TalentSettings,
                     StatSettings, EnergySettings, TimedAttemptSettings, InterstitialSettings,
                     DailyLoginSettings, JourneySettings, IapItemSettings>;
// Instantiates the suite once for each type in the list. A new record type needs two entries to be
// covered: one in the list and one KAVO2_FIXTURE line.
TYPED_TEST_SUITE(SettingsRecordRoundTrip, AllSettingsRecords);

// Follows a record through load, save, load and save again. The first load must read every field,
// the second must give an equal record, and the second text must match the first.
TYPED_TEST(SettingsRecordRoundTrip, LoadsEveryFieldAndReadsBackEqualAfterSaving) {
    Engine::LogCapture log;
    const auto loaded = ResourceManager::LoadDirect<TypeParam>(FixtureOf<TypeParam>());
    ASSERT_NE(loaded, nullptr) << (log.GetLines().empty() ? "" : log.GetLines()[0].text);
    // Any logged line fails the test, not just an error. The message is evaluated only when the
    // expectation fails, and in that case there is a first line to read.
    EXPECT_TRUE(log.GetLines().empty()) << log.GetLines()[0].text;

    const TypeParam defaults{};
    // A field that equals its default would look correct even if loading had skipped it. So a
    // difference is the wanted result here: FirstDifferenceAt must find one for each field. A
    // StageSettings fixture with a baseHp of 100, for example, would fail, because 100 is also
    // what the constructor sets.
    Engine::Serialization::ForEachField<TypeParam>([&](const auto& field) {
        EXPECT_TRUE(Engine::Serialization::detail::FirstDifferenceAt(
            *loaded.*field.member, defaults.*field.member, std::string(field.name)))
            << "the fixture leaves '" << field.name << "' at its default, so its reading is not shown";
    });

    const std::string saved = ResourceManager::Serialize(*loaded);
    const auto back = ResourceManager::Deserialize<TypeParam>(saved);
    ASSERT_NE(back, nullptr);
    // Here the meaning is the opposite of the loop above: no difference may be found between the
    // record and its copy.
    EXPECT_EQ(Engine::Serialization::FirstDifference(*loaded, *back), std::nullopt) << saved;
    // Saving the copy must give the same text again, which also catches a form that changes with
    // each save although the fields compare equal.
    EXPECT_EQ(ResourceManager::Serialize(*back), saved);
}

TEST(SettingsRecords, AFreshSubStageHasItsConstructorDefaults) {
    const SubStageSettings stage;
    EXPECT_EQ(stage.subStage, 0);
    EXPECT_FLOAT_EQ(stage.enemyGapDistance, 1.0f);
    EXPECT_FLOAT_EQ(stage.minEnemySpeed, 3.0f);
    EXPECT_FLOAT_EQ(stage.maxEnemySpeed, 0.0f);
    EXPECT_FLOAT_EQ(stage.speedCapEnemyCount, 100.0f);
    EXPECT_DOUBLE_EQ(stage.hp, 100.0);
    EXPECT_TRUE(stage.leftEnemyOverrides.empty());
    EXPECT_TRUE(stage.rightEnemyOverrides.empty());
    EXPECT_EQ(stage.boss, nullptr);
    EXPECT_EQ(stage.spawnPreset, nullptr);
    // Follows from subStage being 0, the number that stands for the trial.
    EXPECT_TRUE(stage.IsTrial());
}

TEST(SettingsRecords, FreshRecordsHaveTheirConstructorDefaults) {
    const StageSettings stage;
    EXPECT_DOUBLE_EQ(stage.baseHp, 100.0);
    EXPECT_EQ(stage.baseSpeedCapEnemyCount, 100);
    EXPECT_FLOAT_EQ(stage.maxEnemySpeed, 7.0f);
    EXPECT_EQ(StageSettings::Path, "Assets/Settings/Resources/RemoteConfigSettings/Stages");

    const EnemySettings enemy;
    EXPECT_FALSE(enemy.boss);
    EXPECT_EQ(enemy.weaponCategory, Enums::WeaponCategory::Fist);
    // The default colour has an alpha of 0 too, so a record that leaves the colour out holds
    // transparent black, not opaque black.
    EXPECT_EQ(enemy.color, (Engine::Color{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(enemy.scale, 1.0f);

    EXPECT_EQ(ReviveSettings{}.reviveCount, 1);
    EXPECT_EQ(TalentSettings{}.cost, 500);
    // Two colours of one record start differently, the ambient one as opaque white and the fog as
    // all zeros, so they cannot share one default.
    EXPECT_EQ(StageVisualSettings{}.ambientColor, (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(StageVisualSettings{}.fogColor, (Engine::Color{0, 0, 0, 0}));
}

TEST(SettingsRecords, ARewardReadFromSettingsIsNeverABonus) {
    Engine::Engine engine;
    Testing::FixtureContent content;
    // The stored text asks for a bonus outright. The id and amount beside it do arrive, which
    // shows that the entry was read and only Bonus was passed over.
    const auto pack = ResourceManager::Deserialize<IapItemSettings>(
        R"({"rewards": [{"id": "CURRENCY_GEM", "amount": 5, "Bonus": true}]})");
    ASSERT_EQ(pack->rewards.size(), 1u);
    EXPECT_EQ(pack->rewards[0]->id, "CURRENCY_GEM");
    EXPECT_DOUBLE_EQ(pack->rewards[0]->amount, 5.0);
    EXPECT_FALSE(pack->rewards[0]->Bonus);
    EXPECT_EQ(ResourceManager::Serialize(*pack).find("Bonus"), std::string::npos) << "Bonus is never written";
}

TEST(SettingsRecords, ADictionaryKeepsTheFirstOfTwoEqualKeys) {
    Engine::Engine engine;
    Testing::FixtureContent content;
    Engine::LogCapture log;
    // The key is stored as the string "3" and becomes the number 3 in the map. The second pair
    // with that key is dropped and logged, and the rest of the record still loads.
    const auto stage = ResourceManager::Deserialize<SubStageSettings>(R"({"leftEnemyOverrides": {"pairs": [
        {"key": "3", "value": "RemoteConfigSettings/Enemies/Plain"},
        {"key": "3", "value": "RemoteConfigSettings/Enemies/Boss"}]}})");
    ASSERT_EQ(stage->leftEnemyOverrides.size(), 1u);
    // Compares references, not contents: the map must hold the very record that Load returns for
    // this path, so both have to come from the same shared asset.
    EXPECT_EQ(stage->leftEnemyOverrides.at(3),
              ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Plain"));
    // One duplicate gives exactly one logged exception. It is caught during loading and never
    // reaches the caller.
    EXPECT_EQ(log.Count("Exception in OnAfterDeserialize: "), 1);
}

}  // namespace
}  // namespace Mirefold::Kavo2::RemoteSettings
