/*
 * Checks how texts from a remote configuration overwrite the settings records that ResourceManager
 * holds in memory. FakeRemoteConfig plays the service: a test builds a RemoteConfigManager on it,
 * delivers texts with Arrive or lets time pass with Tick, and then reads the records through
 * ResourceManager. The manager reports itself initialized once start-up may go on, whether texts
 * were applied, no source exists or the wait ran out. The shipped values to compare against come
 * from the fixture content.
 */
#include "Meta/RemoteConfigManager.h"
#include "Meta/ResourceManager.h"
#include "RemoteSettings/EnemySettings.h"
#include "RemoteSettings/RuneSettings.h"
#include "RemoteSettings/SkillSettings.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/SubStageSettings.h"
#include "Structs/Enums/Stat.h"
#include "TestNames.h"
#include "engine/Core/Log.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

using Enums::Stat;
using RemoteSettings::EnemySettings;
using RemoteSettings::SkillSettings;
using RemoteSettings::StatSettings;

/// A remote configuration the test delivers by hand.
class FakeRemoteConfig final : public Engine::RemoteConfigService {
public:
    bool hasSource = true;
    bool ready = false;
    // Maps a record's name, such as StatSettings or Fireball, to its JSON text. The transparent
    // comparison lets GetString search with a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;

    // The texts and the ready flag are set before any listener runs, so a listener that reads the
    // values at once gets the new ones.
    void Arrive(std::map<std::string, std::string, std::less<>> texts) {
        values = std::move(texts);
        ready = true;
        // Loops over a copy, so a listener may add or remove listeners during the call without
        // invalidating the loop.
        for (const auto& [id, listener] : std::vector(_listeners)) {
            listener();
        }
    }
    std::size_t ListenerCount() const { return _listeners.size(); }

    bool IsRemoteConfigReady() const override { return ready; }
    bool HasRemoteConfigSource() const override { return hasSource; }
    int AddUpdateListener(UpdateListener listener) override {
        // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
        // listener.
        _listeners.emplace_back(++_nextId, std::move(listener));
        return _nextId;
    }
    void RemoveUpdateListener(int id) override {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const auto found = values.find(key);
        // Until the configuration is ready the default is returned, even for a key that is already
        // in the map.
        return ready && found != values.end() ? found->second : std::string(defaultValue);
    }

private:
    std::vector<std::pair<int, UpdateListener>> _listeners;
    int _nextId = 0;
};

const char* const StatsPath = "RemoteConfigSettings/StatSettings";

// The service is a fixture member, so it outlives the manager each test creates as a local, which
// still has to remove its listener when destroyed.
class RemoteConfigManagerTests : public ::testing::Test {
protected:
    Engine::Engine _engine;
    Testing::FixtureContent _content;
    FakeRemoteConfig _service;
};

TEST_F(RemoteConfigManagerTests, OverwritesOnlyTheNamedFieldsAndEveryLookupSeesThem) {
    // Loaded before the texts arrive and held throughout: the override must change this very
    // object, so that pointers taken earlier see the new values too.
    const auto cached = ResourceManager::Load<StatSettings>(StatsPath);
    ASSERT_NE(cached, nullptr);
    RemoteConfigManager manager(_service);
    EXPECT_FALSE(manager.IsInitialized());
    _service.Arrive({{"StatSettings", R"({"baseStats": {"pairs": [{"key": "Range", "value": 2.5}]}})"},
                     {"Fireball", R"({"powerMultiplier": 9, "buffs": {"pairs": []}})"}});
    ASSERT_TRUE(manager.IsInitialized());

    EXPECT_DOUBLE_EQ(cached->basePower, 12.5) << "a field the text does not name keeps its shipped value";
    EXPECT_EQ(cached->baseStats.size(), 1u) << "a dictionary is replaced as a whole by its pairs";
    EXPECT_FLOAT_EQ(cached->baseStats.at(Stat::Range), 2.5f);
    EXPECT_EQ(ResourceManager::Load<StatSettings>(StatsPath), cached);
    EXPECT_EQ(ResourceManager::LoadDirect<StatSettings>(StatsPath), cached);

    // Fireball was not looked up by this test before the texts arrived, yet the first lookup
    // already gives the overridden record. Its text does not name fillRequirement, which stays at
    // 20.
    const auto skill = ResourceManager::LoadDirect<SkillSettings>("RemoteConfigSettings/Skills/Fireball");
    ASSERT_NE(skill, nullptr);
    EXPECT_FLOAT_EQ(skill->powerMultiplier, 9.0f);
    EXPECT_TRUE(skill->buffs.empty());
    EXPECT_EQ(skill->fillRequirement, 20);
}

