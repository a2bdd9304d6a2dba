// Saves that players already have must keep loading: a save file written by the game, and the
// records the game read from it when it was written, field by field.

#include "App/Boot.h"
#include "Meta/ResourceManager.h"
#include "Meta/Savables/SavedRecords.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/ObserverService.h"
#include "RemoteSettings/RecordJson.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Serialization/FieldCompare.h"
#include "engine/Serialization/Json.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Mirefold::Kavo2::Meta {
namespace {

namespace fs = std::filesystem;
using namespace Savables;
using Json = nlohmann::json;

/// tests/fixtures/saves/played: a new player's first two bot runs, twelve runs of the balancing
/// tool on that save, and one more bot run; `loaded_records.json` holds the keys in table order and
/// every record as the game had it right after loading that file with the shipped content and the
/// clock at 2026-12-25 22:00.
/// The records of the game that the played save's build did not have yet, in loading order.
const std::vector<std::string> AddedSince{"v1_Mirefold.Kavo2.Meta.Savables.StatisticsData"};

fs::path PlayedSaveFolder() {
    return fs::path(KAVO2_SOURCE_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "saves" / "played";
}

class StoredSaveTest : public ::testing::Test {
protected:
    StoredSaveTest() {
        Engine::Log::SetConsoleEnabled(false);
        App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        Engine::SceneObject::Create("Services").AddComponent<ObserverSystem::ObserverService>();
        ServerTime::SetClock([] { return Testing::At(2026, 12, 25, 22); });
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataFolder = fs::temp_directory_path() / ("kavo2_stored_save_" + std::string(test->name()));
        fs::remove_all(dataFolder);
        fs::create_directories(dataFolder);
        fs::copy_file(PlayedSaveFolder() / "kavo2_save_v1.json", dataFolder / "kavo2_save_v1.json");
        expected = Json::parse(Testing::ReadText(PlayedSaveFolder() / "loaded_records.json"));
    }
    ~StoredSaveTest() override {
        ServerTime::SetClock({});
        fs::remove_all(dataFolder);
        Engine::Log::SetConsoleEnabled(true);
    }

    /// The loaded record of `T` against the one the game read from the same file.
    template <class T>
    void ExpectAsReadBefore() {
        const std::string key(SaveLoadManager::GetPrefix<T>());
        SCOPED_TRACE(key);
        const T* loaded = SaveLoadManager::GetSavable<T>();
        ASSERT_NE(loaded, nullptr);
        T before;  // a record added since that build loads as a new one
        if (expected["records"].contains(key)) {
            Engine::Serialization::ReadContext context;
            Engine::Serialization::ReadRecord(expected["records"][key], before, context);
        } else {
            EXPECT_NE(std::find(AddedSince.begin(), AddedSince.end(), key), AddedSince.end())
                << "missing from that build's save";
        }
        EXPECT_EQ(Engine::Serialization::FirstDifference(before, *loaded), std::nullopt);
    }

    Engine::Engine engine{{.rethrowExceptions = true}};
    fs::path dataFolder;
    Json expected;
};

TEST_F(StoredSaveTest, APlayedSaveOfAnEarlierBuildLoadsIntoTheRecordsItLoadedIntoThen) {
    const std::string stored = Testing::ReadText(dataFolder / "kavo2_save_v1.json");
    Engine::LogCapture log;

    SaveLoadManager::Initialize(dataFolder);

    EXPECT_TRUE(log.GetErrors().empty()) << log.GetErrors().front();
    std::vector<std::string> keys = expected["keys"].get<std::vector<std::string>>();
    keys.insert(keys.end(), AddedSince.begin(), AddedSince.end());
    EXPECT_EQ(SaveLoadManager::GetKeys(), keys);
    SavedRecords::ForEach([this](auto record) { ExpectAsReadBefore<typename decltype(record)::type>(); });
    EXPECT_EQ(expected["records"].size() + AddedSince.size(), SavedRecords::Count);
    EXPECT_EQ(Testing::ReadText(dataFolder / "kavo2_save_v1.json"), stored) << "loading writes nothing";
}

TEST_F(StoredSaveTest, ThePlayedSaveHoldsTheProgressItWasPlayedTo) {
    SaveLoadManager::Initialize(dataFolder);

    // A guard on the fixture itself: records with stored values, not first-load defaults.
    EXPECT_EQ(SaveLoadManager::GetSavable<StageData>()->GetCurrentStageId(), "Stage_1_7");
    EXPECT_EQ(SaveLoadManager::GetSavable<EconomyData>()->GetBalance("CURRENCY_GOLD"), 3600);
    EXPECT_EQ(SaveLoadManager::GetSavable<ItemData>()->GetItemLevel("ITEM_HAT_COMMON_4"), 6);
    EXPECT_TRUE(SaveLoadManager::GetSavable<TutorialData>()->IsCompleted(Enums::TutorialType::Jumper));
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
