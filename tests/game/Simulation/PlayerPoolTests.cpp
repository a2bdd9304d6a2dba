/*
 * Runs groups of simulated players through PlayerPool and compares their run records. The fixture
 * holds an engine context with the feature content, from which the players' contexts start, and a
 * folder for their saves; Simulate fills in the settings and starts a group. The tests show that a
 * player's records depend on the seed and the player's number, but not on thread count or group
 * size, and that the caller's own context stays untouched. One test works without the fixture, to
 * call the pool from a thread that has no context.
 */
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "Simulation/PlayerPool.h"
#include "engine/Core/Engine.h"
#include "game/Meta/FeatureTestContent.h"
#include "game/Meta/MetaTestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mirefold::Kavo2::Simulation::PlayerPool;
using Mirefold::Kavo2::Simulation::RunRecord;

/// Players simulated over the shared feature content, which this test's engine context holds (the
/// players' contexts start from it), their saves in a throw-away folder.
class PlayerPoolTest : public ::testing::Test {
protected:
    PlayerPoolTest() {
        Mirefold::Kavo2::Testing::WriteFeatureContent(content);
        // The test's name is part of the folder name, so tests running at the same time in
        // separate processes do not share saves.
        root = std::filesystem::temp_directory_path() /
               ("kavo2_pool_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left.
        std::filesystem::remove_all(root);
    }
    ~PlayerPoolTest() override { std::filesystem::remove_all(root); }

    PlayerPool::Result Simulate(int players, int threads, std::uint64_t seed, int runs = 25) const {
        PlayerPool::Settings settings;
        settings.players = players;
        settings.threads = threads;
        settings.runs = runs;
        settings.seed = seed;
        settings.dataRoot = root;
        return PlayerPool::Run(settings);
    }

    static bool SameRuns(const std::vector<RunRecord>& a, const std::vector<RunRecord>& b) { return a == b; }

    // Declared before the content, so the engine is built first and destroyed last; the
    // constructor body needs both when it writes the content.
    Mirefold::Engine::Engine engine;
    Mirefold::Kavo2::Testing::TemporaryContent content;
    std::filesystem::path root;
};

TEST_F(PlayerPoolTest, EveryPlayerPlaysEveryRunInItsOwnFolder) {
    const auto result = Simulate(3, 2, 7);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.players.size(), 3u);
    for (int player = 0; player < 3; ++player) {
        const auto& runs = result.players[static_cast<std::size_t>(player)];
        ASSERT_EQ(runs.size(), 25u);
        for (int run = 0; run < 25; ++run) {
            // Players are numbered from 0 and runs from 1.
            EXPECT_EQ(runs[static_cast<std::size_t>(run)].player, player);
            EXPECT_EQ(runs[static_cast<std::size_t>(run)].run, run + 1);
        }
        // One talent draw per run: 25 after 25 runs.
        EXPECT_EQ(runs.back().talentDraws, 25);
        EXPECT_GT(runs.back().cumulativeStage, 1);
        // Each player's end state is kept as a save of its own.
        EXPECT_TRUE(
            std::filesystem::exists(PlayerPool::GetPlayerFolder(root, player) / "kavo2_save_v1.json"));
    }
}

TEST_F(PlayerPoolTest, TheFiguresDoNotDependOnHowManyWorkersRunAtOnce) {
    // Several seeds are tried because a dependence on scheduling might not show with just one.
    for (const std::uint64_t seed : {1u, 3u, 11u, 42u}) {
        const auto one = Simulate(6, 1, seed);
        ASSERT_TRUE(one.error.empty()) << one.error;
        // Six players on 2, 4 and 8 threads cover players sharing a worker as well as more workers
        // than players.
        for (const int threads : {2, 4, 8}) {
            const auto many = Simulate(6, threads, seed);
            ASSERT_TRUE(many.error.empty()) << many.error;
            ASSERT_EQ(one.players.size(), many.players.size());
            for (std::size_t player = 0; player < one.players.size(); ++player) {
                // Whole records are compared for exact equality, floating-point fields included,
                // so results must match to the last bit.
                EXPECT_TRUE(SameRuns(one.players[player], many.players[player]))
                    << "seed " << seed << ", " << threads << " threads, player " << player;
            }
        }
    }
}