TEST_F(RemoteConfigManagerTests, AReadyConfigurationIsAppliedAtConstruction) {
    // Arrive is not called here, so the listener never fires and the constructor itself has to
    // apply the texts.
    _service.ready = true;
    _service.values = {{"StatSettings", R"({"basePower": 99})"}};
    RemoteConfigManager manager(_service);
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 99.0);
}

TEST_F(RemoteConfigManagerTests, AReferenceIsOverwrittenByPath) {
    RemoteConfigManager manager(_service);
    // References are written as paths, and the text key "2" becomes the integer key 2. The pairs
    // replace the shipped dictionary, so one entry is left.
    _service.Arrive({{"Stage_0_1", R"({"boss": "RemoteConfigSettings/Enemies/Plain", "leftEnemyOverrides":
                        {"pairs": [{"key": "2", "value": "RemoteConfigSettings/Enemies/Boss"}]}})"}});
    const auto stage = ResourceManager::LoadDirect<SubStageSettings>("RemoteConfigSettings/Stages/Stage_0_1");
    // Compares pointers: the path must lead to the shared record, not to a copy with equal values.
    EXPECT_EQ(stage->boss, ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Plain"));
    EXPECT_EQ(stage->leftEnemyOverrides.size(), 1u);
    EXPECT_EQ(stage->leftEnemyOverrides.at(2),
              ResourceManager::Load<EnemySettings>("RemoteConfigSettings/Enemies/Boss"));
    EXPECT_DOUBLE_EQ(stage->hp, 250.0);
}

struct BadOverride {
    std::string text;
    // Must occur in the logged error, and also gives the case its test name.
    const char* reason;
};

class RemoteConfigManagerBadText : public RemoteConfigManagerTests,
                                   public ::testing::WithParamInterface<BadOverride> {};

TEST_P(RemoteConfigManagerBadText, IsLoggedAndLeavesThatRecordAsShippedWhileOthersApply) {
    const auto stats = ResourceManager::Load<StatSettings>(StatsPath);
    // Has to exist before Arrive, which is when the faulty text is read and the error logged.
    Engine::LogCapture log;
    RemoteConfigManager manager(_service);
    // The valid rune text travels in the same delivery, to show that one rejected text does not
    // stop the rest.
    _service.Arrive({{"StatSettings", GetParam().text}, {"RuneSettings", R"({"cooldown": 30})"}});
    EXPECT_TRUE(manager.IsInitialized());

    // The shipped record has a basePower of 12.5 and two base stats, with Hp at 3; none of it may
    // change, even when part of the text was valid.
    EXPECT_DOUBLE_EQ(stats->basePower, 12.5);
    EXPECT_EQ(stats->baseStats.size(), 2u);
    EXPECT_FLOAT_EQ(stats->baseStats.at(Stat::Hp), 3.0f);
    const std::vector<std::string> errors = log.GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'StatSettings'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];

    EXPECT_FLOAT_EQ(
        ResourceManager::Load<RemoteSettings::RuneSettings>("RemoteConfigSettings/RuneSettings")->cooldown,
        30.0f)
        << "the other overrides still apply";
}

// The cases run from text that is not JSON, through the wrong overall shape, to single fields of
// the wrong type. 1e400 is valid JSON but beyond the range of a double. The 100000 nested brackets
// must be stopped by a depth limit, as a parser recursing once per level could exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigManagerBadText,
    ::testing::Values(BadOverride{R"({"basePower": 40, )", "not valid JSON"},
                      BadOverride{R"([1, 2])", "expected a JSON object"},
                      BadOverride{R"({"basePower": "forty"})", "field 'basePower'"},
                      // The first field fits; the record still keeps all its shipped values.
                      BadOverride{
                          R"({"basePower": 40, "baseStats": {"pairs": [{"key": "Hp", "value": true}]}})",
                          "field 'baseStats.pairs[0].value'"},
                      BadOverride{R"({"baseStats": {"Hp": 3}})", "field 'baseStats'"},
                      BadOverride{R"({"basePower": 1e400})", "number overflow"},
                      BadOverride{std::string(100000, '[') + std::string(100000, ']'), "nested deeper"}),
    TestNames::Field<&BadOverride::reason>);

