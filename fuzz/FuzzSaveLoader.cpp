// The save loader: the bytes are the save file. The game loads it over the shipped content, plays
// with every record a little (upgrades, a summon, a talent draw, a claim, energy, the stage's
// settings and rewards) and saves it again.

#include "App/Boot.h"
#include "FuzzSupport.h"
#include "Meta/Savables/DailyLoginData.h"
#include "Meta/Savables/EconomyData.h"
#include "Meta/Savables/EnergyData.h"
#include "Meta/Savables/ItemData.h"
#include "Meta/Savables/JourneyData.h"
#include "Meta/Savables/StageData.h"
#include "Meta/Savables/SummonData.h"
#include "Meta/Savables/TalentData.h"
#include "Meta/SaveLoadManager.h"
#include "Meta/ServerTime.h"
#include "ObserverSystem/ObserverService.h"
#include "engine/Core/Engine.h"
#include "engine/Core/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace {

using namespace Mirefold::Kavo2;
using namespace Mirefold::Kavo2::Meta::Savables;
using Meta::SaveLoadManager;

void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Fuzz::Quiet();
    static Mirefold::Engine::Engine engine;
    Mirefold::Engine::SceneObject::Create("Services")
        .AddComponent<Mirefold::ObserverSystem::ObserverService>();
    App::Boot::PrepareResources(Fuzz::ShippedContent());
    // A fixed clock: the same bytes load the same way every time.
    Meta::ServerTime::SetClock([] {
        return Mirefold::Utilities::DateTime{std::chrono::local_days{std::chrono::year{2026} / 3 / 1}} +
               std::chrono::hours{12};
    });
    SaveLoadManager::SetSyncToDisk(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUpOnce();
    const std::filesystem::path folder = Fuzz::ScratchFolder() / "save";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    Fuzz::WriteFile(folder / SaveLoadManager::SavePath, Fuzz::AsText(data, size));

    // A second load drops the records of the last input first, as a new launch would.
    SaveLoadManager::Initialize(folder);
    if (auto* items = SaveLoadManager::GetSavable<ItemData>()) {
        items->UpgradeAll();
        items->EquipBestInSlotItems();
        (void)items->GetFlatPower(true);
        (void)items->GetPowerMultiplier(true);
    }
    if (auto* summons = SaveLoadManager::GetSavable<SummonData>())
        summons->SummonMin(Enums::SummonType::Hat, true);
    if (auto* talents = SaveLoadManager::GetSavable<TalentData>()) {
        talents->TryUpgradeRandomStat();
        (void)talents->GetPowerMultiplier(true);
    }
    if (auto* login = SaveLoadManager::GetSavable<DailyLoginData>()) login->TryClaim(login->GetCurrentDay());
    if (auto* energy = SaveLoadManager::GetSavable<EnergyData>()) {
        energy->CheckEnergyTimer();
        (void)energy->NextEnergyCapTime();
    }
    if (auto* stages = SaveLoadManager::GetSavable<StageData>()) {
        (void)stages->GetCurrentCumulativeStage();
        (void)stages->IsTrial();
        (void)stages->GetCurrentStageSettings();
        (void)stages->GetNextTrialStageSettings();
        (void)stages->GetRewards(stages->IsTrial(), 1.0f, true, true);
        stages->IncreaseAttempt();
        stages->IncreaseSubStage();
    }
    if (auto* journey = SaveLoadManager::GetSavable<JourneyData>()) {
        (void)journey->GetTitle();
        journey->TryClaim();
    }
    SaveLoadManager::SaveAllDirty();
    return 0;
}
