// The save file of a long-played game: SaveAllDirty with every record dirty (without the disk
// flush, which measures the disk rather than the game), and the load at start-up.

#include "App/Boot.h"
#include "Meta/Savables/SavedRecords.h"
#include "Meta/SaveLoadManager.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Serialization/Json.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Mirefold::Kavo2::Meta;
using namespace Mirefold::Kavo2::Meta::Savables;
using Json = nlohmann::json;

// 480 items owned with levels, 600 stage attempt entries, every other record filled.
Json LongPlayedSave() {
    Json balances = {{"CURRENCY_GOLD", 98765432.5}, {"CURRENCY_GEM", 4321}, {"CURRENCY_ENERGY", 40}};
    Json levels = Json::object();
    const char* slots[] = {"WEAPON", "HAT", "ACCESSORY", "CAPE"};
    const char* rarities[] = {"COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "ARTIFACT"};
    for (const char* slot : slots) {
        for (const char* rarity : rarities) {
            for (int i = 0; i < 20; ++i) {
                // The two equipped items written further down, ITEM_WEAPON_EPIC_3 and
                // ITEM_CAPE_RARE_1, are ids built by this line. Changing the pattern or the lists
                // above means changing those too, or the save equips items it does not own.
                const std::string id = std::string("ITEM_") + slot + "_" + rarity + "_" + std::to_string(i);
                balances[id] = 1 + i % 7;
                // Multiplying by 13 spreads the levels over 1 to 50 instead of counting up with i:
                // i = 3 gives 1 + 39 = 40, and i = 4 gives 1 + 52 % 50 = 3.
                levels[id] = 1 + (i * 13) % 50;
            }
        }
    }
    Json attempts = Json::object();
    for (int stage = 0; stage < 60; ++stage) {
        for (int sub = 0; sub < 10; ++sub)
            attempts["Stage_" + std::to_string(stage) + "_" + std::to_string(sub)] = 1 + sub;
    }
    const Json daily = {{"_lastResetDate", "2026-03-02T00:00:00"},
                        {"_currentAttempt", 1},
                        {"_lastAttemptTime", "2026-03-01T09:15:30.5"}};
    Json save;
    save[std::string(EconomyData::SaveKey)] = {{"_balanceDictionary", balances}};
    // A braced list becomes a JSON object only when each of its elements is a pair that starts
    // with a string, hence the double braces even around a single field.
    save[std::string(ItemData::SaveKey)] = {
        {"_itemLevels", levels},
        {"_equippedItems", {{"Weapon", "ITEM_WEAPON_EPIC_3"}, {"Cape", "ITEM_CAPE_RARE_1"}}}};
    save[std::string(SummonData::SaveKey)] = {
        {"_totalItemCount", {{"Weapon", 400}, {"Hat", 120}, {"Accessory", 90}}},
        {"_adCount", {{"Weapon", 30}}},
        {"_dailyAdAttempts", {{"Weapon", daily}, {"Hat", daily}, {"Accessory", daily}}}};
    save[std::string(AdData::SaveKey)] = {
        {"_rewardedAdDataDict",
         {{"Energy", {{"_currentAttempts", 2}, {"_lastAttemptGainTime", "2026-03-01T11:00:00"}}},
          {"Revive", {{"_currentAttempts", 3}, {"_lastAttemptGainTime", "2026-03-01T11:00:00"}}}}},
        {"_interstitialDataDict", {{"Endgame", {{"_currentCount", 3}}}}}};
    save[std::string(TalentData::SaveKey)] = {{"_statLevels", {{"CritChance", 4}, {"PowerMultiplier", 12}}},
                                              {"_upgradeCount", 250},
                                              {"_dailyAttempt", daily}};
    save[std::string(DailyLoginData::SaveKey)] = {
        {"_currentDay", 3}, {"_currentWeek", 9}, {"_lastClaimTime", "2026-02-28T20:00:00"}};
    save[std::string(SettingsData::SaveKey)] = {
        {"_musicMuted", true}, {"_soundMuted", false}, {"_hapticDisabled", false}};
    save[std::string(StageData::SaveKey)] = {
        {"_currentStage", 60}, {"_currentSubStage", 3}, {"_attempts", attempts}};
    save[std::string(EnergyData::SaveKey)] = {{"_lastEnergyGainTime", "2026-03-01T11:55:00"}};
    // Three plain strings are not pairs, so this inner list becomes a JSON array.
    save[std::string(TutorialData::SaveKey)] = {{"_completedTutorials", {"Initial", "Jumper", "Tank"}}};
    save[std::string(JourneyData::SaveKey)] = {
        {"_currentObjective", {{"_currentProgress", 5}, {"_currentStep", 1}, {"_rewardCollected", false}}},
        {"_currentStep", 40}};
    return save;
}

class SaveFixture {
public:
    // The engine member is already built when this body runs, so services and records have a
    // context to live in. The save is written before Initialize gets the folder, so the manager
    // starts on a filled file.
    SaveFixture() {
        Mirefold::Engine::Log::SetConsoleEnabled(false);
        Mirefold::Kavo2::App::Boot::PrepareResources(KAVO2_SOURCE_CONTENT_DIR);
        folder = fs::temp_directory_path() / "kavo2_save_bench";
        // The folder name is fixed, so files left by an interrupted run are cleared first. A
        // folder that does not exist is not an error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the whole text has left its
        // buffer before Initialize reads the folder.
        std::ofstream(folder / "kavo2_save_v1.json") << LongPlayedSave().dump(2);
        Mirefold::Engine::SceneObject::Create("Services")
            .AddComponent<Mirefold::ObserverSystem::ObserverService>();
        // Set in each fixture, so the true left by BM_SaveAllDirty_WithDiskFlush does not carry
        // over to the benchmark after it.
        SaveLoadManager::SetSyncToDisk(false);
        SaveLoadManager::Initialize(folder);
    }
    ~SaveFixture() { fs::remove_all(folder); }
    // Declared before folder and destroyed after it: the constructor body needs a live engine, and
    // the destructor body deletes the files while the engine still exists.
    Mirefold::Engine::Engine engine;
    fs::path folder;
};

void MarkAllDirty() {
    // ForEach passes a tag for each record, and only the tag's nested type is used, to pick the
    // savable. A record type added to SavedRecords is marked here without a change.
    SavedRecords::ForEach(
        [](auto record) { SaveLoadManager::GetSavable<typename decltype(record)::type>()->SetDirty(); });
}

void BM_SaveAllDirty_EveryRecordDirty(benchmark::State& state) {
    SaveFixture fixture;
    // Read before the loop, so it is the size before the first timed save.
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(SaveLoadManager::GetFilePath()));
    for (auto _ : state) {
        // Marked again in each iteration so that each save has every record to write. The marking
        // is inside the timed loop, so its small cost is part of the result.
        MarkAllDirty();
        SaveLoadManager::SaveAllDirty();
    }
}
BENCHMARK(BM_SaveAllDirty_EveryRecordDirty)->Unit(benchmark::kMicrosecond);

void BM_SaveAllDirty_WithDiskFlush(benchmark::State& state) {
    SaveFixture fixture;
    // Must come after the fixture, whose constructor switches the flush off.
    SaveLoadManager::SetSyncToDisk(true);
    for (auto _ : state) {
        MarkAllDirty();
        SaveLoadManager::SaveAllDirty();
    }
}
BENCHMARK(BM_SaveAllDirty_WithDiskFlush)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_LoadAtStartUp(benchmark::State& state) {
    SaveFixture fixture;
    // The fixture has already initialized from this folder once, so these are repeated loads in a
    // running process, not the first read of the file.
    for (auto _ : state) SaveLoadManager::Initialize(fixture.folder);
}
BENCHMARK(BM_LoadAtStartUp)->Unit(benchmark::kMicrosecond);

}  // namespace