// Enum keys are matched by case, so "hp" fails and only its pair is dropped, while "Hp" still
// applies. A bad value, by contrast, rejects the whole text.
TEST_F(RemoteConfigManagerTests, AKeyThatParsesBadlyInADictionaryIsLoggedAndSkipped) {
    Engine::LogCapture log;
    RemoteConfigManager manager(_service);
    _service.Arrive(
        {{"StatSettings",
          R"({"baseStats": {"pairs": [{"key": "hp", "value": 1}, {"key": "Hp", "value": 2}]}})"}});
    const auto stats = ResourceManager::Load<StatSettings>(StatsPath);
    EXPECT_EQ(stats->baseStats.size(), 1u);
    EXPECT_FLOAT_EQ(stats->baseStats.at(Stat::Hp), 2.0f);
    EXPECT_EQ(log.Count("Failed to parse enum value from string: hp"), 1);
}

TEST_F(RemoteConfigManagerTests, OverridesApplyOncePerLaunch) {
    RemoteConfigManager manager(_service);
    _service.Arrive({{"StatSettings", R"({"basePower": 20})"}});
    // The second delivery changes nothing, so the value stays at 20, not 30.
    _service.Arrive({{"StatSettings", R"({"basePower": 30})"}});
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 20.0);
}

TEST_F(RemoteConfigManagerTests, WithNoSourceStartUpGoesOnAtOnceWithTheShippedSettings) {
    _service.hasSource = false;
    RemoteConfigManager manager(_service);
    // No Tick or Arrive is needed: without a source the constructor already lets start-up go on.
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 12.5);
}

TEST_F(RemoteConfigManagerTests, AConfigurationThatNeverArrivesStopsHoldingStartUpAfterTheLimit) {
    RemoteConfigManager manager(_service);
    // The ticks add up: 2.5 seconds still wait, and the 0.5 after that brings the total to 3.0 and
    // ends the wait.
    manager.Tick(1.0f);
    manager.Tick(1.5f);
    EXPECT_FALSE(manager.IsInitialized());
    manager.Tick(0.5f);
    EXPECT_TRUE(manager.IsInitialized());

    _service.Arrive({{"StatSettings", R"({"basePower": 77})"}});
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 12.5)
        << "a configuration arriving after start-up went on is ignored";
}

TEST_F(RemoteConfigManagerTests, AConfigurationArrivingWithinTheLimitIsApplied) {
    RemoteConfigManager manager(_service);
    // Just under the limit of 3 seconds, so the manager is still waiting when the texts come.
    manager.Tick(2.9f);
    _service.Arrive({{"StatSettings", R"({"basePower": 50})"}});
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 50.0);
}

TEST_F(RemoteConfigManagerTests, TheManagerStopsListeningWhenItIsDestroyed) {
    {
        // The inner block ends the manager's life while the service lives on. A listener left
        // behind would make the Arrive below call into a destroyed object.
        RemoteConfigManager manager(_service);
        EXPECT_EQ(_service.ListenerCount(), 1u);
    }
    EXPECT_EQ(_service.ListenerCount(), 0u);
    _service.Arrive({{"StatSettings", R"({"basePower": 1})"}});
    EXPECT_DOUBLE_EQ(ResourceManager::Load<StatSettings>(StatsPath)->basePower, 12.5);
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