TEST_F(PlayerPoolTest, APlayerDependsOnlyOnTheSeedAndItsNumber) {
    const auto small = Simulate(2, 2, 42);
    const auto large = Simulate(5, 3, 42);
    const auto other = Simulate(2, 2, 43);
    ASSERT_TRUE(small.error.empty() && large.error.empty() && other.error.empty());
    // Player 1 has the same records in a group of two and a group of five.
    EXPECT_TRUE(SameRuns(small.players[1], large.players[1]));
    // Players of one group and groups of different seeds draw different summons.
    EXPECT_FALSE(SameRuns(small.players[0], small.players[1]));
    EXPECT_FALSE(SameRuns(small.players[0], other.players[0]));
}

TEST_F(PlayerPoolTest, PlayersPlayInContextsOfTheirOwnAndLeaveTheCallersAsItWas) {
    const auto result = Simulate(3, 3, 7, 5);
    ASSERT_TRUE(result.error.empty()) << result.error;
    // The simulation needs saves and an observer bus, but it must set them up in the players'
    // contexts. Anything found here would have leaked into the caller's.
    EXPECT_FALSE(Mirefold::Kavo2::Meta::SaveLoadManager::IsInitialized()) << "no save loaded here";
    EXPECT_TRUE(Mirefold::Kavo2::Meta::SaveLoadManager::GetKeys().empty());
    EXPECT_FALSE(Mirefold::ObserverSystem::ObserverService::instance) << "no bus made here";
}

TEST(PlayerPoolOnAThreadWithoutAContext, PlaysOneThreadsGroupOnThatThreadWithTheSameFigures) {
    // Both outlive the engine in the block below: the snapshot is what the pool starts from once
    // no context is left, and the content stays until the test ends.
    std::shared_ptr<const Mirefold::Kavo2::Meta::ResourceManager::Snapshot> start;
    std::unique_ptr<Mirefold::Kavo2::Testing::TemporaryContent> content;
    {
        Mirefold::Engine::Engine engine;
        content = std::make_unique<Mirefold::Kavo2::Testing::TemporaryContent>();
        Mirefold::Kavo2::Testing::WriteFeatureContent(*content);
        // Must be taken while the engine is alive, since the resources belong to its context.
        start = Mirefold::Kavo2::Meta::ResourceManager::TakeSnapshot();
    }
    const auto root = std::filesystem::temp_directory_path() / "kavo2_pool_without_a_context";
    PlayerPool::Settings settings;
    settings.players = 3;
    settings.runs = 15;
    settings.seed = 42;
    settings.dataRoot = root;
    // With one thread the players run on the calling thread, so a context left behind would be
    // visible to the check after the call.
    settings.threads = 1;
    const auto here = PlayerPool::Run(settings, *start);
    EXPECT_EQ(Mirefold::Engine::Engine::TryCurrent(), nullptr) << "each player's context ended with it";
    // The second group uses the same folder as the first, so equal figures also require that
    // players start afresh and do not go on from the saves already there.
    settings.threads = 3;
    const auto threads = PlayerPool::Run(settings, *start);
    ASSERT_TRUE(here.error.empty() && threads.error.empty()) << here.error << threads.error;
    for (std::size_t player = 0; player < 3; ++player) {
        ASSERT_EQ(here.players[player].size(), 15u);
        EXPECT_TRUE(here.players[player] == threads.players[player]) << "player " << player;
    }
    std::filesystem::remove_all(root);
}

TEST_F(PlayerPoolTest, ADamagedStartSaveFailsTheGroupWithItsReason) {
    // The fixture's constructor removed this folder, so it has to exist again before the save is
    // written.
    std::filesystem::create_directories(root);
    const auto save = root / "damaged.json";
    // The text breaks off inside an array and is not complete JSON.
    Mirefold::Kavo2::Testing::WriteText(save, "{\"v1_Mirefold.Kavo2.Meta.Savables.StageData\": [1, 2");
    PlayerPool::Settings settings;
    settings.players = 3;
    settings.threads = 2;
    settings.runs = 5;
    settings.dataRoot = root;
    settings.startSave = save;
    const auto result = PlayerPool::Run(settings);
    EXPECT_NE(result.error.find("damaged"), std::string::npos) << result.error;
}

}  // namespace
