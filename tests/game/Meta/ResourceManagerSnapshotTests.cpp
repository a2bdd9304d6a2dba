// A resource cache handed to contexts on other threads: what they share and what stays their own.

#include "Meta/ResourceManager.h"
#include "RemoteSettings/StatSettings.h"
#include "RemoteSettings/TalentSettings.h"
#include "engine/Core/Engine.h"
#include "game/Meta/ContentFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace Mirefold::Kavo2::Meta {
namespace {

using RemoteSettings::StatSettings;
using RemoteSettings::TalentSettings;

constexpr const char* SnapshotStatsPath = "RemoteConfigSettings/StatSettings";
constexpr const char* TalentsPath = "RemoteConfigSettings/Features/TalentSettings";

// Each context has its own Engine on its own thread. The snapshot hands over loaded records,
// record types and the content root; whatever is loaded afterwards belongs to the context that
// loaded it.
TEST(ResourceManagerSnapshot, AContextOnAnotherThreadStartsWithTheSettingsAsTheyStoodAndLoadsOnItsOwn) {
    Engine::Engine engine;
    Testing::TemporaryContent content;
    content.Write(SnapshotStatsPath, R"({"$type": "StatSettings", "basePower": 4})");
    // Deliberately not loaded before the snapshot, so the other thread has to read this file
    // itself.
    content.Write(TalentsPath, R"({"$type": "TalentSettings", "cost": 500})");
    const auto stats = ResourceManager::Load<StatSettings>(SnapshotStatsPath);
    // Comes before the snapshot, so the shared record holds 12 and not the 4 in the file.
    ASSERT_TRUE(ResourceManager::Overwrite(SnapshotStatsPath, R"({"basePower": 12})").applied);
    const auto snapshot = ResourceManager::TakeSnapshot();

    std::shared_ptr<StatSettings> statsThere;
    std::shared_ptr<TalentSettings> talentsThere;
    std::filesystem::path rootThere;
    // The thread is joined before the results are read, so the locals captured by reference need
    // no lock.
    std::thread([&] {
        Engine::Engine other;
        // Must precede the loads, which depend on the root and the record types it brings.
        ResourceManager::StartFrom(*snapshot);
        statsThere = ResourceManager::Load<StatSettings>(SnapshotStatsPath);
        talentsThere = ResourceManager::Load<TalentSettings>(TalentsPath);
        rootThere = ResourceManager::GetContentRoot();
    }).join();

    EXPECT_EQ(statsThere, stats) << "the records loaded before are shared, overrides and all";
    EXPECT_DOUBLE_EQ(statsThere->basePower, 12);
    EXPECT_EQ(rootThere, content.GetRoot());
    ASSERT_NE(talentsThere, nullptr) << "the record types came along";
    // Loading the same path here reads the file again and gives a second object.
    EXPECT_NE(ResourceManager::Load<TalentSettings>(TalentsPath), talentsThere)
        << "a record first loaded there is that context's own";
}

}  // namespace
}  // namespace Mirefold::Kavo2::Meta
